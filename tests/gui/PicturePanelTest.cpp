// The picture's settings beside its preview: each control reaches the
// document and the preview, the depth enables what it uses, the choices
// outlive the window, and Export offers and writes what they make.
#include "settings/PicturePanel.h"
#include "dialogs/BmpDialog.h"
#include "document/ZellDoc.h"
#include "settings/GlyphPreview.h"
#include "settings/ZellView.h"
#include "shell/ExportDialog.h"
#include "shell/ExportPreview.h"
#include "shell/MainFrame.h"
#include "tests/gui/FormatBox.h"
#include "tests/gui/FrameTest.h"
#include "tests/gui/ModalDriver.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/BmpFile.h"
#include "widgets/AppSettings.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

template <class T>
T* Find(const QWidget& parent, const char* pszName)
{
    T* pChild = parent.findChild<T*>(QString::fromLatin1(pszName));
    EXPECT_NE(pChild, nullptr) << pszName;
    return pChild;
}

class PicturePanelTest : public FrameTest {
protected:
    PicturePanelTest() : FrameTest("zell-picture-panel") {}

    // A PNG of the pixels, row by row, 0xAARRGGBB each.
    QString Png(const char* pszName, int nWidth, std::initializer_list<QRgb> pixels) const
    {
        const int nHeight = static_cast<int>(pixels.size()) / nWidth;
        QImage image(nWidth, nHeight, QImage::Format_ARGB32);
        int i = 0;
        for (const QRgb pixel : pixels) {
            image.setPixel(i % nWidth, i / nWidth, pixel);
            ++i;
        }
        const QString strPath = QString::fromStdString((m_dir / pszName).string());
        EXPECT_TRUE(image.save(strPath, "PNG"));
        return strPath;
    }
    QString Greys() const
    {
        return Png("greys.png", 4, {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(150, 150, 150), qRgb(255, 255, 255)});
    }

    CPicturePanel& Panel() const { return *m_pFrame->Form()->PicturePanel(); }
    template <class T>
    T* Control(const char* pszName) const
    {
        return Find<T>(Panel(), pszName);
    }
    const CGlyphPreview& Preview() const { return *m_pFrame->Form()->Preview(); }
    std::vector<std::uint8_t> Shown() const { return Preview().Dots(); }
    const PictureConversion& Held() const { return m_doc.GetPictureConversion(); }
};

// Typed numbers wait for a pause before the picture is made again; then
// the document and the magnified preview follow the threshold and the size,
// and a size given on one side starts the other at the picture's own.
TEST_F(PicturePanelTest, ThresholdAndSizeReachTheDocumentAndThePreview)
{
    m_pFrame->OpenPath(Greys());
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{1, 1, 0, 0})) << "ink below 128";

    Control<QSpinBox>("pictureThreshold")->setValue(160);
    EXPECT_EQ(Held().nThreshold, 128) << "not before the pause";
    QTRY_COMPARE(Held().nThreshold, 160);
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{1, 1, 1, 0}));

    Control<QCheckBox>("pictureAutoThreshold")->click();
    EXPECT_TRUE(Held().bAutoThreshold);
    EXPECT_FALSE(Control<QSpinBox>("pictureThreshold")->isEnabled());
    Control<QCheckBox>("pictureAutoThreshold")->click();

    // Output and Export update the views first: what was typed counts.
    Control<QSpinBox>("pictureThreshold")->setValue(90);
    m_doc.UpdateAllViews(nullptr);
    EXPECT_EQ(Held().nThreshold, 90);
    EXPECT_EQ(Control<QSpinBox>("pictureThreshold")->value(), 90);

    auto* pHeight = Control<QSpinBox>("pictureHeight");
    Control<QSpinBox>("pictureWidth")->setValue(8);
    EXPECT_EQ(pHeight->value(), 1) << "the own height";
    Panel().ApplyPending();
    EXPECT_EQ(Held().nResizeWidth, 8);
    EXPECT_EQ(Held().nResizeHeight, 1);
    EXPECT_EQ(Preview().Columns(), 8);
    EXPECT_EQ(Preview().Rows(), 1);
    Control<QComboBox>("pictureResizeMode")->setCurrentIndex(2);
    EXPECT_EQ(Held().resizeMode, ResizeMode::Stretch);

    pHeight->setValue(0);
    Panel().ApplyPending();
    EXPECT_EQ(Control<QSpinBox>("pictureWidth")->value(), 0) << "the own size is both sides";
    EXPECT_EQ(Held().nResizeWidth, 0);
    EXPECT_EQ(Preview().Columns(), 4);
}

