#include "shell/ExportDialog.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/ExportPreview.h"
#include "shell/MainFrame.h"
#include "shell/NoteTexts.h"
#include "tests/gui/ModalDriver.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kSample = ZELL_SOURCE_DIR "/examples/sample.txt";

template <class T>
T* Find(const QWidget& parent, const char* pszName)
{
    T* pChild = parent.findChild<T*>(QString::fromLatin1(pszName));
    EXPECT_NE(pChild, nullptr) << pszName;
    return pChild;
}

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        frame = std::make_unique<CMainFrame>(doc);
        frame->OnInitialUpdate();
        frame->OpenPath(QString::fromStdString(kSample));
    }
    void TearDown() override { frame.reset(); }

    std::string CliBytes(const std::string& args) const
    {
        const fs::path out = dir / "cli.out";
        const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' '" + kSample + "' " + args + " -o '" + out.string() +
                                "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(out);
    }

    TestDir dir{"zell-export-dialog"};
    CZellDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

struct Choice {
    const char* pszArgs;  // the same choices on the command line
    int nFormat;
    int nToolchain;
    const char* pszName;
    int nLayout;
    int nTarget;  // 0: none, else the target's place in the list plus one
    int nScanOrder;
    bool bInvert;
    bool bAscii = false;  // ticked; only the glyph data file takes it
    bool bFit = false;
};

const Choice kChoices[] = {
    {"--scan 5", 0, 0, "", 0, 0, 5, false},
    {"--ascii --scan 2", 0, 0, "", 0, 0, 2, false, true},
    {"--format c --toolchain avr --name font16 --scan 4 --invert", 1, 1, "font16", 0, 0, 4, true, true},
    {"--format c --toolchain c51", 1, 3, "", 0, 0, 0, false},
    {"--format bin --target ssd1306-vertical", 2, 0, "", 0, 6, -1, false},
    {"--format library --layout gbk --target xbm --invert", 3, 0, "", 1, 9, -1, true},
    {"--format bin --fit --cell 12x12", 2, 0, "", 0, 0, 0, false, false, true},
};

// The dialog's controls set as a user sets them; a target presets the scan
// order, which the choice then leaves alone.
void Choose(const CExportDialog& dialog, const Choice& c, const QString& strPath)
{
    Find<QComboBox>(dialog, "exportFormat")->setCurrentIndex(c.nFormat);
    Find<QComboBox>(dialog, "exportToolchain")->setCurrentIndex(c.nToolchain);
    Find<QLineEdit>(dialog, "exportName")->setText(QString::fromLatin1(c.pszName));
    Find<QComboBox>(dialog, "exportLayout")->setCurrentIndex(c.nLayout);
    Find<QComboBox>(dialog, "exportTarget")->setCurrentIndex(c.nTarget);
    if (c.nScanOrder >= 0)
        Find<QComboBox>(dialog, "exportScanOrder")->setCurrentIndex(c.nScanOrder);
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(c.bInvert);
    Find<QCheckBox>(dialog, "exportAscii")->setChecked(c.bAscii);
    Find<QCheckBox>(dialog, "exportFit")->setChecked(c.bFit);
    Find<QLineEdit>(dialog, "exportFile")->setText(strPath);
}

}  // namespace

TEST_F(ExportDialogTest, ExportWritesTheBytesZellCliWrites)
{
    for (const Choice& c : kChoices) {
        const fs::path out = dir / "window.out";
        GlyphSettings form = frame->Form()->FormSettings();
        if (c.bFit)
            form.cell = {12, 12};
        CExportDialog dialog(doc, form, frame.get());
        Choose(dialog, c, QString::fromStdString(out.string()));
        const QString strPlanned = Find<QLabel>(dialog, "exportSizes")->text();
        frame->ExportWith(dialog);
        const std::string expected = CliBytes(c.pszArgs);
        ASSERT_FALSE(expected.empty()) << c.pszArgs;
        EXPECT_EQ(Slurp(out), expected) << c.pszArgs;
        // What the dialog said it would write is what was written.
        EXPECT_EQ(strPlanned, QStringLiteral("将写入") + SizesText(doc.GetDataSizes())) << c.pszArgs;
    }
    EXPECT_FALSE(fs::exists(dir / "temp.txt")) << "Export leaves the working file alone";
}

TEST_F(ExportDialogTest, FileMenuOpensTheDialogAndItsExportButtonWrites)
{
    const fs::path out = dir / "menu.c";
    const QStringList seen = RunWithModals(
        [&] { frame->findChild<QAction*>(QStringLiteral("actionExport"))->trigger(); }, {[&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CExportDialog*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            auto* pButton = Find<QPushButton>(*pDialog, "exportButton");
            EXPECT_FALSE(pButton->isEnabled()) << "no file name yet";
            Choose(*pDialog, kChoices[2], QString::fromStdString(out.string()));
            EXPECT_FALSE(Find<QComboBox>(*pDialog, "exportLayout")->isEnabled()) << "a C source has no layout";
            EXPECT_FALSE(Find<QCheckBox>(*pDialog, "exportAscii")->isEnabled()) << "nor half-width glyphs";
            pButton->click();
        }});
    EXPECT_EQ(seen, QStringList{QStringLiteral("exportDialog")});
    EXPECT_EQ(Slurp(out), CliBytes(kChoices[2].pszArgs));
}

TEST_F(ExportDialogTest, PreviewShowsTheBytesAsTheChosenDisplayReadsThem)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    const auto* pPreview = Find<CExportPreview>(dialog, "exportPreview");
    const std::string first(reinterpret_cast<const char*>(doc.GetCharList().data()), 2);
    const std::vector<std::uint8_t> rendered = doc.RenderGlyph(first, frame->Form()->FormSettings()).dots;
    ASSERT_EQ(pPreview->Glyphs().size(), 8u);
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);

    // Inverted bytes read by the dialog's own choices show the glyph ...
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(true);
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);
    // ... and a controller that lights 1 bits shows them as a negative.
    auto* pTarget = Find<QComboBox>(dialog, "exportTarget");
    pTarget->setCurrentIndex(1);
    EXPECT_EQ(Find<QComboBox>(dialog, "exportScanOrder")->currentIndex(), 3);
    EXPECT_FALSE(Find<QCheckBox>(dialog, "exportInvert")->isChecked()) << "the target presets the polarity";
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(true);
    std::vector<std::uint8_t> negative = rendered;
    for (std::uint8_t& dot : negative)
        dot = dot ? 0 : 1;
    EXPECT_EQ(pPreview->Glyphs()[0], negative);
    // Rows sent to a column-major controller come out scrambled.
    Find<QComboBox>(dialog, "exportScanOrder")->setCurrentIndex(0);
    EXPECT_NE(pPreview->Glyphs()[0], negative);
    EXPECT_NE(pPreview->Glyphs()[0], rendered);
}
