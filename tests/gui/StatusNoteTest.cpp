// A note too long for the status bar is whole in the pane's tip and in the
// box its 全文 button opens, where it can be selected and copied.
#include "tests/gui/FrameTest.h"
#include "tests/gui/ModalHandlers.h"
#include "widgets/StatusBar.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Puts a note in pane 0 of the frame's status bar, then compares it with the pane's tip and, where
// the button shows, with the text of the message box that a click on it opens. The text has to be
// set first, since tip and button both follow from it.
class StatusNoteTest : public FrameTest {
protected:
    StatusNoteTest() : FrameTest("zell-status-note") {}
    CStatusBar* Bar() const { return m_pFrame->StatusBar(); }
};

}  // namespace

TEST_F(StatusNoteTest, LongNoteIsWholeInTheTipAndTheBox)
{
    // bCut expects the button: the 200 repeated characters overrun the pane, while the two-line
    // note is short and counts as cut for its line break.
    const struct {
        const char* pszBehaviour;
        QString strText;
        bool bCut;
    } cases[] = {
        {"short", QStringLiteral("已输出45个字形"), false},
        {"long", QStringLiteral("字体缺少这些字符的字形：") + QString(200, QChar(0x6C38)), true},
        {"two lines", QStringLiteral("第一行\n第二行"), true},
    };
    for (const auto& c : cases) {
        Bar()->SetPaneText(0, c.strText);
        EXPECT_EQ(Bar()->GetPane(0)->toolTip(), c.strText) << c.pszBehaviour;
        EXPECT_EQ(Bar()->WholeTextButton()->isVisible(), c.bCut) << c.pszBehaviour;
        if (!c.bCut)
            continue;
        QString strShown;
        Qt::TextInteractionFlags flags;
        // The handler copies text and flags out while the box is open, because accept() closes it
        // before the comparisons below run.
        const QStringList seen = RunWithModals([&] { Bar()->WholeTextButton()->click(); }, {[&](QWidget* pModal) {
                                                   auto* pBox = qobject_cast<QMessageBox*>(pModal);
                                                   // A failed ASSERT_NE leaves only this lambda; the
                                                   // test itself goes on to the checks after it.
                                                   ASSERT_NE(pBox, nullptr);
                                                   strShown = pBox->text();
                                                   flags = pBox->textInteractionFlags();
                                                   pBox->accept();
                                               }});
        EXPECT_EQ(seen, QStringList{QStringLiteral("wholeTextBox")}) << c.pszBehaviour;
        EXPECT_EQ(strShown, c.strText) << c.pszBehaviour;
        EXPECT_TRUE(flags & Qt::TextSelectableByMouse) << c.pszBehaviour;
    }
}
