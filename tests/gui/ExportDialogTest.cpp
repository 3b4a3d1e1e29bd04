#include "shell/ExportDialog.h"
#include "document/DataSizes.h"
#include "document/DisplayTarget.h"
#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/ExportPreview.h"
#include "shell/MainFrame.h"
#include "shell/NoteTexts.h"
#include "tests/gui/FormatBox.h"
#include "tests/gui/ModalDriver.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/TestFiles.h"
#include "widgets/AppSettings.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Both sides read this same file: the frame opens it and CliBytes() passes it to zell-cli.
const std::string kSample = ZELL_SOURCE_DIR "/examples/sample.txt";

template <class T>
T* Find(const QWidget& parent, const char* pszName)
{
    // gtest's ASSERT macros need a void function, so a missing child is reported with EXPECT and
    // the pointer is returned as it is. The name in the message tells which widget was not found.
    T* pChild = parent.findChild<T*>(QString::fromLatin1(pszName));
    EXPECT_NE(pChild, nullptr) << pszName;
    return pChild;
}

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the frame exists, so that a write to the working file lands in the test's own
        // folder. The first test relies on this path to prove that an export does not create it.
        doc.SetWorkingFile((dir / "temp.txt").string());
        frame = std::make_unique<CMainFrame>(doc);
        frame->OnInitialUpdate();
        frame->OpenPath(QString::fromStdString(kSample));
    }
    // The frame was built on doc, so it goes first.
    void TearDown() override { frame.reset(); }

    std::string CliBytes(const std::string& args) const
    {
        const fs::path out = dir / "cli.out";
        const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' '" + kSample + "' " + args + " -o '" + out.string() +
                                "' 2> '" + (dir / "cli.err").string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(out);
    }

    // Members are destroyed in reverse order: the frame, then the document, then the folder that
    // holds their files.
    TestDir dir{"zell-export-dialog"};
    CZellDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

struct Choice {
    const char* pszArgs;    // the same choices on the command line
    const char* pszFormat;  // as --format names it
    int nToolchain;
    const char* pszName;
    int nLayout;
    int nTarget;  // 0: none, else the target's place in the list plus one
    int nScanOrder;
    bool bInvert;
    bool bAscii = false;      // ticked; the formats found by GBK code but bin take it
    bool bMonospace = false;  // ticked; only a proportional format takes it
    bool bFit = false;
    bool bGlyphCell = false;  // ticked; only a proportional format takes it
};

const Choice kChoices[] = {
    {"--scan 5", "zell", 0, "", 0, 0, 5, false},
    {"--ascii --scan 2", "zell", 0, "", 0, 0, 2, false, true},
    {"--format c --toolchain avr --name font16 --scan 4 --invert --ascii", "c", 1, "font16", 0, 0, 4, true, true},
    {"--format c --toolchain c51", "c", 3, "", 0, 0, 0, false},
    {"--format bin --target ssd1306-vertical", "bin", 0, "", 0, 6, -1, false, true},
    {"--format library --layout gbk --target xbm --invert", "library", 0, "", 1, 9, -1, true},
    {"--format library --ascii --scan 3", "library", 0, "", 0, 0, 3, false, true},
    {"--format u8g2 --name sample --monospace", "u8g2", 0, "sample", 0, 0, 0, false, true, true},
    {"--format gfx --toolchain avr --name sample --monospace", "gfx", 1, "sample", 0, 0, 0, false, true, true},
    {"--format bin --fit --cell 12x12", "bin", 0, "", 0, 0, 0, false, false, false, true},
    // Whole glyphs, and the same font cut to the form's 12x12 cell.
    {"--format lvgl", "lvgl", 0, "", 0, 0, 0, false},
    {"--format lvgl --cell 12x12", "lvgl", 0, "", 0, 0, 0, false, false, false, false, true},
};

