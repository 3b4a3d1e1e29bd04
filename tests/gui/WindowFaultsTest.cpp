// The window's answers to what a user hits: files it cannot take, Output
// that runs long, output that no longer matches the form.

#include "document/ZellDoc.h"
#include "settings/ZellView.h"
#include "shell/MainFrame.h"
#include "shell/OutputFormView.h"
#include "shell/OutputRun.h"
#include "tests/gui/FrameTest.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/BmpFile.h"
#include "tests/support/TestFiles.h"
#include "widgets/StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Drives the main frame through opening files and running glyph output, then checks both what the
// window tells the user and what the document still holds. Bitmaps are built in memory and written
// to the fixture's folder before they are opened. Message boxes are answered by handlers given to
// RunWithModals, which returns the boxes it saw, so an empty list means that the window stayed
// silent. Output tests first make a good output and then watch what a change or a cancelled run
// does to it.
class WindowFaultsTest : public FrameTest {
protected:
    WindowFaultsTest() : FrameTest("zell-faults") {}

    // The file is written before the path is returned, so a call can stand directly as the
    // argument of OpenPath.
    QString Bmp(const BmpFile& bmp, const char* pszName) const
    {
        const std::string strPath = (m_dir / pszName).string();
        WriteBmpTo(bmp, strPath);
        return QString::fromStdString(strPath);
    }
    QString StatusText() const { return m_pFrame->StatusBar()->GetPaneText(0); }
};

}  // namespace

TEST_F(WindowFaultsTest, FilesTheWindowCannotTakeAreToldAndChangeNothing)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    // Baseline for the loop below: an open that failed halfway and replaced the text would change
    // this count.
    const int nChars = m_doc.GetCharCount();
    BmpFile cut;
    cut.nBitCount = 24;
    cut.palette.clear();
    // With no palette the pixels follow the two headers directly: 14 + 40 = 54.
    cut.nOffBits = 54;
    // A row is 10 * 3 = 30 bytes, padded to 32, so these 32 bytes hold one of the two rows.
    cut.bits.assign(32, 0);  // 10 x 2 at 24 bits takes 64 bytes
    const fs::path garbage = m_dir / "garbage.txt";
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first 8.
    WriteFile(garbage, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xC1\xAA\xCD\xA8", 20));
    struct Case {
        const char* pszBehaviour;
        QString strPath;
        const char* pszReason;
    };
    const Case cases[] = {
        {"cut 24-bit bitmap", Bmp(cut, "cut.bmp"), "last row"},
        {"missing text", QString::fromStdString((m_dir / "missing.txt").string()), "文件不存在"},
        {"missing bitmap", QString::fromStdString((m_dir / "missing.bmp").string()), "文件不存在"},
        {"binary bytes named .txt", QString::fromStdString(garbage.string()), "not a text file"},
    };
    for (const Case& c : cases) {
        QString strMessage;
        const QStringList seen = RunWithModals([&] { m_pFrame->OpenPath(c.strPath); },
                                               {Answer(QMessageBox::Ok, &strMessage)});
        EXPECT_EQ(seen.size(), 1) << c.pszBehaviour;
        EXPECT_TRUE(strMessage.contains(c.strPath)) << strMessage.toStdString();
        EXPECT_TRUE(strMessage.contains(QString::fromUtf8(c.pszReason))) << strMessage.toStdString();
        // The sample text stays loaded after a refusal, so the next case starts from the same
        // state.
        EXPECT_EQ(m_doc.GetSourceKind(), SourceKind::Text) << c.pszBehaviour;
        EXPECT_EQ(m_doc.GetCharCount(), nChars) << c.pszBehaviour;
        EXPECT_TRUE(m_pFrame->windowTitle().startsWith(QStringLiteral("sample.txt"))) << c.pszBehaviour;
    }
}

TEST_F(WindowFaultsTest, LightInkPaletteIsNotedAtOpenAndStaysIndexZeroInk)
{
    BmpFile light = OneBitPicture(8, {"#.......", "........"});
    // Two entries of four bytes: index 0 is white and index 1 is black.
    light.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
    QString strNote;
    const QStringList seen = RunWithModals([&] { m_pFrame->OpenPath(Bmp(light, "light.bmp")); },
                                           {Answer(QMessageBox::Ok, &strNote)});
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(strNote.contains(QStringLiteral("相反"))) << strNote.toStdString();
    EXPECT_TRUE(strNote.contains(QStringLiteral("阳码"))) << strNote.toStdString();
    // Ink goes by palette index, not by brightness: the # still reads as 1 although index 0 is
    // white here.
    EXPECT_EQ(m_doc.GetBitmapMatrix()[0], 1);

    // A palette with dark ink opens without a word.
    EXPECT_TRUE(
        RunWithModals([&] { m_pFrame->OpenPath(Bmp(OneBitPicture(8, {"#......."}), "dark.bmp")); }, {}).isEmpty());
}

