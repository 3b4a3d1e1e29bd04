/*
 * Drives the bitmap-open dialog and its preview frame through named child widgets, and checks what
 * a user would see. The fixture makes a fresh folder and dialog for each test; a test writes a
 * picture there, announces its path through the dialog's signal or picks it in the list, then
 * reads the four text lines and the frame back. Preview, dither and threshold choices live in
 * globals that outlast a dialog, so the fixture puts them back to defaults around each test. The
 * last test needs no dialog: it checks the scaling arithmetic alone.
 */
#include "dialogs/BmpDialog.h"
#include "dialogs/PreviewFrame.h"
#include "tests/support/TestBmp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Lines {
    QString strWidth, strHeight, strColour, strSize;
    // Compares all four strings exactly, blanks included. A null QString equals an empty one, so a
    // default Lines() matches four cleared labels.
    bool operator==(const Lines&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Lines; a
// failed comparison then prints readable text.
void PrintTo(const Lines& lines, std::ostream* pOut)
{
    *pOut << '[' << lines.strWidth.toStdString() << " | " << lines.strHeight.toStdString() << " | "
          << lines.strColour.toStdString() << " | " << lines.strSize.toStdString() << ']';
}

class BmpDialogTest : public ::testing::Test {
protected:
    // The globals are set before the dialog is built, because its constructor takes its starting
    // state from them. If the folder cannot be made, the fatal assertion keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_bShowPreview = true;
        g_nPictureDither = 0;
        g_nPictureThreshold = 128;
        m_pDialog = std::make_unique<CBmpDialog>();
        m_pDialog->setDirectory(m_dir.path());
    }

    // The dialog is still alive here; it goes with the fixture's members after this returns.
    void TearDown() override
    {
        g_bShowPreview = true;
        g_nPictureDither = 0;
        g_nPictureThreshold = 128;
    }

    // A failed write is reported with EXPECT, since GoogleTest's ASSERT macros need a function
    // returning void.
    QString WriteBmp(const QString& strName, const TestBmp& bmp)
    {
        const QString strPath = m_dir.filePath(strName);
        EXPECT_TRUE(bmp.Write(strPath));
        return strPath;
    }

    // The QFile destructor flushes and closes the file, so the text is on disk once the path is
    // returned.
    QString WriteText(const QString& strName)
    {
        const QString strPath = m_dir.filePath(strName);
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
        return strPath;
    }

    // Looks the child up by both type and object name, so renaming a widget in the dialog or
    // changing its class fails here with the name printed.
    template <class Widget>
    Widget* Find(const char* pszName) const
    {
        auto* pWidget = m_pDialog->findChild<Widget*>(QString::fromLatin1(pszName));
        EXPECT_NE(pWidget, nullptr) << pszName;
        return pWidget;
    }

    Lines Shown() const
    {
        return {Find<QLabel>("widthLine")->text(), Find<QLabel>("heightLine")->text(),
                Find<QLabel>("colourLine")->text(), Find<QLabel>("sizeLine")->text()};
    }

    bool HasPicture() const { return !Find<PreviewFrame>("previewFrame")->GetPicture().isNull(); }

    // Emitting the signal runs the connected slots directly, with no wait for the folder listing.
    // It does not change which file the dialog itself has selected.
    void Select(const QString& strPath) { emit m_pDialog->currentChanged(strPath); }

    // Members are destroyed in reverse order, so the dialog goes before the folder it is showing
    // is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<CBmpDialog> m_pDialog;
};

struct LinesCase {
    const char* pszName;
    TestBmp bmp;
    Lines expected;
};

TEST_F(BmpDialogTest, SelectedBitmapFillsTheFourLines)
{
    // Sizes below 10240 are given in bytes, larger ones in whole Kb rounded down: 200x100 at 24
    // bits is 54 + 600 * 100 = 60054 bytes, or 58 Kb. The last bitmap has a 26-byte header, 256
    // three-byte palette entries and two rows padded to 4 bytes: 26 + 768 + 8 = 802.
    const LinesCase cases[] = {
        {"true-colour", {200, 100, 24, false, 0}, {"宽度: 200 像素", "高度: 100 像素", "色彩: 16 M", "大小: 58 Kb"}},
        {"one-bit-just-under-10240",
         {16, 8, 1, false, 10239},
         {"宽度: 16 像素", "高度: 8 像素", "色彩: 2 ", "大小: 10239 bytes"}},
        {"four-bit-exactly-10240",
         {3, 5, 4, false, 10240},
         {"宽度: 3 像素", "高度: 5 像素", "色彩: 16", "大小: 10 Kb"}},
        {"eight-bit-12000-rounds-down",
         {2, 2, 8, false, 12000},
         {"宽度: 2 像素", "高度: 2 像素", "色彩: 256", "大小: 11 Kb"}},
        {"sixteen-bit", {4, 4, 16, false, 0}, {"宽度: 4 像素", "高度: 4 像素", "色彩: 65,536", "大小: 86 bytes"}},
        {"thirty-two-bit-has-no-colour-line",
         {5, 7, 32, false, 0},
         {"宽度: 5 像素", "高度: 7 像素", "", "大小: 194 bytes"}},
        {"core-header-eight-bit", {3, 2, 8, true, 0}, {"宽度: 3 像素", "高度: 2 像素", "色彩: 256", "大小: 802 bytes"}},
    };
    // One dialog serves all cases, so the empty colour line at 32 bits also proves that the 16-bit
    // text before it was cleared.
    for (const LinesCase& c : cases) {
        Select(WriteBmp(QString::fromLatin1(c.pszName) + ".bmp", c.bmp));
        EXPECT_EQ(Shown(), c.expected) << c.pszName;
        EXPECT_TRUE(HasPicture()) << c.pszName;
    }
}