// The dialog's controls set as a user sets them; a target presets the scan
// order, which the choice then leaves alone.
void Choose(const CExportDialog& dialog, const Choice& c, const QString& strPath)
{
    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), c.pszFormat)) << c.pszFormat;
    Find<QComboBox>(dialog, "exportToolchain")->setCurrentIndex(c.nToolchain);
    Find<QLineEdit>(dialog, "exportName")->setText(QString::fromLatin1(c.pszName));
    Find<QComboBox>(dialog, "exportLayout")->setCurrentIndex(c.nLayout);
    Find<QComboBox>(dialog, "exportTarget")->setCurrentIndex(c.nTarget);
    if (c.nScanOrder >= 0)
        Find<QComboBox>(dialog, "exportScanOrder")->setCurrentIndex(c.nScanOrder);
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(c.bInvert);
    Find<QCheckBox>(dialog, "exportAscii")->setChecked(c.bAscii);
    Find<QCheckBox>(dialog, "exportFit")->setChecked(c.bFit);
    Find<QCheckBox>(dialog, "exportMonospace")->setChecked(c.bMonospace);
    Find<QCheckBox>(dialog, "exportGlyphCell")->setChecked(c.bGlyphCell);
    Find<QLineEdit>(dialog, "exportFile")->setText(strPath);
}

}  // namespace

TEST_F(ExportDialogTest, ExportWritesTheBytesZellCliWrites)
{
    for (const Choice& c : kChoices) {
        const fs::path out = dir / "window.out";
        GlyphSettings form = frame->Form()->FormSettings();
        if (c.bFit || c.bGlyphCell)
            form.cell = {12, 12};
        CExportDialog dialog(doc, form, frame.get());
        Choose(dialog, c, QString::fromStdString(out.string()));
        const QString strPlanned = Find<QLabel>(dialog, "exportSizes")->text();
        frame->StatusBar()->SetPaneText(0, QString());
        frame->ExportWith(dialog);
        // The sample's ASCII, unless written, is named where the progress was.
        const FormatDescription& format = *FindFormat(c.pszFormat);
        const bool bAsciiWritten = c.bAscii && format.Takes(FormatOption::Ascii);
        EXPECT_EQ(frame->StatusBar()->GetPaneText(0).contains(QStringLiteral("个ASCII字符未导出")),
                  format.index == GlyphIndex::Gbk && !bAsciiWritten)
            << c.pszArgs << " " << frame->StatusBar()->GetPaneText(0).toStdString();
        const std::string expected = CliBytes(c.pszArgs);
        ASSERT_FALSE(expected.empty()) << c.pszArgs;
        EXPECT_EQ(Slurp(out), expected) << c.pszArgs;
        // What the dialog said it would write is what was written; a format
        // that counts only as it draws says so. The status bar and zell-cli
        // then give the same sizes.
        const QString strWritten = WritesProportional(dialog.Options())
                                       ? QStringLiteral("将写入的字节数在写完后才知道")
                                       : QStringLiteral("将写入") + SizesText(doc.GetLastReport().sizes);
        EXPECT_EQ(strPlanned, strWritten) << c.pszArgs;
        EXPECT_TRUE(frame->StatusBar()->GetPaneText(0).startsWith(QStringLiteral("已导出")))
            << c.pszArgs << " " << frame->StatusBar()->GetPaneText(0).toStdString();
        EXPECT_TRUE(
            frame->StatusBar()->GetPaneText(0).contains(QStringLiteral("：") + SizesText(doc.GetLastReport().sizes)))
            << c.pszArgs << " " << frame->StatusBar()->GetPaneText(0).toStdString();
        EXPECT_NE(Slurp(dir / "cli.err").find("note: wrote " + DescribeSizes(doc.GetLastReport().sizes) + "\n"),
                  std::string::npos)
            << c.pszArgs << '\n'
            << Slurp(dir / "cli.err");
        // Ink the cell cuts is named where zell-cli names it.
        EXPECT_EQ(frame->StatusBar()->GetPaneText(0).contains(QStringLiteral("超出取模范围被截去")),
                  Slurp(dir / "cli.err").find("outside the glyph cell") != std::string::npos)
            << c.pszArgs << " " << frame->StatusBar()->GetPaneText(0).toStdString();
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
            Find<QLineEdit>(*pDialog, "exportFile")->clear();
            EXPECT_FALSE(pButton->isEnabled()) << "no file name";
            Choose(*pDialog, kChoices[2], QString::fromStdString(out.string()));
            EXPECT_FALSE(Find<QComboBox>(*pDialog, "exportLayout")->isEnabled()) << "a C source has no layout";
            EXPECT_TRUE(Find<QCheckBox>(*pDialog, "exportAscii")->isEnabled()) << "but half-width glyphs";
            EXPECT_FALSE(Find<QCheckBox>(*pDialog, "exportMonospace")->isEnabled()) << "nor proportional ones";
            pButton->click();
        }});
    EXPECT_EQ(seen, QStringList{QStringLiteral("exportDialog")});
    EXPECT_EQ(Slurp(out), CliBytes(kChoices[2].pszArgs));
}