// The dither and the background under transparent pixels: 2 x 2 of luma
// 128 is no ink plain and Floyd-Steinberg's pattern dithered; a transparent
// pixel is ink once the background typed is black.
TEST_F(PicturePanelTest, DitherAndBackgroundReachThePreview)
{
    const QRgb grey = qRgb(128, 128, 128);
    m_pFrame->OpenPath(Png("grey.png", 2, {grey, grey, grey, grey}));
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    Control<QComboBox>("pictureDither")->setCurrentIndex(1);
    EXPECT_EQ(Held().dither, Dither::FloydSteinberg);
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0, 1, 1, 0}));

    m_pFrame->OpenPath(Png("clear.png", 2, {qRgba(0, 0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0, 0}));
    auto* pBackground = Control<QLineEdit>("pictureBackground");
    pBackground->selectAll();
    QTest::keyClicks(pBackground, QStringLiteral("#00000"));
    Panel().ApplyPending();
    EXPECT_EQ(Held().nBackground, 0xFFFFFFu) << "five digits are no colour yet";
    QTest::keyClicks(pBackground, QStringLiteral("0"));
    Panel().ApplyPending();
    EXPECT_EQ(Held().nBackground, 0u);
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{1, 0}));
    QTest::keyClicks(pBackground, QStringLiteral("xyz"));
    EXPECT_EQ(pBackground->text(), QStringLiteral("#000000")) << "no letter beyond hex digits is taken";
    // Or chosen in the colour dialog.
    RunWithModals([&] { Find<QPushButton>(Panel(), "pictureChooseBackground")->click(); }, {[](QWidget* pWindow) {
                      auto* pDialog = qobject_cast<QColorDialog*>(pWindow);
                      ASSERT_NE(pDialog, nullptr);
                      pDialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                      pDialog->accept();
                  }});
    EXPECT_EQ(Held().nBackground, 0x123456u);
    EXPECT_EQ(pBackground->text(), QStringLiteral("#123456"));
}