// PNG and JPEG are previewed by content, whatever their names; only a
// bitmap has a colour line.
TEST_F(BmpDialogTest, PicturesOfEachKindTheDocumentOpensArePreviewed)
{
    const struct {
        const char* pszName;
        const char* pszFormat;
    } kCases[] = {{"logo.png", "PNG"}, {"photo.jpg", "JPEG"}, {"photo", "JPEG"}, {"named.bmp", "PNG"}};
    for (const auto& c : kCases) {
        const QString strPath = m_dir.filePath(QString::fromLatin1(c.pszName));
        // The explicit format overrides the suffix, so named.bmp really holds PNG data.
        ASSERT_TRUE(QImage(6, 3, QImage::Format_RGB32).save(strPath, c.pszFormat)) << c.pszName;
        Select(strPath);
        const Lines shown = Shown();
        EXPECT_EQ(shown.strWidth, "宽度: 6 像素") << c.pszName;
        EXPECT_EQ(shown.strHeight, "高度: 3 像素") << c.pszName;
        EXPECT_EQ(shown.strColour, "") << c.pszName;
        EXPECT_FALSE(shown.strSize.isEmpty()) << c.pszName;
        EXPECT_TRUE(HasPicture()) << c.pszName;
    }
}

TEST_F(BmpDialogTest, UnreadableSelectionClearsFrameAndLines)
{
    const QString strBmp = WriteBmp("a.bmp", {48, 16, 1});
    // A picture Zell does not open (an icon, whatever its name), a bitmap
    // name over text, a folder: none is previewed.
    QImage(4, 4, QImage::Format_RGB32).save(m_dir.filePath("icon.bmp"), "ICO");
    const QString strUnreadable[] = {WriteText("b.txt"), WriteText("c.bmp"), m_dir.filePath("icon.bmp"), m_dir.path()};
    for (const QString& strPath : strUnreadable) {
        // A good bitmap is shown again before each bad path; otherwise every case after the first
        // would pass on a frame that was already empty.
        Select(strBmp);
        ASSERT_TRUE(HasPicture());
        Select(strPath);
        EXPECT_EQ(Shown(), Lines()) << strPath.toStdString();
        EXPECT_FALSE(HasPicture()) << strPath.toStdString();
    }
}

TEST_F(BmpDialogTest, UncheckingClearsAndCheckingPreviewsTheSelectionAtOnce)
{
    const QString strPath = WriteBmp("pic.bmp", {10, 20, 24});
    // The emitted signal alone selects nothing, so the file is also selected in the dialog, for
    // the check box to preview when it is ticked again.
    m_pDialog->selectFile(strPath);
    Select(strPath);
    auto* pCheck = Find<QCheckBox>("showPreviewCheck");
    ASSERT_TRUE(pCheck->isChecked());

    pCheck->click();
    EXPECT_EQ(Shown(), Lines());
    EXPECT_FALSE(HasPicture());
    EXPECT_FALSE(g_bShowPreview);

    // While unchecked a selection shows nothing.
    Select(strPath);
    EXPECT_EQ(Shown(), Lines());

    pCheck->click();
    EXPECT_EQ(Shown().strWidth, "宽度: 10 像素");
    EXPECT_TRUE(HasPicture());
}

TEST_F(BmpDialogTest, CheckBoxStateSurvivesTheNextShowing)
{
    Find<QCheckBox>("showPreviewCheck")->click();
    // The new dialog is constructed before the assignment destroys the old one, so the choice must
    // be stored when the box is clicked, not when the dialog closes.
    m_pDialog = std::make_unique<CBmpDialog>();
    EXPECT_FALSE(Find<QCheckBox>("showPreviewCheck")->isChecked());
    Select(WriteBmp("pic.bmp", {10, 20, 24}));
    EXPECT_EQ(Shown(), Lines());
    EXPECT_FALSE(HasPicture());

    // Looked up afresh, as the earlier check box died with its dialog.
    Find<QCheckBox>("showPreviewCheck")->click();
    m_pDialog = std::make_unique<CBmpDialog>();
    EXPECT_TRUE(Find<QCheckBox>("showPreviewCheck")->isChecked());
}