// The preview decodes the bytes as the receiver would. With no target it reads them by the
// dialog's own choices; with a target it reads them by the target's, so a mismatch becomes
// visible.
TEST_F(ExportDialogTest, PreviewShowsTheBytesAsTheChosenDisplayReadsThem)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    const auto* pPreview = Find<CExportPreview>(dialog, "exportPreview");
    // Characters are stored as two-byte codes, so the first two bytes are the first character.
    const std::string first(reinterpret_cast<const char*>(doc.GetCharList().data()), 2);
    const std::vector<std::uint8_t> rendered = doc.RenderGlyph(first, frame->Form()->FormSettings()).dots;
    ASSERT_EQ(pPreview->Glyphs().size(), 8u);
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);

    // Inverted bytes read by the dialog's own choices show the glyph ...
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(true);
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);
    // ... and a controller that lights 1 bits shows them as a negative.
    auto* pTarget = Find<QComboBox>(dialog, "exportTarget");
    // Entry 0 is no target, so this is the first one in the list.
    pTarget->setCurrentIndex(1);
    EXPECT_EQ(Find<QComboBox>(dialog, "exportScanOrder")->currentIndex(), 3);
    EXPECT_FALSE(Find<QCheckBox>(dialog, "exportInvert")->isChecked()) << "the target presets the polarity";
    EXPECT_EQ(pPreview->Glyphs()[0], rendered);
    // The target stays selected, so the bytes now carry the opposite polarity to the one it
    // expects.
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(true);
    std::vector<std::uint8_t> negative = rendered;
    // There is one byte for each dot, so lit dots become 0 and unlit ones 1.
    for (std::uint8_t& dot : negative)
        dot = dot ? 0 : 1;
    EXPECT_EQ(pPreview->Glyphs()[0], negative);
    // Rows sent to a column-major controller come out scrambled.
    Find<QComboBox>(dialog, "exportScanOrder")->setCurrentIndex(0);
    // The bytes are still inverted, so the negative is what a correct scan order would show; the
    // plain glyph is ruled out as well.
    EXPECT_NE(pPreview->Glyphs()[0], negative);
    EXPECT_NE(pPreview->Glyphs()[0], rendered);
}