// Each depth gives the document its bits or colour format and enables what
// it uses; what it does not use goes to the document as its default, so
// the same choices give what zell-cli gives, while the controls keep it.
TEST_F(PicturePanelTest, TheDepthEnablesWhatItUses)
{
    m_pFrame->OpenPath(Greys());
    Control<QSpinBox>("pictureThreshold")->setValue(50);
    Control<QComboBox>("pictureDither")->setCurrentIndex(2);
    Control<QCheckBox>("pictureSwapBytes")->setChecked(true);
    Panel().ApplyPending();
    const struct {
        const char* pszLabel;
        int nBpp;
        PixelColour colour;
        bool bThreshold, bDither, bSwap;
    } kDepths[] = {
        {"黑白 1位", 1, PixelColour::None, true, true, false},
        {"灰度 4位", 4, PixelColour::None, false, true, false},
        {"RGB565", 1, PixelColour::Rgb565, false, false, true},
        {"BGR565", 1, PixelColour::Bgr565, false, false, true},
        {"RGB332", 1, PixelColour::Rgb332, false, false, false},
        {"ARGB8888", 1, PixelColour::Argb8888, false, false, false},
    };
    auto* pDepth = Control<QComboBox>("pictureDepth");
    for (const auto& depth : kDepths) {
        const QString strLabel = QString::fromUtf8(depth.pszLabel);
        pDepth->setCurrentIndex(pDepth->findText(strLabel));
        ASSERT_EQ(pDepth->currentText(), strLabel);
        EXPECT_EQ(Held().nBpp, depth.nBpp) << depth.pszLabel;
        EXPECT_EQ(Held().colour, depth.colour) << depth.pszLabel;
        EXPECT_EQ(Control<QSpinBox>("pictureThreshold")->isEnabled(), depth.bThreshold) << depth.pszLabel;
        EXPECT_EQ(Control<QComboBox>("pictureDither")->isEnabled(), depth.bDither) << depth.pszLabel;
        EXPECT_EQ(Control<QCheckBox>("pictureSwapBytes")->isEnabled(), depth.bSwap) << depth.pszLabel;
        EXPECT_EQ(Held().nThreshold, depth.bThreshold ? 50 : 128) << depth.pszLabel;
        EXPECT_EQ(Held().dither, depth.bDither ? Dither::Atkinson : Dither::None) << depth.pszLabel;
        EXPECT_EQ(Held().bSwapBytes, depth.bSwap) << depth.pszLabel;
        // Colours have no polarity: the form's 阳码 is not theirs.
        EXPECT_EQ(Find<QCheckBox>(*m_pFrame->Form(), "invert")->isEnabled(), depth.colour == PixelColour::None);
    }
    EXPECT_EQ(Control<QSpinBox>("pictureThreshold")->value(), 50) << "kept for the dots";

    Find<QPushButton>(Panel(), "pictureDefaults")->click();
    EXPECT_EQ(Held(), PictureConversion{});
}

// The picture's settings show while a picture is the source, the font's
// while a text is.
TEST_F(PicturePanelTest, OnlyAPictureShowsTheControls)
{
    const auto shows = [this](const char* pszName) {
        return Find<QWidget>(*m_pFrame->Form(), pszName)->isVisibleTo(m_pFrame->Form());
    };
    EXPECT_FALSE(shows("picturePanel")) << "no source yet";
    m_pFrame->OpenPath(Example("sample.txt"));
    EXPECT_FALSE(shows("picturePanel"));
    EXPECT_TRUE(shows("fontName"));
    m_pFrame->OpenPath(Greys());
    EXPECT_TRUE(shows("picturePanel"));
    EXPECT_FALSE(shows("fontName"));
    EXPECT_FALSE(shows("cellWidth"));
    EXPECT_FALSE(shows("previewBpp"));
    EXPECT_TRUE(shows("scanOrder0"));
    EXPECT_FALSE(shows("picturePaletteNote"));
    m_pFrame->OpenPath(Example("sample.bmp"));
    EXPECT_TRUE(shows("picturePanel")) << "a 1-bit bitmap can be converted too";
    EXPECT_TRUE(shows("picturePaletteNote")) << "taken by its palette until then";
    m_pFrame->OpenPath(Example("sample.txt"));
    EXPECT_FALSE(shows("picturePanel"));
    EXPECT_TRUE(shows("fontName"));
    // Export offers a text no format that takes pictures alone.
    for (const FormatDescription* pFormat : ExportFormatsFor(m_doc))
        EXPECT_FALSE(pFormat->bPictureOnly) << pFormat->name;
}

// A 1-bit bitmap is taken by its palette, index 0 lit even where it is
// the lighter colour, until a choice converts it by luma; 默认 takes it by
// its palette again.
TEST_F(PicturePanelTest, DefaultsGiveA1BitBitmapItsPaletteAgain)
{
    BmpFile bmp = OneBitPicture(4, {"#..#"});
    bmp.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};  // index 0 white
    const std::string strPath = (m_dir / "light-ink.bmp").string();
    WriteBmpTo(bmp, strPath);
    ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{1, 0, 0, 1}));
    EXPECT_TRUE(Control<QLabel>("picturePaletteNote")->isVisibleTo(&Panel()));
    Control<QComboBox>("pictureDither")->setCurrentIndex(1);
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{0, 1, 1, 0})) << "dark is ink";
    EXPECT_FALSE(Control<QLabel>("picturePaletteNote")->isVisibleTo(&Panel()));
    Find<QPushButton>(Panel(), "pictureDefaults")->click();
    EXPECT_EQ(Shown(), (std::vector<std::uint8_t>{1, 0, 0, 1}));
    EXPECT_TRUE(Control<QLabel>("picturePaletteNote")->isVisibleTo(&Panel()));
}

