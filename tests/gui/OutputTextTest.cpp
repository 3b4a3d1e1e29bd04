#include "shell/OutputText.h"
#include "platform/Cp936.h"
#include "shell/OutputTextFile.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Numbered lines, a tab and a hanzi in each, so columns differ from
// characters and bytes from units; the last line has no line break.
std::string NumberedLines(int nLines)
{
    std::string text;
    for (int i = 0; i < nLines; ++i)
        text +=
            QStringLiteral("line%1\t永 0x%2,\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i % 256, 2, 16).toStdString();
    return Utf8ToCp936(text + "末行 end");
}

class OutputTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Write(const char* pszName, const std::string& bytes)
    {
        const QString strPath = m_dir.filePath(QString::fromLatin1(pszName));
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return QFile::encodeName(strPath).toStdString();
    }

    std::unique_ptr<COutputTextFile> Opened(const std::string& strPath)
    {
        auto pFile = std::make_unique<COutputTextFile>();
        EXPECT_TRUE(pFile->Open(strPath));
        return pFile;
    }

    QTemporaryDir m_dir;
};

}  // namespace

// Lines come from the file by their byte places, on either side of the
// blocks the index keeps, decoded and without '\r'.
TEST_F(OutputTextTest, FileGivesItsLinesAndRangesDecoded)
{
    const std::string bytes = NumberedLines(3 * COutputTextFile::kBlockLines + 5);
    const auto pFile = Opened(Write("lines.txt", bytes));
    const QString whole = QString::fromStdString(Cp936ToUtf8(bytes)).remove(QLatin1Char('\r'));
    const QStringList lines = whole.split(QLatin1Char('\n'));
    ASSERT_EQ(pFile->LineCount(), lines.size());
    EXPECT_EQ(pFile->Size(), static_cast<qint64>(bytes.size()));
    // "line0000" and a tab to 16, the hanzi 2, " 0x 0," 6.
    EXPECT_EQ(pFile->MaxColumns(), 16 + 2 + 6);
    EXPECT_EQ(pFile->Text(0, pFile->Size()), whole);
    for (const int nLine :
         {0, COutputTextFile::kBlockLines - 1, COutputTextFile::kBlockLines, 2 * 64 + 7, pFile->LineCount() - 1}) {
        const COutputTextFile::Line line = pFile->LineAt(nLine);
        EXPECT_EQ(line.text, lines[nLine]) << nLine;
        // The hanzi is one unit of two bytes; the end is before "\r\n".
        const qint64 nEnd = line.nStart + line.offsets.back();
        EXPECT_EQ(pFile->Text(line.nStart, nEnd), lines[nLine]) << nLine;
        EXPECT_EQ(line.offsets.size(), static_cast<std::size_t>(line.text.size()) + 1);
        const qsizetype nHanzi = line.text.indexOf(QStringLiteral("永"));
        if (nHanzi >= 0) {
            const auto n = static_cast<std::size_t>(nHanzi);
            EXPECT_EQ(line.offsets[n + 1] - line.offsets[n], 2) << nLine;
        }
    }

    // A file put in its place by name leaves the text as it was opened.
    const std::string strPath = Write("replaced.txt", "old\r\ntext");
    const auto pOld = Opened(strPath);
    EXPECT_TRUE(pOld->IsFileAt(strPath));
    QFile::remove(QString::fromStdString(strPath));
    Write("replaced.txt", "new");
    EXPECT_FALSE(pOld->IsFileAt(strPath));
    EXPECT_EQ(pOld->Text(0, pOld->Size()), QStringLiteral("old\ntext"));
    EXPECT_EQ(pOld->LineAt(1).text, QStringLiteral("text"));

    COutputTextFile missing;
    EXPECT_FALSE(missing.Open(m_dir.filePath(QStringLiteral("none.txt")).toStdString()));
    EXPECT_EQ(missing.LineCount(), 1);
}

// A drag selects from where it starts to where it ends, in the lines in
// view after scrolling; Ctrl+C copies just that, Ctrl+A and Ctrl+C the
// whole; Ctrl+End shows the file's last line.
TEST_F(OutputTextTest, MouseSelectsAmongTheLinesInViewAndCtrlCCopies)
{
    COutputText view;
    view.setFont(QFont(QStringLiteral("WenQuanYi Zen Hei Mono"), 12));
    view.resize(150, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QSignalSpy changes(&view, &COutputText::textChanged);
    view.SetTextFile(Opened(Write("lines.txt", NumberedLines(5000))));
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
    // A click on the last line in view and a shift-click far right of it
    // select that line whole.
    const int nLastRow = view.LineCount() - 1 - view.verticalScrollBar()->value();
    const int nY = nLastRow * nLine + nLine / 2;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(1, nY));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(view.viewport()->width() - 1, nY));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("末行 end"));
}

// A copy above the limit leaves the clipboard alone and says how large it
// was; one within it copies.
TEST_F(OutputTextTest, CopyAboveTheLimitIsRefused)
{
    COutputText view;
    const std::string bytes = NumberedLines(40);
    view.SetTextFile(Opened(Write("lines.txt", bytes)));
    view.SetCopyLimit(100);
    const QSignalSpy refused(&view, &COutputText::copyRefused);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    view.SelectAll();
    view.Copy();
    view.CopyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused.at(0).at(0).toLongLong(), static_cast<qint64>(bytes.size()));

    // Two lines, selected backwards: the hanzi's bytes decoded.
    const auto nTwo = static_cast<qint64>(bytes.find("line0002"));
    view.SetSelection(nTwo, 0);
    view.Copy();
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QString::fromStdString(Cp936ToUtf8(bytes.substr(0, static_cast<std::size_t>(nTwo)))).remove(QLatin1Char('\r')));
    EXPECT_EQ(refused.count(), 2);
}