// A proportional format's preview is its written bytes read back and set
// on one baseline, each box from its pen, the pen moving by each advance.
TEST_F(ExportDialogTest, PreviewOfAProportionalFormatPlacesGlyphsByTheirAdvance)
{
    GlyphSettings settings = frame->Form()->FormSettings();
    settings.strFaceName = "WenQuanYi Zen Hei";
    ExportOptions options;
    options.format = FindFormat("gfx");
    const fs::path whole = dir / "whole.h";
    ASSERT_TRUE(doc.Export(settings, options, whole.string()).Ok());
    const DecodedFile file = DecodeGlyphFile(Slurp(whole), {});
    ASSERT_TRUE(file.Ok()) << file.strError;
    // The source's first four ASCII characters and four others, in code
    // point order as the font holds them.
    std::vector<DecodedGlyph> want;
    const std::u32string first = Cp936ToCodePoints(
        std::string(reinterpret_cast<const char*>(doc.GetCharList().data()), 8) + doc.GetAsciiList().substr(0, 4));
    for (const DecodedGlyph& glyph : file.glyphs)
        if (first.find(glyph.codePoint) != std::u32string::npos)
            want.push_back(glyph);
    ASSERT_EQ(want.size(), 8u);

    CExportDialog dialog(doc, settings, frame.get());
    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), "gfx"));
    const auto* pPreview = Find<CExportPreview>(dialog, "exportPreview");
    const std::vector<QPoint>& origins = pPreview->BoxOrigins();
    ASSERT_EQ(origins.size(), want.size());
    const auto pen = [&](std::size_t i) { return origins[i].x() - want[i].inkLeft; };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(pPreview->Glyphs()[i], want[i].dots) << i;
        EXPECT_EQ(origins[i].y() + want[i].inkTop, origins[0].y() + want[0].inkTop) << "one baseline";
        if (i + 1 < want.size()) {
            EXPECT_EQ(pen(i + 1) - pen(i), want[i].advance) << i;
        }
    }
    std::set<int> advances;
    for (const DecodedGlyph& glyph : want)
        advances.insert(glyph.advance);
    ASSERT_GT(advances.size(), 1u) << "the phrase shows proportional advances";

    // 等宽: every pen step is the widest advance.
    Find<QCheckBox>(dialog, "exportMonospace")->setChecked(true);
    ASSERT_EQ(pPreview->BoxOrigins().size(), want.size());
    for (std::size_t i = 0; i + 1 < want.size(); ++i)
        EXPECT_EQ(pen(i + 1) - pen(i), *advances.rbegin()) << i;
}

namespace {

// Paints the widget off screen and collects the distinct colours. The alpha byte is forced to full
// so that it cannot split one colour into two.
std::set<QRgb> Colours(CExportPreview& preview)
{
    const QImage image = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

}  // namespace

// Every format found by code point previews as a line read back from its
// bytes; at 4 bits the levels between none and full ink come out as shades
// the 1-bit line does not have.
TEST_F(ExportDialogTest, PreviewOfTheLvglFormatsDrawsGreyLevelsOnOneLine)
{
    for (const char* pszFormat : {"lvgl", "lvgl-bin"}) {
        CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
        ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), pszFormat)) << pszFormat;
        auto* pPreview = Find<CExportPreview>(dialog, "exportPreview");
        pPreview->resize(pPreview->sizeHint());
        ASSERT_EQ(pPreview->BoxOrigins().size(), 8u) << pszFormat;
        const std::set<QRgb> oneBit = Colours(*pPreview);

        Find<QComboBox>(dialog, "exportBpp")->setCurrentIndex(2);
        ASSERT_EQ(pPreview->BoxOrigins().size(), 8u) << pszFormat;
        bool bGrey = false;
        for (std::size_t i = 0; i < pPreview->Glyphs().size(); ++i) {
            EXPECT_EQ(pPreview->Bpps()[i], 4) << pszFormat;
            for (const std::uint8_t level : pPreview->Glyphs()[i])
                bGrey = bGrey || (level > 0 && level < 15);
        }
        EXPECT_TRUE(bGrey) << pszFormat << ": the decoded glyphs hold grey levels";
        pPreview->resize(pPreview->sizeHint());
        std::set<QRgb> shades = Colours(*pPreview);
        for (const QRgb colour : oneBit)
            shades.erase(colour);
        EXPECT_GE(shades.size(), 2u) << pszFormat;
    }
}