// The choices outlive the window and shape the next one's document; the
// open dialog starts from them.
TEST_F(PicturePanelTest, TheChoicesAreRemembered)
{
    m_pFrame->OpenPath(Greys());
    auto* pDepth = Control<QComboBox>("pictureDepth");
    pDepth->setCurrentIndex(pDepth->findText(QStringLiteral("RGB565")));
    Control<QCheckBox>("pictureSwapBytes")->setChecked(true);
    Control<QSpinBox>("pictureWidth")->setValue(30);
    Control<QSpinBox>("pictureHeight")->setValue(20);
    Control<QComboBox>("pictureResizeMode")->setCurrentIndex(1);
    Control<QLineEdit>("pictureBackground")->setText(QStringLiteral("#123456"));
    Control<QCheckBox>("pictureAutoThreshold")->setChecked(true);
    const PictureConversion chosen = Panel().Conversion();
    ASSERT_EQ(chosen.colour, PixelColour::Rgb565);
    m_pFrame->close();
    m_pFrame.reset();

    CZellDoc next;
    CMainFrame again(next);
    again.OnInitialUpdate();
    again.RestoreState();
    EXPECT_EQ(next.GetPictureConversion(), chosen);
    EXPECT_EQ(again.Form()->PicturePanel()->Conversion(), chosen);
    EXPECT_TRUE(Find<QCheckBox>(again, "pictureAutoThreshold")->isChecked()) << "kept though RGB565 takes none";
}

TEST_F(PicturePanelTest, TheOpenDialogStartsFromTheChoices)
{
    m_pFrame->OpenPath(Greys());
    Control<QComboBox>("pictureDither")->setCurrentIndex(2);
    int nShown = -1;
    RunWithModals([&] { m_pFrame->OnFileOpen(); }, {[&](QWidget* pWindow) {
                      nShown = pWindow->findChild<QComboBox*>(QStringLiteral("ditherCombo"))->currentIndex();
                      ChooseFile(Greys())(pWindow);
                  }});
    EXPECT_EQ(nShown, 2);
    EXPECT_EQ(Held().dither, Dither::Atkinson);
}

// A stored value the controls do not offer is ignored, the others taken.
TEST_F(PicturePanelTest, BadStoredChoicesAreIgnored)
{
    const struct {
        const char* pszKey;
        const char* pszValue;
    } kBad[] = {
        {"depth", "rgb999"},   {"depth", "3"},        {"threshold", "256"},   {"threshold", "-1"},
        {"threshold", "12ab"}, {"dither", "floyd"},   {"width", "401"},       {"resizeMode", "zoom"},
        {"background", "#12"}, {"background", "red"}, {"swapBytes", "maybe"}, {"autoThreshold", "2"},
    };
    for (const auto& bad : kBad) {
        // A good dither beside the bad value, which replaces it for "dither".
        CAppSettings store;
        store.clear();
        store.setValue(QStringLiteral("picture/dither"), QStringLiteral("bayer8"));
        store.setValue(QStringLiteral("picture/") + QLatin1String(bad.pszKey), QString::fromLatin1(bad.pszValue));
        Panel().RestoreChoices(store);
        PictureConversion expected;
        expected.dither = std::string(bad.pszKey) == "dither" ? Dither::None : Dither::Bayer8;
        EXPECT_EQ(Held(), expected) << bad.pszKey << "=" << bad.pszValue;
        Find<QPushButton>(Panel(), "pictureDefaults")->click();
    }
    // A size stands only whole.
    CAppSettings store;
    store.clear();
    store.setValue(QStringLiteral("picture/width"), 30);
    store.setValue(QStringLiteral("picture/height"), 0);
    Panel().RestoreChoices(store);
    EXPECT_EQ(Control<QSpinBox>("pictureWidth")->value(), 0);
}

