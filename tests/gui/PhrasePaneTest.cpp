// The phrase on a display in the window against zell-cli --preview.

#include "shell/PhrasePane.h"
#include "document/DisplayTarget.h"
#include "document/ZellDoc.h"
#include "settings/ZellView.h"
#include "shell/DisplayView.h"
#include "shell/ExportDialog.h"
#include "shell/MainFrame.h"
#include "tests/gui/FormatBox.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// zell-cli's picture of the phrase, one pixel a dot, 1 where it is black.
DisplayPicture CliPicture(const fs::path& png, const std::string& args)
{
    const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' " + args + " --png '" + png.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const QImage image(QString::fromStdString(png.string()));
    DisplayPicture picture;
    picture.size = {image.width(), image.height()};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            picture.dots.push_back(qGray(image.pixel(x, y)) < 128 ? 1 : 0);
    }
    return picture;
}

}  // namespace

TEST(PhrasePaneTest, WindowAndCommandLineDrawThePhraseAlike)
{
    const TestDir dir("zell-phrase");
    CZellDoc doc;
    CMainFrame frame(doc);
    frame.OnInitialUpdate();
    CPhrasePane* pPane = frame.Phrase();
    auto* pText = pPane->findChild<QLineEdit*>(QStringLiteral("phraseText"));
    auto* pDisplay = pPane->findChild<QComboBox*>(QStringLiteral("phraseDisplay"));

    struct Case {
        const char* pszText;
        int nPreset;  // index in the display list; -1 for a custom 40x20
        const char* pszDisplay;
    };
    // Two lines on a 128x32 (the phrase wraps), a short one cut off on a
    // 96x16, one that does not fill a custom display.
    const Case cases[] = {
        {"永和九年岁在癸丑暮春之初会于会稽山阴", 1, "128x32"},
        {"你好世界你好世界", 2, "96x16"},
        {"一二", -1, "40x20"},
    };
    for (const Case& c : cases) {
        pText->setText(QString::fromUtf8(c.pszText));
        if (c.nPreset >= 0) {
            pDisplay->setCurrentIndex(c.nPreset);
        } else {
            pDisplay->setCurrentIndex(pDisplay->count() - 1);
            pPane->findChild<QSpinBox*>(QStringLiteral("phraseWidth"))->setValue(40);
            pPane->findChild<QSpinBox*>(QStringLiteral("phraseHeight"))->setValue(20);
        }
        const DisplayPicture cli = CliPicture(dir / "phrase.png", std::string("--preview '") + c.pszText +
                                                                      "' --display " + c.pszDisplay + " --size 16");
        EXPECT_EQ(pPane->Picture().size, cli.size) << c.pszText;
        EXPECT_EQ(pPane->Picture().dots, cli.dots) << c.pszText;
        EXPECT_NE(std::count(cli.dots.begin(), cli.dots.end(), 1), 0) << "something is lit";
    }
}

// The view draws each dot zoom pixels a side in the panel's colours, apart
// on the glass from 4x up; a copy is what it shows, and the saved PNG is
// zell-cli's own, byte for byte; a failed save names the reason.
TEST(PhrasePaneTest, ViewZoomsInPanelColoursCopiesAndSavesTheCommandLinesPicture)
{
    const TestDir dir("zell-phrase-view");
    CZellDoc doc;
    CMainFrame frame(doc);
    frame.OnInitialUpdate();
    CPhrasePane* pPane = frame.Phrase();
    pPane->findChild<QLineEdit*>(QStringLiteral("phraseText"))->setText(QStringLiteral("一"));
    pPane->findChild<QComboBox*>(QStringLiteral("phraseDisplay"))->setCurrentIndex(2);
    const DisplayPicture& picture = pPane->Picture();
    ASSERT_EQ(picture.size, (Cell{96, 16}));
    const auto lit = std::find(picture.dots.begin(), picture.dots.end(), 1);
    const auto unlit = std::find(picture.dots.begin(), picture.dots.end(), 0);
    ASSERT_NE(lit, picture.dots.end());
    const auto at = [&](auto it) {
        const int n = static_cast<int>(it - picture.dots.begin());
        return QPoint(n % 96, n / 96);
    };

    auto* pZoom = pPane->findChild<QSpinBox*>(QStringLiteral("phraseZoom"));
    auto* pPanel = pPane->findChild<QComboBox*>(QStringLiteral("phrasePanel"));
    for (int nPanel = 0; nPanel < static_cast<int>(DisplayPanels().size()); ++nPanel) {
        pPanel->setCurrentIndex(nPanel);
        const DisplayPanel& panel = DisplayPanels()[static_cast<std::size_t>(nPanel)];
        for (const int nZoom : {1, 3, 4, 16}) {
            pZoom->setValue(nZoom);
            const QImage image = pPane->View()->Image();
            ASSERT_EQ(image.size(), QSize(96 * nZoom, 16 * nZoom));
            const QPoint dot = at(lit) * nZoom;
            EXPECT_EQ(image.pixelColor(dot), panel.lit) << nZoom;
            EXPECT_EQ(image.pixelColor(at(unlit) * nZoom), panel.unlit) << nZoom;
            const QPoint edge = dot + QPoint(nZoom - 1, nZoom - 1);
            EXPECT_EQ(image.pixelColor(edge), nZoom >= 4 ? panel.glass : panel.lit) << nZoom;
        }
    }
    EXPECT_NE(DisplayPanels()[0].lit, DisplayPanels()[2].lit);
    pZoom->setValue(99);
    EXPECT_EQ(pPane->View()->Zoom(), CDisplayView::kMaxZoom);

    pPane->findChild<QPushButton*>(QStringLiteral("phraseCopy"))->click();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), pPane->View()->Image());

    const fs::path saved = dir / "window.png";
    EXPECT_EQ(pPane->SavePicture(QString::fromStdString(saved.string())), QString());
    CliPicture(dir / "cli.png", "--preview '一' --display 96x16 --size 16");
    EXPECT_EQ(Slurp(saved), Slurp(dir / "cli.png"));
    const QString strFailure = pPane->SavePicture(QString::fromStdString((dir / "no-folder" / "x.png").string()));
    EXPECT_TRUE(strFailure.contains(QStringLiteral("无法保存"))) << strFailure.toStdString();
    // Neither a FIFO nor a folder is replaced, and the reason is in the
    // window's words.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    for (const char* pszName : {"pipe.png", "."}) {
        const QString strRefused = pPane->SavePicture(QString::fromStdString((dir / pszName).string()));
        EXPECT_TRUE(strRefused.contains(QStringLiteral("不是普通文件"))) << strRefused.toStdString();
    }
    EXPECT_EQ(fs::symlink_status(dir / "pipe.png").type(), fs::file_type::fifo);
}