// A write that fails keeps the dialog open with the reason; the next one
// closes it, and the dialog opens again with the choices of that export.
TEST_F(ExportDialogTest, FailedWriteStaysOpenAndTheChoicesAreRemembered)
{
    const fs::path bad = dir / "no-such-folder" / "font.c";
    const fs::path good = dir / "font.c";
    const QStringList seen = RunWithModals(
        [&] { frame->findChild<QAction*>(QStringLiteral("actionExport"))->trigger(); }, {[&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CExportDialog*>(pModal);
            ASSERT_NE(pDialog, nullptr);
            Choose(*pDialog, kChoices[2], QString::fromStdString(bad.string()));
            Find<QPushButton>(*pDialog, "exportButton")->click();
            EXPECT_TRUE(pDialog->isVisible()) << "a failed write keeps the dialog";
            EXPECT_TRUE(pDialog->Failure().contains(QStringLiteral("无法写入"))) << pDialog->Failure().toStdString();
            EXPECT_TRUE(pDialog->Failure().contains(QString::fromStdString(bad.string())));
            EXPECT_TRUE(pDialog->Failure().contains(QStringLiteral("文件或文件夹不存在")))
                << "the system's reason in Chinese: " << pDialog->Failure().toStdString();
            Find<QLineEdit>(*pDialog, "exportFile")->setText(QString::fromStdString(good.string()));
            Find<QPushButton>(*pDialog, "exportButton")->click();
        }});
    EXPECT_EQ(seen, QStringList{QStringLiteral("exportDialog")});
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_EQ(Slurp(good), CliBytes(kChoices[2].pszArgs));

    RunWithModals([&] { frame->findChild<QAction*>(QStringLiteral("actionExport"))->trigger(); },
                  {[&](QWidget* pModal) {
                      auto* pDialog = qobject_cast<CExportDialog*>(pModal);
                      ASSERT_NE(pDialog, nullptr);
                      EXPECT_EQ(pDialog->Options().format->name, "c");
                      EXPECT_EQ(pDialog->Options().toolchain, Toolchain::Avr);
                      EXPECT_EQ(pDialog->Options().strName, "font16");
                      EXPECT_EQ(ToInt(pDialog->Settings().scanOrder), 4);
                      EXPECT_TRUE(pDialog->Settings().bInvert);
                      EXPECT_EQ(pDialog->FilePath().toStdString(), (dir / "font16.c").string())
                          << "the last folder, the name suggested afresh";
                      EXPECT_TRUE(pDialog->Failure().isEmpty());
                      pDialog->reject();
                  }});
}

// Whole glyphs or the form's cell is remembered as the other choices are;
// a fixed-cell format always draws in the cell.
TEST_F(ExportDialogTest, TheGlyphCellChoiceIsRemembered)
{
    for (const bool bCell : {true, false}) {
        CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
        ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), "u8g2"));
        Find<QCheckBox>(dialog, "exportGlyphCell")->setChecked(bCell);
        CAppSettings store;
        dialog.SaveChoices(store);
        CExportDialog next(doc, frame->Form()->FormSettings(), frame.get());
        next.RestoreChoices(store);
        EXPECT_EQ(next.Options().bGlyphCell, bCell);
        EXPECT_EQ(DrawsWhole(next.Options()), !bCell);
        ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(next, "exportFormat"), "c"));
        EXPECT_FALSE(next.Options().bGlyphCell);
    }
}