// A picture is offered the formats that take it as converted, dots or
// grey levels or colours; each one offered writes it and the others refuse
// it. Export writes what zell-cli writes with the same choices.
TEST_F(PicturePanelTest, ExportOffersAndWritesWhatThePictureGoesTo)
{
    const QString strPath = Png("mixed.png", 3,
                                {qRgb(10, 10, 10), qRgb(90, 90, 90), qRgb(140, 140, 140), qRgb(200, 0, 0),
                                 qRgb(30, 200, 30), qRgb(250, 250, 250), qRgb(0, 0, 200), qRgba(0, 0, 0, 0),
                                 qRgb(128, 128, 128)});
    m_pFrame->OpenPath(strPath);
    Control<QComboBox>("pictureDither")->setCurrentIndex(1);
    Control<QCheckBox>("pictureSwapBytes")->setChecked(true);
    Control<QSpinBox>("pictureWidth")->setValue(9);
    Control<QSpinBox>("pictureHeight")->setValue(5);
    Control<QComboBox>("pictureResizeMode")->setCurrentIndex(2);
    const struct {
        const char* pszDepth;
        const char* pszArgs;  // the same on the command line, whose --dither takes no colours
    } kCases[] = {
        {"黑白 1位", "--dither floyd-steinberg"},
        {"灰度 4位", "--bpp 4 --dither floyd-steinberg"},
        {"RGB565", "--color rgb565 --swap-bytes"},
    };
    for (const auto& c : kCases) {
        auto* pDepth = Control<QComboBox>("pictureDepth");
        pDepth->setCurrentIndex(pDepth->findText(QString::fromUtf8(c.pszDepth)));
        Panel().ApplyPending();
        const std::vector<const FormatDescription*> offered = ExportFormatsFor(m_doc);
        ASSERT_FALSE(offered.empty()) << c.pszDepth;
        for (const FormatDescription* pFormat : OutputFormats()) {
            ExportOptions options;
            options.format = pFormat;
            options.nBpp = m_doc.GetPictureConversion().nBpp;
            const bool bOffered = std::find(offered.begin(), offered.end(), pFormat) != offered.end();
            const Outcome written = m_doc.Export(m_pFrame->Form()->FormSettings(), options,
                                                 (m_dir / "try.out").string());
            EXPECT_EQ(written.Ok(), bOffered) << c.pszDepth << " " << pFormat->name << ": " << written.strReason;
        }

        const std::string out = (m_dir / "window.c").string();
        CExportDialog dialog(m_doc, m_pFrame->Form()->FormSettings(), m_pFrame.get());
        auto* pFormats = Find<QComboBox>(dialog, "exportFormat");
        EXPECT_EQ(pFormats->count(), static_cast<int>(offered.size()));
        ASSERT_TRUE(ChooseFormat(*pFormats, "c"));
        Find<QComboBox>(dialog, "exportToolchain")->setCurrentIndex(1);
        Find<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString(out));
        // Its preview shows what the display shows of the bytes.
        const PictureView view = m_doc.GetPictureView(dialog.Settings());
        const QImage shown = Find<CExportPreview>(dialog, "exportPreview")->Picture();
        const bool bPixels = m_doc.GetPictureConversion().nBpp > 1 ||
                             m_doc.GetPictureConversion().colour != PixelColour::None;
        EXPECT_EQ(shown.isNull(), !bPixels) << c.pszDepth << ": dots are shown as the display reads them";
        if (bPixels) {
            ASSERT_EQ(shown.size(), QSize(view.nWidth, view.nHeight));
            const std::size_t i = 4 * (2 * 9 + 4);
            EXPECT_EQ(shown.pixel(4, 2), qRgba(view.rgba[i], view.rgba[i + 1], view.rgba[i + 2], view.rgba[i + 3]));
        }
        m_pFrame->ExportWith(dialog);

        const std::string cli = (m_dir / "cli.c").string();
        const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' '" + strPath.toStdString() + "' " + c.pszArgs +
                                " --format c --toolchain avr --resize 9x5 --resize-mode stretch -o '" + cli +
                                "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(Slurp(out), Slurp(cli)) << c.pszDepth;
    }
}

