// The window's command keys from every control, and during a run.
#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "shell/OutputRun.h"
#include "tests/gui/FrameTest.h"
#include "tests/gui/ModalHandlers.h"
#include "widgets/ImageToolBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class CommandKeysTest : public FrameTest {
protected:
    CommandKeysTest() : FrameTest("zell-command-keys") {}

    QWidget* Field(const char* pszName) const
    {
        auto* pWidget = m_pFrame->findChild<QWidget*>(QString::fromLatin1(pszName));
        EXPECT_NE(pWidget, nullptr) << pszName;
        return pWidget;
    }
};

}  // namespace

// Ctrl+E, which a text field would take to move to the line's end, opens
// Export from each field as from the tree; Ctrl+S reaches Save As, which
// says there is nothing to save yet. The X11 key bindings give text fields
// Ctrl+E, so the run on the X display is the one that shows the fault.
TEST_F(CommandKeysTest, MenuKeysWorkFromEveryField)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    const struct {
        Qt::Key key;
        const char* pszWindow;
    } keys[] = {{Qt::Key_E, "exportDialog"}, {Qt::Key_S, "QMessageBox"}};
    for (const char* pszField : {"fontSize", "phraseText", "cellWidth", "charTree"}) {
        for (const auto& k : keys) {
            QWidget* pField = Field(pszField);
            ASSERT_NE(pField, nullptr);
            // A closed dialog leaves no window active.
            m_pFrame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
            pField->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return pField->hasFocus(); }, 2000)) << pszField;
            const QStringList seen = RunWithModals(
                [&] { QTest::keyClick(QApplication::focusWidget(), k.key, Qt::ControlModifier); }, {Reject});
            EXPECT_EQ(seen, QStringList{QString::fromLatin1(k.pszWindow)}) << pszField;
        }
    }
}

// During a run the toolbar is disabled and looks it; Ctrl+Q stops the run
// and closes the window, as its close button does.
TEST_F(CommandKeysTest, CtrlQDuringARunCancelsAndQuits)
{
    m_pFrame->OnFileCharSet(CharSet::Gbk);
    auto* pSize = m_pFrame->findChild<QComboBox*>(QStringLiteral("fontSize"));
    pSize->lineEdit()->setText(QStringLiteral("96"));
    emit pSize->lineEdit()->editingFinished();
    bool bRunning = false;
    bool bToolBarGrey = false;
    QTimer::singleShot(0, m_pFrame.get(), [&] {
        bRunning = m_pFrame->IsRunning();
        auto* pButton = m_pFrame->ToolBar()->findChild<QToolButton*>(QStringLiteral("toolOpen"));
        if (pButton && !pButton->isEnabled()) {
            const QIcon icon = pButton->icon();
            const QSize size = pButton->iconSize();
            bToolBarGrey = icon.pixmap(size, QIcon::Disabled).toImage() != icon.pixmap(size, QIcon::Normal).toImage();
        }
        QTest::keyClick(m_pFrame->focusWidget() ? m_pFrame->focusWidget() : m_pFrame.get(), Qt::Key_Q,
                        Qt::ControlModifier);
    });
    m_pFrame->OnGlyphOutput();
    EXPECT_TRUE(bRunning);
    EXPECT_TRUE(bToolBarGrey);
    EXPECT_TRUE(m_doc.WasCancelled());
    EXPECT_FALSE(m_pFrame->isVisible()) << "the window closed";
    EXPECT_FALSE(m_pFrame->IsRunning());
}