// Tab walks the controls top to bottom, left to right within a row.
TEST_F(ExportDialogTest, TabOrderFollowsTheScreen)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    Find<QLineEdit>(dialog, "exportFile")->setText(QStringLiteral("x.c"));
    // Showing the dialog runs its layout; without that the positions compared below would not be
    // the real ones.
    dialog.show();
    QWidget* pFirst = Find<QComboBox>(dialog, "exportFormat");
    QPoint last(-1, -1);
    int nVisited = 0;
    // The focus chain is a ring, so the walk ends on return to pFirst; the test for nVisited == 0
    // lets it start there.
    for (QWidget* p = pFirst; nVisited == 0 || p != pFirst; p = p->nextInFocusChain()) {
        // Skips chain members where Tab does not stop: those without tab focus, hidden ones and
        // those outside the dialog.
        if (!(p->focusPolicy() & Qt::TabFocus) || !p->isVisibleTo(&dialog) || !dialog.isAncestorOf(p))
            continue;
        // The middle of the left edge, so that controls of different heights in one row get nearly
        // the same y.
        const QPoint at = p->mapTo(&dialog, QPoint(0, p->height() / 2));
        // A stop must be lower than the last, or further right and at most 4 pixels higher. After
        // (80, 50), a control at (200, 47) passes and one at (40, 50) does not.
        EXPECT_TRUE(at.y() > last.y() || (at.y() >= last.y() - 4 && at.x() > last.x()))
            << p->objectName().toStdString() << " at " << at.x() << "," << at.y();
        last = at;
        ++nVisited;
        ASSERT_LT(nVisited, 100);
    }
    // Guards against a walk that passes because it met hardly any controls.
    EXPECT_GE(nVisited, 12);
}

// The controllers read in Chinese; the id --target takes is the tip.
TEST_F(ExportDialogTest, ControllersAreNamedInChineseWithTheirIdAsTheTip)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    const auto* pTarget = Find<QComboBox>(dialog, "exportTarget");
    // One more than the targets, for the entry that means none.
    ASSERT_EQ(pTarget->count(), static_cast<int>(DisplayTargets().size()) + 1);
    for (int i = 0; i < pTarget->count(); ++i) {
        const QString text = pTarget->itemText(i);
        // 0x4E00 is where the CJK Unified Ideographs begin, so one Chinese character in the text
        // is enough.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
            << text.toStdString();
        // Entry i is target i - 1, so entry 6 carries the id of DisplayTargets()[5]; entry 0 has
        // no id to check.
        if (i > 0) {
            EXPECT_EQ(pTarget->itemData(i, Qt::ToolTipRole).toString().toStdString(),
                      DisplayTargets()[static_cast<std::size_t>(i - 1)].strName);
        }
    }
}

// An existing file is replaced only once the user says so; what was written
// is then named in the status bar with its path and its bytes.
TEST_F(ExportDialogTest, ExportAsksBeforeReplacingAndSaysWhatItWrote)
{
    const fs::path out = dir / "font16.c";
    WriteFile(out, "keep");
    QString strAsked;
    const QStringList seen = RunWithModals(
        [&] { frame->findChild<QAction*>(QStringLiteral("actionExport"))->trigger(); },
        {[&](QWidget* pModal) {
             auto* pDialog = qobject_cast<CExportDialog*>(pModal);
             ASSERT_NE(pDialog, nullptr);
             Choose(*pDialog, kChoices[2], QString::fromStdString(out.string()));
             Find<QPushButton>(*pDialog, "exportButton")->click();
             EXPECT_EQ(Slurp(out), "keep") << "No keeps the file";
             EXPECT_TRUE(pDialog->isVisible());
             Find<QPushButton>(*pDialog, "exportButton")->click();
         },
         Answer(QMessageBox::No, &strAsked), Answer(QMessageBox::Yes)});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("exportDialog"), QStringLiteral("replacePrompt"),
                                 QStringLiteral("replacePrompt")}));
    EXPECT_TRUE(strAsked.contains(QString::fromStdString(out.string()))) << strAsked.toStdString();
    const std::string written = Slurp(out);
    EXPECT_EQ(written, CliBytes(kChoices[2].pszArgs));
    const QString strStatus = frame->StatusBar()->GetPaneText(0);
    EXPECT_TRUE(strStatus.contains(QStringLiteral("C 源文件"))) << strStatus.toStdString();
    EXPECT_TRUE(strStatus.contains(QString::fromStdString(out.string()))) << strStatus.toStdString();
    EXPECT_TRUE(strStatus.contains(SizesText(doc.GetLastReport().sizes))) << strStatus.toStdString();
    EXPECT_TRUE(strStatus.contains(QString::number(doc.GetLastReport().sizes.Total()))) << strStatus.toStdString();
}

