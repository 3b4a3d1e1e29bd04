#include "shell/OutputText.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Numbered lines, a tab and a hanzi in each, so columns differ from
// characters.
QString NumberedLines(int nLines)
{
    QString text;
    for (int i = 0; i < nLines; ++i)
        text += QStringLiteral("line%1\t永 0x%2,\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i % 256, 2, 16);
    return text;
}

}  // namespace

TEST(OutputTextTest, IndexFindsLinesAndTheWidestInColumns)
{
    const COutputText::Lines lines = COutputText::Index(QStringLiteral("ab\r\n\t永x\n\nlast"));
    EXPECT_EQ(lines.text, QStringLiteral("ab\n\t永x\n\nlast"));
    EXPECT_EQ(lines.starts, (std::vector<qsizetype>{0, 3, 7, 8}));
    EXPECT_EQ(lines.nMaxColumns, 8 + 2 + 1);
}

// A drag selects from where it starts to where it ends, in the lines in
// view after scrolling; Ctrl+C copies just that, Ctrl+A and Ctrl+C the whole.
TEST(OutputTextTest, MouseSelectsAmongTheLinesInViewAndCtrlCCopies)
{
    COutputText view;
    view.setFont(QFont(QStringLiteral("WenQuanYi Zen Hei Mono"), 12));
    view.resize(150, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QSignalSpy changes(&view, &COutputText::textChanged);
    view.SetText(NumberedLines(5000));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(view.LineCount(), 5001);

    view.verticalScrollBar()->setValue(1234);
    const int nLine = view.fontMetrics().lineSpacing();
    // From the start of the first line in view to the start of the third.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(1, nLine / 2));
    QTest::mouseMove(view.viewport(), QPoint(1, 2 * nLine + nLine / 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(1, 2 * nLine + nLine / 2));
    const QString text = view.Text();
    const qsizetype nFrom = text.indexOf(QStringLiteral("line1234"));
    const qsizetype nTo = text.indexOf(QStringLiteral("line1236"));
    EXPECT_EQ(view.SelectedText(), text.mid(nFrom, nTo - nFrom));

    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(nFrom, nTo - nFrom));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // End scrolls to the last lines; the scroll range is in lines.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_GT(view.verticalScrollBar()->maximum(), 4900);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << "lines wider than the view scroll";
}