TEST_F(WindowFaultsTest, OutputIsMarkedOutOfDateOnceTheFormOrSourceChanged)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    m_pFrame->OnGlyphOutput();
    ASSERT_FALSE(m_doc.GetOutput().empty());
    EXPECT_FALSE(m_pFrame->Output()->ShowsOutOfDate());

    auto* pSize = m_pFrame->findChild<QComboBox*>(QStringLiteral("fontSize"));
    pSize->lineEdit()->setText(QStringLiteral("24"));
    // setText() does not emit editingFinished, which Qt sends on Return or loss of focus, so the
    // test emits it to have the typed size taken.
    emit pSize->lineEdit()->editingFinished();
    EXPECT_TRUE(m_pFrame->Output()->ShowsOutOfDate());
    EXPECT_TRUE(StatusText().contains(QStringLiteral("过期"))) << StatusText().toStdString();

    // A fresh output clears the mark, so that the next one can only come from the change of
    // source.
    m_pFrame->OnGlyphOutput();
    EXPECT_FALSE(m_pFrame->Output()->ShowsOutOfDate());
    m_pFrame->OpenPath(Example("sample.bmp"));
    EXPECT_TRUE(m_pFrame->Output()->ShowsOutOfDate());
}

TEST_F(WindowFaultsTest, RunningOutputLocksTheFormAndCancelKeepsTheLastOutput)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    m_pFrame->OnGlyphOutput();
    const std::string first = m_doc.GetOutput();
    // With an empty first output, the comparisons at the end would pass even if cancelling wiped
    // the text.
    ASSERT_FALSE(first.empty());

    // A long run: the whole GBK set in a large cell.
    m_pFrame->OnFileCharSet(CharSet::Gbk);
    auto* pSize = m_pFrame->findChild<QComboBox*>(QStringLiteral("fontSize"));
    pSize->lineEdit()->setText(QStringLiteral("96"));
    emit pSize->lineEdit()->editingFinished();

    const char* const ways[] = {"button", "Esc"};
    for (const char* pszWay : ways) {
        bool bLocked = false;
        bool bButton = false;
        // Must be queued before OnGlyphOutput(), which returns only when the run is over; the
        // timer fires from the events handled during the run.
        QTimer::singleShot(0, m_pFrame.get(), [&] {
            bLocked = m_pFrame->IsRunning() && !m_pFrame->Form()->isEnabled() &&
                      !m_pFrame->findChild<QAction*>(QStringLiteral("actionOpen"))->isEnabled() &&
                      m_pFrame->findChild<QAction*>(QStringLiteral("actionExit"))->isEnabled();
            // Fetched inside the callback because the button exists only while a run is on;
            // afterwards CancelButton() is null again.
            QPushButton* pCancel = m_pFrame->Run()->CancelButton();
            bButton = pCancel && pCancel->isVisible() && pCancel->text() == QStringLiteral("取消");
            // Wrapped in std::string to compare the characters; == on two char pointers would
            // compare addresses.
            if (std::string(pszWay) == "Esc")
                QTest::keyClick(m_pFrame.get(), Qt::Key_Escape);
            else if (pCancel)
                pCancel->click();
        });
        m_pFrame->OnGlyphOutput();
        EXPECT_TRUE(bLocked) << pszWay;
        EXPECT_TRUE(bButton) << pszWay;
        EXPECT_TRUE(m_doc.WasCancelled()) << pszWay;
        EXPECT_FALSE(m_pFrame->IsRunning());
        EXPECT_TRUE(m_pFrame->Form()->isEnabled());
        EXPECT_EQ(m_pFrame->Run()->CancelButton(), nullptr);
        EXPECT_EQ(m_doc.GetOutput(), first) << pszWay;
        // Text in memory and working file are checked apart, as a cancelled run could leave
        // partial output in either one.
        EXPECT_EQ(Slurp(m_doc.GetWorkingFile()), first) << pszWay;
        EXPECT_TRUE(StatusText().contains(QStringLiteral("已取消"))) << StatusText().toStdString();
    }
}