// 输出 writes the glyph data file, dots only: for grey levels or colours
// the status bar says which Export formats write them, with no message to
// dismiss, and the last output stays.
TEST_F(PicturePanelTest, OutputOfGreyLevelsPointsToExport)
{
    m_pFrame->OpenPath(Greys());
    auto* pDepth = Control<QComboBox>("pictureDepth");
    pDepth->setCurrentIndex(pDepth->findText(QStringLiteral("灰度 2位")));
    const QStringList seen = ModalDriver({}, std::chrono::milliseconds(2000)).Run([&] { m_pFrame->OnGlyphOutput(); });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u' ').toStdString();
    const QString strStatus = m_pFrame->StatusBar()->GetPaneText(0);
    EXPECT_TRUE(strStatus.contains(QStringLiteral("C 源文件"))) << strStatus.toStdString();
    EXPECT_FALSE(m_doc.HasOutput());
    pDepth->setCurrentIndex(pDepth->findText(QStringLiteral("黑白 1位")));
    m_pFrame->OnGlyphOutput();
    EXPECT_TRUE(m_doc.HasOutput()) << "dots are written";
}

// Grey levels and colours show as the display shows what is written: the
// document's view of the picture, a transparent pixel over the unlit
// colour; RGB565 widens (200, 100, 50) back to (197, 101, 49).
TEST_F(PicturePanelTest, ThePreviewShowsGreyLevelsAndColours)
{
    m_pFrame->OpenPath(Png("colours.png", 3, {qRgb(200, 100, 50), qRgb(60, 60, 60), qRgba(0, 0, 0, 0)}));
    EXPECT_TRUE(Preview().Colours().empty()) << "dots are lit or unlit";
    auto* pDepth = Control<QComboBox>("pictureDepth");
    for (const char* pszDepth : {"灰度 2位", "RGB565", "ARGB8888"}) {
        pDepth->setCurrentIndex(pDepth->findText(QString::fromUtf8(pszDepth)));
        const PictureView view = m_doc.GetPictureView(m_pFrame->Form()->FormSettings());
        ASSERT_EQ(view.nWidth * view.nHeight, 3) << pszDepth;
        ASSERT_EQ(Preview().Colours().size(), 3u) << pszDepth;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(Preview().Colours()[i], qRgb(view.rgba[4 * i], view.rgba[4 * i + 1], view.rgba[4 * i + 2]))
                << pszDepth << " pixel " << i;
    }
    EXPECT_EQ(Preview().Colours()[2], qRgb(148, 156, 66)) << "transparent over the unlit colour";
    pDepth->setCurrentIndex(pDepth->findText(QStringLiteral("RGB565")));
    EXPECT_EQ(Preview().Colours()[0], qRgb(197, 101, 49));
    // Painted so: the middle of the first dot.
    const QImage painted = m_pFrame->Form()->Preview()->grab().toImage();
    const int nSide = static_cast<int>(3 * Preview().Scale());
    const int nMiddle = CGlyphPreview::kEdge + 1 + (nSide - 1) / 2;
    EXPECT_EQ(painted.pixel(nMiddle, nMiddle) | 0xFF000000u, qRgb(197, 101, 49));
    pDepth->setCurrentIndex(pDepth->findText(QStringLiteral("黑白 1位")));
    EXPECT_TRUE(Preview().Colours().empty());
}

}  // namespace