// The file name follows the format: its extension, and a stem from the C
// name or else the face and cell; a name of one's own keeps its stem.
TEST_F(ExportDialogTest, SuggestedFileNameFollowsTheFormat)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    dialog.SetFolder(QString::fromStdString(dir.String()));
    auto* pFile = Find<QLineEdit>(dialog, "exportFile");
    const QString strFolder = QString::fromStdString(dir.String()) + u'/';
    const struct {
        const char* pszFormat;
        const char* pszName;
        const char* pszFile;
    } cases[] = {
        {"c", "", "_16x16.c"},          {"u8g2", "my_font", "my_font.c"}, {"gfx", "my_font", "my_font.h"},
        {"lvgl-bin", "", "_16x16.bin"}, {"zell", "", "_16x16.txt"},       {"library", "", "_16x16.bin"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), c.pszFormat));
        Find<QLineEdit>(dialog, "exportName")->setText(QString::fromLatin1(c.pszName));
        const QString strPath = pFile->text();
        EXPECT_TRUE(strPath.startsWith(strFolder)) << strPath.toStdString();
        EXPECT_TRUE(strPath.endsWith(QLatin1String(c.pszFile))) << c.pszFormat << ": " << strPath.toStdString();
        if (*c.pszName == '\0') {
            EXPECT_GT(strPath.size(), strFolder.size() + qsizetype(std::strlen(c.pszFile))) << "the face names it";
        }
    }
    pFile->setText(strFolder + QStringLiteral("mine.bin"));
    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), "gfx"));
    EXPECT_EQ(pFile->text(), strFolder + QStringLiteral("mine.h"));
    pFile->setText(strFolder + QStringLiteral("other.dat"));
    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), "c"));
    EXPECT_EQ(pFile->text(), strFolder + QStringLiteral("other.dat"));
}

// A smooth font is grey unless told otherwise: choosing it starts the
// depth at 8 bits, which the next format keeps.
TEST_F(ExportDialogTest, ChoosingTheSmoothFontStartsAtEightBits)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    auto* pFormat = Find<QComboBox>(dialog, "exportFormat");
    ASSERT_TRUE(ChooseFormat(*pFormat, "lvgl"));
    EXPECT_EQ(dialog.Options().nBpp, 1);
    ASSERT_TRUE(ChooseFormat(*pFormat, "vlw"));
    EXPECT_EQ(dialog.Options().nBpp, 8);
    ASSERT_TRUE(ChooseFormat(*pFormat, "lvgl"));
    EXPECT_EQ(dialog.Options().nBpp, 8);
}

// A font for a display library stores its bitmaps its own way: the
// controller, scan order and polarity are disabled for it, with the reason
// as the tip (a MicroPython module takes the scan order); every other
// format takes them.
TEST_F(ExportDialogTest, OptionsAFormatIgnoresAreDisabledWithTheReason)
{
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    const struct {
        const char* pszFormat;
        bool bTakesOrder;
        bool bTakesScan;
    } cases[] = {{"zell", true, true},   {"c", true, true},     {"bin", true, true},         {"library", true, true},
                 {"u8g2", false, false}, {"gfx", false, false}, {"lvgl", false, false},      {"lvgl-bin", false, false},
                 {"vlw", false, false},  {"bdf", false, false}, {"micropython", false, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), c.pszFormat));
        for (const char* pszControl : {"exportTarget", "exportScanOrder", "exportInvert"}) {
            const auto* pControl = Find<QWidget>(dialog, pszControl);
            const bool bTaken = std::string_view(pszControl) == "exportScanOrder" ? c.bTakesScan : c.bTakesOrder;
            EXPECT_EQ(pControl->isEnabled(), bTaken) << c.pszFormat << " " << pszControl;
            EXPECT_EQ(pControl->toolTip().contains(QStringLiteral("不用此项")), !bTaken)
                << c.pszFormat << " " << pszControl;
        }
        // Only a format that keeps each glyph's own box can cut it to the cell.
        EXPECT_EQ(Find<QCheckBox>(dialog, "exportGlyphCell")->isEnabled(), !c.bTakesOrder) << c.pszFormat;
    }
}