// The dither and threshold start as no dither at 128, what the document
// takes by default, and the last choice is offered at the next showing.
TEST_F(BmpDialogTest, PictureChoicesStartAtTheDefaultsAndSurviveTheNextShowing)
{
    auto* pDither = Find<QComboBox>("ditherCombo");
    ASSERT_EQ(pDither->count(), 5);
    EXPECT_EQ(m_pDialog->GetDither(), 0);
    EXPECT_EQ(m_pDialog->GetThreshold(), 128);
    pDither->setCurrentIndex(3);
    // QSpinBox clamps a value outside its range, so 300 becomes 255.
    Find<QSpinBox>("thresholdSpin")->setValue(300);
    m_pDialog = std::make_unique<CBmpDialog>();
    EXPECT_EQ(m_pDialog->GetDither(), 3);
    EXPECT_EQ(m_pDialog->GetThreshold(), 255) << "bounded to 0-255";
}

TEST_F(BmpDialogTest, ChoosingAFileInTheListPreviewsItAndGivesItsPath)
{
    // The non-ASCII name checks that the returned path is in the file system's encoding, as
    // encodeName gives it.
    const QString strPath = WriteBmp("字模.bmp", {30, 40, 8});
    m_pDialog->show();
    auto* pList = Find<QListView>("listView");
    auto* pModel = m_pDialog->findChild<QFileSystemModel*>();
    ASSERT_NE(pModel, nullptr);
    // The folder is read in the background; the file appears when it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pModel->index(strPath).isValid(); }));
    // Moving the list's current index makes the dialog raise its own signal, the path that Select
    // bypasses.
    pList->setCurrentIndex(pModel->index(strPath));
    EXPECT_EQ(Shown().strWidth, "宽度: 30 像素");
    EXPECT_EQ(Shown().strHeight, "高度: 40 像素");
    EXPECT_EQ(m_pDialog->GetPathName(), QFile::encodeName(strPath).toStdString());
}

TEST_F(BmpDialogTest, FilterListsBitmapsAndTextFilesThenAllFiles)
{
    auto* pTypes = Find<QComboBox>("fileTypeCombo");
    ASSERT_EQ(pTypes->count(), 2);
    EXPECT_EQ(pTypes->itemText(0), "图片文件 (*.png *.jpg *.gif *.bmp) 文本文件(*.txt *.c)");
    EXPECT_EQ(pTypes->itemText(1), "所有文件 (*.*)");
    EXPECT_EQ(pTypes->currentIndex(), 0);
}

TEST_F(BmpDialogTest, FramePaintsOnlyThePictureInItsScaledRectangle)
{
    Select(WriteBmp("wide.bmp", {200, 100, 24}));
    auto* pFrame = Find<PreviewFrame>("previewFrame");
    const QRect rcPicture = PreviewFrame::ScaledRect({200, 100}, pFrame->contentsRect());
    // Guarantees a gap above the picture, so the sample taken 2 pixels above it below is a real
    // test of the background.
    ASSERT_GT(rcPicture.top(), pFrame->contentsRect().top());

    const QImage shot = pFrame->grab().toImage();
    EXPECT_EQ(shot.pixelColor(rcPicture.center()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(rcPicture.center().x(), rcPicture.top() - 2), QColor(Qt::red));

    Find<QCheckBox>("showPreviewCheck")->click();
    EXPECT_NE(pFrame->grab().toImage().pixelColor(rcPicture.center()), QColor(Qt::red));
}

struct ScaleCase {
    const char* pszBehaviour;
    QSize picture;
    QRect frame;
    QRect expected;
};

TEST(PreviewFrameTest, ScaledRectKeepsAspectAndCentres)
{
    // The wider side relative to a square picks the axis to fill, whatever the frame's shape, so
    // the other may overflow: 110x100 in 135x104 takes width 135 and height 13500 / 110 = 122,
    // with top (104 - 122) / 2 = -9. A square fills the height. Fractions are dropped: 75 wide in
    // 200 starts at 62, not 62.5.
    const ScaleCase cases[] = {
        {"WideSpansWidthCentredVertically", {200, 100}, {0, 0, 200, 150}, {0, 25, 200, 100}},
        {"TallSpansHeightCentredHorizontally", {100, 200}, {0, 0, 200, 150}, {62, 0, 75, 150}},
        {"WideOverflowsTopAndBottom", {110, 100}, {0, 0, 135, 104}, {0, -9, 135, 122}},
        {"SquareSpansHeightInOffsetFrame", {50, 50}, {10, 20, 100, 60}, {30, 20, 60, 60}},
        {"TallOverflowsLeftAndRight", {100, 101}, {0, 0, 50, 200}, {-74, 0, 198, 200}},
        {"EmptyPictureDrawsNothing", {0, 10}, {0, 0, 100, 100}, {}},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(PreviewFrame::ScaledRect(c.picture, c.frame), c.expected) << c.pszBehaviour;
}

}  // namespace