// Export's remembered choices, as its dialog stores them, make the dock draw
// the phrase as zell-cli --preview does with the same options, byte for
// byte: a controller reading bytes packed in its own order or in another,
// and proportional formats set by box and advance, grey ones in shades. The
// line above the display names what it draws as.
TEST(PhrasePaneTest, DrawsAsTheRememberedExportChoicesAndTheCommandLineAgree)
{
    const TestDir dir("zell-phrase-export");
    CZellDoc doc;
    CMainFrame frame(doc);
    frame.OnInitialUpdate();
    CPhrasePane* pPane = frame.Phrase();
    pPane->findChild<QLineEdit*>(QStringLiteral("phraseText"))->setText(QStringLiteral("永和Ai九年"));
    const std::string strPhrase = "--preview '永和Ai九年' --display 128x64 --size 16";
    const DisplayPicture plain = pPane->Picture();

    struct Case {
        const char* pszFormat;
        const char* pszTarget;  // empty for none
        int nScan;              // the scan order chosen after the target; -1 keeps the target's
        bool bMonospace;
        int nBppIndex;
        const char* pszArgs;
        const char* pszLook;  // in the line above the display
        bool bAsTheForm;      // the picture is the one the form's settings draw
    };
    const Case cases[] = {
        {"bin", "ssd1306", -1, false, 0, "--format bin --target ssd1306", "SSD1306", true},
        {"c", "ssd1306", 0, false, 0, "--format c --target ssd1306 --scan 0", "SSD1306", false},
        {"u8g2", "", -1, false, 0, "--format u8g2", "u8g2", false},
        {"gfx", "", -1, false, 0, "--format gfx", "GFX", false},
        {"gfx", "", -1, true, 0, "--format gfx --monospace", "GFX", false},
        {"lvgl", "", -1, false, 2, "--format lvgl --bpp 4", "LVGL", false},
    };
    // Monospace is told apart from the same format without it, the others
    // from the form's own picture.
    DisplayPicture previous = plain;
    for (const Case& c : cases) {
        CExportDialog dialog(doc, frame.Form()->FormSettings());
        ASSERT_TRUE(ChooseFormat(*dialog.findChild<QComboBox*>(QStringLiteral("exportFormat")), c.pszFormat))
            << c.pszFormat;
        if (*c.pszTarget) {
            const DisplayTarget* pTarget = FindDisplayTarget(c.pszTarget);
            ASSERT_NE(pTarget, nullptr);
            dialog.findChild<QComboBox*>(QStringLiteral("exportTarget"))
                ->setCurrentIndex(static_cast<int>(pTarget - DisplayTargets().data()) + 1);
        }
        if (c.nScan >= 0)
            dialog.findChild<QComboBox*>(QStringLiteral("exportScanOrder"))->setCurrentIndex(c.nScan);
        dialog.findChild<QCheckBox*>(QStringLiteral("exportMonospace"))->setChecked(c.bMonospace);
        dialog.findChild<QComboBox*>(QStringLiteral("exportBpp"))->setCurrentIndex(c.nBppIndex);
        // As an Export written, the form takes the scan order and polarity.
        if (!WritesProportional(dialog.Options()))
            frame.Form()->SetScanOrder(dialog.Settings().scanOrder, dialog.Settings().bInvert);
        QSettings store(QString::fromStdString((dir / "choices.ini").string()), QSettings::IniFormat);
        dialog.SaveChoices(store);
        pPane->TakeExportChoices(store);

        const fs::path window = dir / "window.png";
        ASSERT_EQ(pPane->SavePicture(QString::fromStdString(window.string())), QString()) << c.pszArgs;
        const DisplayPicture cli = CliPicture(dir / "cli.png", strPhrase + " " + c.pszArgs);
        EXPECT_EQ(pPane->Picture().size, cli.size) << c.pszArgs;
        EXPECT_TRUE(Slurp(window) == Slurp(dir / "cli.png")) << c.pszArgs;
        EXPECT_NE(std::count(cli.dots.begin(), cli.dots.end(), 1), 0) << c.pszArgs;
        const DisplayPicture& against = c.bMonospace ? previous : plain;
        EXPECT_EQ(pPane->Picture().dots == against.dots, c.bAsTheForm) << c.pszArgs;
        previous = pPane->Picture();
        const QString strLook = pPane->findChild<QLabel*>(QStringLiteral("phraseLook"))->text();
        EXPECT_TRUE(strLook.contains(QString::fromLatin1(c.pszLook))) << strLook.toStdString();
    }
    EXPECT_EQ(pPane->Picture().bpp, 4);
}