// Export starts from the form's scan order and polarity, under the form's
// names, and what Export writes with becomes the form's, so Output then
// writes the same order.
TEST_F(ExportDialogTest, ExportAndTheFormShareTheScanOrderAndPolarity)
{
    Find<QRadioButton>(*frame->Form(), "scanOrder2")->click();
    Find<QCheckBox>(*frame->Form(), "invert")->click();
    CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
    auto* pOrder = Find<QComboBox>(dialog, "exportScanOrder");
    EXPECT_EQ(pOrder->currentIndex(), 2);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "exportInvert")->isChecked());
    for (int i = 0; i < 4; ++i) {
        const QString strName = QStringLiteral("scanOrder") + QString::number(i);
        EXPECT_EQ(pOrder->itemText(i), Find<QRadioButton>(*frame->Form(), strName.toLatin1().constData())->text());
    }

    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(dialog, "exportFormat"), "bin"));
    pOrder->setCurrentIndex(1);
    Find<QCheckBox>(dialog, "exportInvert")->setChecked(false);
    Find<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString((dir / "font.bin").string()));
    frame->ExportWith(dialog);
    EXPECT_TRUE(Find<QRadioButton>(*frame->Form(), "scanOrder1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*frame->Form(), "invert")->isChecked());
    EXPECT_EQ(ToInt(frame->Form()->FormSettings().scanOrder), 1);

    // An order the form has no button for checks none, and stays.
    CExportDialog next(doc, frame->Form()->FormSettings(), frame.get());
    ASSERT_TRUE(ChooseFormat(*Find<QComboBox>(next, "exportFormat"), "bin"));
    Find<QComboBox>(next, "exportScanOrder")->setCurrentIndex(5);
    Find<QLineEdit>(next, "exportFile")->setText(QString::fromStdString((dir / "font5.bin").string()));
    frame->ExportWith(next);
    EXPECT_EQ(ToInt(frame->Form()->FormSettings().scanOrder), 5);
    for (int i = 0; i < 4; ++i) {
        const QString strName = QStringLiteral("scanOrder") + QString::number(i);
        EXPECT_FALSE(Find<QRadioButton>(*frame->Form(), strName.toLatin1().constData())->isChecked()) << i;
    }
    frame->OnGlyphOutput();
    EXPECT_EQ(doc.GetOutput(), CliBytes("--scan 5"));
}

// The preview sizes itself to the glyphs: small ones in whole pixels a
// dot, giant ones drawn smaller, so the dialog stays within the screen;
// either way a lit glyph shows its ink.
TEST(ExportPreviewTest, GlyphsOfAnySizeTakeAtMostTheirSide)
{
    const struct {
        Cell cell;
        QSize glyph;  // the pixels one glyph takes
    } cases[] = {{{16, 16}, {48, 48}}, {{12, 24}, {24, 48}}, {{400, 400}, {48, 48}}, {{200, 100}, {48, 24}}};
    for (const auto& c : cases) {
        CExportPreview preview;
        const std::size_t nDots = static_cast<std::size_t>(c.cell.nWidth * c.cell.nHeight);
        preview.SetGlyphs(c.cell, std::vector<std::vector<std::uint8_t>>(8, std::vector<std::uint8_t>(nDots, 1)));
        const QSize hint = preview.sizeHint();
        EXPECT_EQ(hint, QSize(6 + 8 * (c.glyph.width() + 6), c.glyph.height() + 12))
            << c.cell.nWidth << "x" << c.cell.nHeight;
        preview.resize(hint);
        const QImage image = preview.grab().toImage();
        EXPECT_LT(qGray(image.pixel(6 + c.glyph.width() / 2, 6 + c.glyph.height() / 2)), 100)
            << c.cell.nWidth << "x" << c.cell.nHeight;
    }
}
