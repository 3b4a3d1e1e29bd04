// The phrase on a display in the window against zell-cli --preview.

#include "shell/PhrasePane.h"
#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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
