/*
 * Drives a CZellDoc through opening a source, generating glyph data into a working file, and
 * saving or exporting it, checking the returned Outcome, the bytes on disk and what the getters
 * report. The fixture gives its tests a folder, a document whose working file lies in that folder,
 * and one attached view that writes its name to a log; an entry there means the views were told.
 * Opening a source adds an entry too, so tests that count updates clear the log after their setup.
 * A common pattern is to reach a good state, provoke a refusal, then show that the good state
 * survived. The working-folder test builds its own documents instead, because there the document
 * must choose the place itself.
 */
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "platform/FontFace.h"
#include "platform/LogicalFont.h"
#include "tests/support/BmpFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records each update it receives.
struct RecordingView : IDocView {
    RecordingView(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Ignores the sender. Leaving out the view that sent an update is the document's task, so a
    // skipped view shows up as a missing name.
    void OnUpdate(IDocView*) override { m_log.push_back(m_name); }
    // A reference, so several views can write to one log and the order between them can be
    // checked; the log must outlive the view.
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Begin, SetText and End share one log so that their order is visible, while steps are only
// counted and do not break up the sequence of texts.
struct RecordingProgress : IGenerationProgress {
    void Begin(const std::string& text, int nMax) override
    {
        log.push_back("begin " + text + " " + std::to_string(nMax));
    }
    void SetText(const std::string& text) override { log.push_back(text); }
    void StepIt() override { ++nSteps; }
    void End() override { log.push_back("end"); }
    std::vector<std::string> log;
    int nSteps = 0;
};

class ZellDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        doc.AddView(&view);
    }

    // Writes the text as CP936, the encoding the document's character list is compared in, and
    // returns the path to open. Using a name again overwrites the earlier file.
    std::string Text(const std::string& name, const std::string& utf8)
    {
        const fs::path p = dir / name;
        WriteFile(p, Utf8ToCp936(utf8));
        return p.string();
    }
    // Built from the source tree's path, so it does not depend on the directory the tests run in.
    std::string SampleBitmap() const { return std::string(ZELL_SOURCE_DIR) + "/examples/sample.bmp"; }

    TestDir dir{"zell-doc"};
    CZellDoc doc;
    // Must stay above view, whose initializer binds a reference to it.
    std::vector<std::string> log;
    RecordingView view{log, "view"};
};

}  // namespace

TEST_F(ZellDocTest, StartsWithReferenceCharacterAndNoSource)
{
    EXPECT_EQ(doc.GetCurChar(), Utf8ToCp936("永"));
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::None);
    EXPECT_EQ(doc.GetCharCount(), 0);
    EXPECT_TRUE(doc.GetCharList().empty());
    EXPECT_TRUE(doc.GetBitmapMatrix().empty());
    EXPECT_TRUE(doc.GetOutput().empty());
}

TEST_F(ZellDocTest, OpenIgnoresNamesThatAreNeitherTxtNorBmp)
{
    // The extension counts only at the end of the name and in lower case: "a.BMP" and "a.Txt"
    // differ in case, "txt" has no dot, and "a.bmp.gz" ends in something else. The content is the
    // same readable text throughout, so the name alone decides.
    for (const char* name : {"a.BMP", "a.Txt", "a.c", "a.h", "txt", "a.bmp.gz"}) {
        const std::string path = Text(name, "你好");
        const Outcome outcome = doc.OnFileOpen(path);
        EXPECT_EQ(outcome.kind, Outcome::Ignored) << name;
    }
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::None);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZellDocTest, OpenTextBuildsTheListAndUpdatesViews)
{
    // The 'A', the line break and the second 你 are dropped, which leaves three characters. They
    // come back in ascending CP936 order, not in reading order: 啊 is B0A1, 好 is BAC3, 你 is C4E3.
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你A好\r\n你啊")).Ok());
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text);
    ASSERT_EQ(doc.GetCharCount(), 3);
    // The list is a run of bytes, two for each of these characters, so it holds six bytes where
    // GetCharCount gives 3.
    EXPECT_EQ(std::string(doc.GetCharList().begin(), doc.GetCharList().end()), Utf8ToCp936("啊好你"));
    EXPECT_EQ(log, std::vector<std::string>{"view"});
}

TEST_F(ZellDocTest, TextThatCannotBeOpenedIsUnreadableAndKeepsTheSource)
{
    // Text first, then a picture: the count of 2 checked at the end shows that the character list
    // outlives both the switch to a bitmap and the failed open.
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    ASSERT_EQ(doc.GetSourceKind(), SourceKind::Bitmap);
    log.clear();

    const std::string missing = (dir / "missing.txt").string();
    const Outcome outcome = doc.OnFileOpen(missing);
    EXPECT_EQ(outcome.kind, Outcome::Unreadable);
    EXPECT_EQ(outcome.strPath, missing);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Bitmap) << "the source stays as it was";
    EXPECT_EQ(doc.GetCharCount(), 2);
    EXPECT_TRUE(log.empty()) << "views are not updated";
}

TEST_F(ZellDocTest, RefusedBitmapKeepsTheHeldPicture)
{
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    const Cell size = doc.GetBitmapSize();
    // A copy, so that the later comparison is against the old dots and not against whatever the
    // document holds by then.
    const std::vector<std::uint8_t> matrix(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end());
    ASSERT_EQ(matrix.size(), static_cast<std::size_t>(size.nWidth * size.nHeight));
    log.clear();

    const fs::path bad = dir / "bad.bmp";
    // A BMP must begin with "BM" in capitals. At 62 bytes the file is longer than the 54 bytes of
    // the usual two headers, so it is not simply too short to hold them.
    WriteFile(bad, "bm" + std::string(60, '\0'));
    EXPECT_EQ(doc.OnFileOpen(bad.string()).kind, Outcome::Unsupported);
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Bitmap);
    EXPECT_EQ(doc.GetBitmapSize(), size);
    EXPECT_EQ(std::vector<std::uint8_t>(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()), matrix);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZellDocTest, UpdatesVisitViewsInAttachOrderSkippingTheSender)
{
    RecordingView tree(log, "tree");
    RecordingView form(log, "form");
    doc.AddView(&tree);
    doc.AddView(&form);
    // No sender, so all three are told; the next call comes from tree, which leaves view and form.
    // That makes the five entries expected below.
    doc.UpdateAllViews(nullptr);
    doc.UpdateAllViews(&tree);
    EXPECT_EQ(log, (std::vector<std::string>{"view", "tree", "form", "view", "form"}));
}

TEST_F(ZellDocTest, GenerateAppliesTheSettingsRunsOnceAndUpdatesViewsOnce)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "啊好你")).Ok());
    RecordingProgress progress;
    doc.SetProgress(&progress);
    // Removes the entry made by opening the text, so the single "view" expected below belongs to
    // the run.
    log.clear();
    GlyphSettings settings;
    settings.cell = {12, 20};
    settings.align = Align::BottomRight;
    settings.scanOrder = ScanOrder::ColumnsHighBottom;

    const Outcome outcome = doc.Generate(settings);

    EXPECT_TRUE(outcome.Ok()) << outcome.strReason;
    EXPECT_EQ(outcome.strPath, doc.GetWorkingFile());
    EXPECT_EQ(log, std::vector<std::string>{"view"});
    // One text comes before each of the three characters, with the share already done cut to a
    // whole number: 0/3, 1/3 and 2/3 give 0, 33 and 66. The run ends without a text for 100.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"begin Progress 3", "完成0% ", "完成33% ", "完成66% ", "end"}));
    EXPECT_EQ(progress.nSteps, 3);
    EXPECT_EQ(doc.GetSettings(), settings);
    const std::string written = Slurp(doc.GetWorkingFile());
    EXPECT_NE(written.find(Utf8ToCp936("取模大小12*20点阵")), std::string::npos);
    EXPECT_NE(written.find(Utf8ToCp936("//对齐方式:右下")), std::string::npos);
    EXPECT_NE(written.find(Utf8ToCp936("//纵向取模 高位在下")), std::string::npos);
    // The output held in memory and the working file must be the same bytes, since Save As copies
    // the file while the views show the output.
    EXPECT_EQ(doc.GetOutput(), written);
}

TEST_F(ZellDocTest, NothingToEncodeIsRefusedAndWritesNoFile)
{
    // No source yet: neither Output nor Export writes an empty file.
    WriteFile(doc.GetWorkingFile(), "left from before");
    // The planted content shows that a refused run neither empties nor replaces a working file
    // that is already there.
    const Outcome none = doc.Generate(GlyphSettings{});
    EXPECT_EQ(none.kind, Outcome::NothingToSave);
    EXPECT_FALSE(none.strReason.empty());
    EXPECT_EQ(Slurp(doc.GetWorkingFile()), "left from before");
    EXPECT_EQ(doc.Export(GlyphSettings{}, {}, (dir / "out.h").string()).kind, Outcome::NothingToSave);
    EXPECT_FALSE(fs::exists(dir / "out.h"));

    // A deeper picture becomes dots by its luma; a broken one is refused
    // with its reason and the held source stays.
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    const std::vector<std::uint8_t> held(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end());
    BmpFile deep;
    deep.nBitCount = 24;
    deep.nWidth = 2;
    deep.nHeight = 1;
    deep.palette.clear();
    // 14 bytes of file header and 40 of info header; with no palette the pixels follow directly.
    deep.nOffBits = 54;
    // Two pixels of three bytes make 6, and BMP rows are padded to a multiple of four, hence the
    // two zeros that bring the row to 8.
    deep.bits = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};  // black, white
    BmpFile cut = deep;
    // Three rows would need 24 bytes and only 8 are there, so the picture is refused with a reason
    // that speaks of its last row.
    cut.nHeight = 3;
    const Outcome refused = doc.OnFileOpen(WriteBmp(cut, "cut24"));
    EXPECT_EQ(refused.kind, Outcome::Unsupported);
    EXPECT_NE(refused.strReason.find("last row"), std::string::npos) << refused.strReason;
    EXPECT_TRUE(std::equal(held.begin(), held.end(), doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()));
    ASSERT_TRUE(doc.OnFileOpen(WriteBmp(deep, "deep24")).Ok());
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Bitmap);
    EXPECT_TRUE(doc.HasGlyphBitmap());
    EXPECT_EQ(std::vector<std::uint8_t>(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()),
              (std::vector<std::uint8_t>{1, 0}));
    // A new conversion remakes the held picture's dots at once; a 1-bit
    // bitmap keeps its palette-index rule only without one.
    PictureConversion noInk;
    // With a threshold of 0 nothing is dark enough to be ink, so even the black pixel, 1 under the
    // default conversion, becomes 0.
    noInk.nThreshold = 0;
    doc.SetPictureConversion(noInk);
    EXPECT_EQ(std::vector<std::uint8_t>(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()),
              (std::vector<std::uint8_t>{0, 0}));
    // The conversion belongs to the document and not to one picture: it still applies to a bitmap
    // opened afterwards, here a 1-bit one, which comes out blank.
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    EXPECT_TRUE(std::all_of(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end(), [](auto d) { return d == 0; }));
    // The default conversion brings back the very dots held at first without opening the picture
    // again, so the document keeps enough of the picture to remake them.
    doc.SetPictureConversion({});
    EXPECT_TRUE(std::equal(held.begin(), held.end(), doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()));
    PictureConversion smaller;
    smaller.nResizeWidth = 3;
    smaller.nResizeHeight = 2;
    doc.SetPictureConversion(smaller);
    EXPECT_EQ(doc.GetBitmapSize(), (Cell{3, 2}));
}

TEST_F(ZellDocTest, InkLightPaletteIsToldAndStillIndexZeroIsInk)
{
    BmpFile light = OneBitPicture(8, {"#.......", "........"});
    // Palette entries take four bytes: blue, green, red and one reserved. Index 0 is white here
    // and index 1 black, the reverse of dark ink on light paper.
    light.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};  // index 0 white
    ASSERT_TRUE(doc.OnFileOpen(WriteBmp(light, "light")).Ok());
    EXPECT_TRUE(doc.IsBitmapInkLight());
    EXPECT_EQ(doc.GetBitmapMatrix()[0], 1) << "index 0 stays ink";
    EXPECT_EQ(doc.GetBitmapMatrix()[1], 0);

    // The flag follows the picture now held, so opening one with a dark ink colour clears it.
    ASSERT_TRUE(doc.OnFileOpen(WriteBmp(OneBitPicture(8, {"#......."}), "dark")).Ok());
    EXPECT_FALSE(doc.IsBitmapInkLight());
}

TEST_F(ZellDocTest, OutputIsCurrentUntilTheSourceOrASettingChanges)
{
    EXPECT_FALSE(doc.IsOutputCurrent()) << "nothing made yet";
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    GlyphSettings settings;
    ASSERT_TRUE(doc.Generate(settings).Ok());
    EXPECT_TRUE(doc.IsOutputCurrent());

    settings.cell = {12, 12};
    doc.ApplyGlyphSettings(settings);
    EXPECT_FALSE(doc.IsOutputCurrent());
    // Being current is decided by comparing settings, not by noting that one was touched: going to
    // a 12 x 12 cell and back to the defaults makes the same output current again.
    doc.ApplyGlyphSettings(GlyphSettings{});
    EXPECT_TRUE(doc.IsOutputCurrent()) << "back to the settings it was made with";

    // Same name and same content, yet the output counts as out of date, because opening a source
    // is enough in itself.
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    EXPECT_FALSE(doc.IsOutputCurrent()) << "a source opened again may have changed";
    doc.OpenCharSet(CharSet::Gb2312);
    EXPECT_FALSE(doc.IsOutputCurrent());
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    EXPECT_TRUE(doc.IsOutputCurrent());
}

TEST_F(ZellDocTest, UnwritableWorkingFileIsReported)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    // The parent folder does not exist, so the file cannot be created. No earlier run succeeded,
    // which is why the output is expected to be empty.
    doc.SetWorkingFile((dir / "no-such-dir" / "temp.txt").string());
    const Outcome outcome = doc.Generate(GlyphSettings{});
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_EQ(outcome.strPath, doc.GetWorkingFile());
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_TRUE(doc.GetOutput().empty());
}

TEST_F(ZellDocTest, WorkingFileCutOffByAFailedWriteIsReportedAndNotSaved)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    Outcome outcome;
    {
        // The inner block ends the limit together with its guard, so the checks and the Save As
        // below run without it.
        const FileSizeLimit limit(100);  // less than the header alone
        outcome = doc.Generate(GlyphSettings{});
    }
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_TRUE(doc.GetOutput().empty());
    EXPECT_FALSE(fs::exists(doc.GetWorkingFile())) << "no cut-off file is left to save";
    // No earlier run left a complete file to fall back on, so there is nothing to save and the
    // target is not created. After a good first run the outcome differs; see
    // FailedRunKeepsTheLastCompleteFileAndSaveAsSavesIt.
    EXPECT_EQ(doc.OnFileSaveAs((dir / "out.h").string()).kind, Outcome::NothingToSave);
    EXPECT_FALSE(fs::exists(dir / "out.h"));
}

// A face that opened but measures no height, as a broken font file may.
struct FlatFace : FontFace {
    // A width with no height: the object exists, so a null check alone would accept it, and only
    // the measured extent tells that it cannot be used.
    TextExtent MeasureText(std::string_view) override { return {8, 0}; }
    DrawReport DrawText(std::string_view, int, int, const GlyphCell&) override { return {}; }
    MatchedFace Matched() const override { return {}; }
};

TEST_F(ZellDocTest, TextWithoutAUsableFontFailsNamingTheFaceAndKeepsTheLastOutput)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    // A good run with the normal face source comes first, so there are a file and an output that
    // the failing runs could damage.
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    const std::string bytes = Slurp(doc.GetWorkingFile());
    ASSERT_EQ(doc.GetOutput(), bytes);
    // The two ways a face can fail: none is returned at all, or one is returned that measures a
    // height of 0. Both must end in the same outcome.
    const FaceSource brokenFaces[] = {
        [](const LogicalFont&) { return std::shared_ptr<FontFace>(); },
        [](const LogicalFont&) -> std::shared_ptr<FontFace> { return std::make_shared<FlatFace>(); },
    };
    for (const FaceSource& source : brokenFaces) {
        doc.SetFaceSource(source);
        log.clear();
        const Outcome outcome = doc.Generate(GlyphSettings{});
        EXPECT_EQ(outcome.kind, Outcome::NoUsableFont);
        // The face name is searched for as UTF-8, the encoding of the reason, although settings
        // carry face names in CP936.
        EXPECT_NE(outcome.strReason.find("宋体"), std::string::npos) << outcome.strReason;
        EXPECT_EQ(Slurp(doc.GetWorkingFile()), bytes);
        EXPECT_EQ(doc.GetOutput(), bytes);
        EXPECT_TRUE(log.empty()) << "nothing changed for the views";
        // Drawing a single glyph reports the same failure through a flag in its result, as it
        // returns no Outcome.
        EXPECT_FALSE(doc.RenderGlyph(Utf8ToCp936("你"), GlyphSettings{}).bUsableFont);
    }
}

TEST_F(ZellDocTest, FaceNameIsCutToWhatAFontHoldsAndSizesAreBounded)
{
    const std::string song = Utf8ToCp936("宋");
    // Names are cut to 31 bytes, never inside a two-byte CP936 character. 30 letters and 宋 make 32
    // bytes, and a cut at 31 would halve 宋, so 30 remain; 29 letters, 宋 and "b" also make 32, but
    // there the cut falls after 宋 and loses only the "b".
    const struct {
        std::string strGiven;
        std::string strKept;
    } cases[] = {
        {Utf8ToCp936("宋体"), Utf8ToCp936("宋体")},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(40, 'a'), std::string(31, 'a')},
        {std::string(30, 'a') + song, std::string(30, 'a')},  // no half character
        {std::string(29, 'a') + song + "b", std::string(29, 'a') + song},
    };
    for (const auto& c : cases) {
        GlyphSettings settings;
        settings.strFaceName = c.strGiven;
        doc.ApplyGlyphSettings(settings);
        EXPECT_EQ(doc.GetSettings().strFaceName, c.strKept) << c.strGiven;
    }
    GlyphSettings settings;
    settings.nSize = 0;
    // The sides are bounded separately: -3 rises to 1 while the other falls to kMaxCellSide.
    settings.cell = {-3, kMaxCellSide + 1};
    doc.ApplyGlyphSettings(settings);
    EXPECT_EQ(doc.GetSettings().nSize, 1);
    EXPECT_EQ(doc.GetSettings().cell, (Cell{1, kMaxCellSide}));
}

TEST_F(ZellDocTest, ABitmapSourceTakesOnlyAlignmentScanOrderAndPolarity)
{
    GlyphSettings before;
    before.nSize = 24;
    before.cell = {24, 24};
    // Applied before a bitmap is open, so size and cell are still accepted and give later values
    // to compare with.
    doc.ApplyGlyphSettings(before);
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    GlyphSettings changed;
    changed.nSize = 12;
    changed.cell = {5, 5};
    changed.align = Align::TopRight;
    changed.scanOrder = ScanOrder::RowsHighRight;
    changed.bInvert = true;

    doc.ApplyGlyphSettings(changed);

    // Size 24 and the 24 x 24 cell must survive, and the 12 and 5 x 5 asked for are dropped; the
    // other three fields are taken over.
    GlyphSettings expected = before;
    expected.align = Align::TopRight;
    expected.scanOrder = ScanOrder::RowsHighRight;
    expected.bInvert = true;
    EXPECT_EQ(doc.GetSettings(), expected);
}

TEST_F(ZellDocTest, RenderGlyphDrawsWithTheSettingsAndBoundsTheCell)
{
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.cell = {8, 7};
    const RenderedGlyph glyph = doc.RenderGlyph(Utf8ToCp936("一"), settings);
    ASSERT_TRUE(glyph.bUsableFont);
    EXPECT_EQ(glyph.strFaceFamily, "Zell Test");
    EXPECT_EQ(glyph.cxRef, 6);
    EXPECT_EQ(glyph.cyRef, 6);
    EXPECT_EQ(glyph.cell, (Cell{8, 7}));
    // Row 2 holds the stroke: three dots from column 1.
    std::vector<std::uint8_t> expected(8 * 7, 0);
    // Dots are stored row by row, eight to a row, so these are indexes 17 to 19.
    for (int x = 1; x <= 3; ++x)
        expected[2 * 8 + x] = 1;
    EXPECT_EQ(glyph.dots, expected);
    EXPECT_TRUE(doc.GetSettings() == GlyphSettings{}) << "rendering applies nothing";

    // The cell is bounded here as in ApplyGlyphSettings, though the settings go straight to the
    // drawing call and are not stored.
    settings.cell = {0, 900};
    EXPECT_EQ(doc.RenderGlyph(Utf8ToCp936("一"), settings).cell, (Cell{1, kMaxCellSide}));
}

TEST_F(ZellDocTest, SaveAsCopiesTheWorkingFileEveryTimeAndReplacesATarget)
{
    const std::string target = (dir / "out.h").string();
    EXPECT_EQ(doc.OnFileSaveAs(target).kind, Outcome::NothingToSave) << "nothing generated yet";
    EXPECT_FALSE(fs::exists(target));

    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    const std::string bytes = Slurp(doc.GetWorkingFile());
    WriteFile(target, "an older file the user chose to replace");

    EXPECT_TRUE(doc.OnFileSaveAs(target).Ok());
    EXPECT_EQ(Slurp(target), bytes);
    EXPECT_EQ(Slurp(doc.GetWorkingFile()), bytes) << "the working file stays";
    EXPECT_EQ(doc.GetOutput(), bytes) << "the output view keeps its text";

    // A second save from the same run works because the working file is copied, not moved away.
    EXPECT_TRUE(doc.OnFileSaveAs((dir / "again.h").string()).Ok());
    EXPECT_EQ(Slurp(dir / "again.h"), bytes);
    EXPECT_EQ(Slurp(target), bytes);
}

// Save As and Export write only a regular file, through a link as -o does,
// and never a file the document reads: the source, under any name.
TEST_F(ZellDocTest, SaveAsAndExportRefuseWhatIsNoFileOfTheirOwn)
{
    const std::string source = Text("a.txt", "你好");
    ASSERT_TRUE(doc.OnFileOpen(source).Ok());
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    const std::string bytes = Slurp(doc.GetWorkingFile());
    // A second name for the same inode: comparing paths would not reveal it as the source, only
    // comparing the files' identity does.
    fs::create_hard_link(source, dir / "hard.txt");
    fs::create_directory(dir / "folder");
    // Opening a FIFO for writing blocks until a reader comes, so the type has to be checked before
    // any open or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.h").c_str(), 0600), 0);
    // The link's target is relative to the folder and does not exist yet; the first save through
    // the link creates it.
    fs::create_symlink("real.h", dir / "link.h");
    const struct {
        const char* pszName;
        Outcome::Kind kind;
        fs::file_type type;  // of the name afterwards
    } kCases[] = {
        {"a.txt", Outcome::IsAnInput, fs::file_type::regular},
        {"hard.txt", Outcome::IsAnInput, fs::file_type::regular},
        {"folder", Outcome::NotAFile, fs::file_type::directory},
        {"pipe.h", Outcome::NotAFile, fs::file_type::fifo},
        {"link.h", Outcome::Done, fs::file_type::symlink},
    };
    for (const auto& c : kCases) {
        const std::string target = (dir / c.pszName).string();
        const Outcome saved = doc.OnFileSaveAs(target);
        // Export goes to the same target after Save As, so for link.h the content compared at the
        // end is Export's, and it must equal the working file.
        const Outcome exported = doc.Export(GlyphSettings{}, {}, target);
        for (const Outcome& outcome : {saved, exported}) {
            EXPECT_EQ(outcome.kind, c.kind) << c.pszName << ": " << outcome.strReason;
            EXPECT_EQ(outcome.strPath, target);
        }
        // symlink_status does not follow links, so this shows that link.h is still a link and was
        // not replaced by a regular file.
        EXPECT_EQ(fs::symlink_status(target).type(), c.type) << c.pszName;
    }
    EXPECT_EQ(Slurp(source), Utf8ToCp936("你好"));
    EXPECT_EQ(Slurp(dir / "real.h"), bytes) << "written through the link";
}

TEST_F(ZellDocTest, SaveAsAcrossFileSystemsReplacesTheTargetAndNothingBeside)
{
    // Usually a memory file system on Linux. The test needs the working file and the target on
    // different devices, where a rename between them is impossible; without that it is skipped.
    const fs::path other = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(dir.Path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
        ::access(other.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << other;
    // This folder is shared by all processes, so the process id keeps test runs at the same time
    // apart.
    const fs::path work = other / ("zell-doc-" + std::to_string(::getpid()) + "-temp.txt");
    doc.SetWorkingFile(work.string());
    // Save As takes whatever the working file holds, so planted content serves and no run is
    // needed.
    WriteFile(work, "glyphs");
    const fs::path target = dir / "out.h";
    WriteFile(target, "older");
    // Names a temporary copy beside the target might take. They hold content of their own, which
    // must be neither overwritten nor removed.
    for (const char* suffix : {".zell-tmp", ".tmp", "~"})
        WriteFile(target.string() + suffix, "the user's");

    EXPECT_TRUE(doc.OnFileSaveAs(target.string()).Ok());
    EXPECT_EQ(Slurp(target), "glyphs");
    EXPECT_EQ(Slurp(work), "glyphs");
    for (const char* suffix : {".zell-tmp", ".tmp", "~"})
        EXPECT_EQ(Slurp(target.string() + suffix), "the user's") << suffix;
    // The target and its three neighbours; the working file lies on the other file system, so a
    // fifth entry would be a leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
    // It lies outside the test's folder and so has to be removed separately.
    fs::remove(work);
}

TEST_F(ZellDocTest, SaveAsIntoAMissingFolderKeepsTheWorkingFile)
{
    WriteFile(doc.GetWorkingFile(), "glyphs");
    const std::string target = (dir / "missing" / "out.h").string();
    const Outcome outcome = doc.OnFileSaveAs(target);
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_EQ(outcome.strPath, target);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_EQ(Slurp(doc.GetWorkingFile()), "glyphs");
}

TEST_F(ZellDocTest, FailedRunKeepsTheLastCompleteFileAndSaveAsSavesIt)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    const std::string first = Slurp(doc.GetWorkingFile());
    ASSERT_FALSE(first.empty());

    ASSERT_TRUE(doc.OnFileOpen(Text("b.txt", "永和九年岁在癸丑")).Ok());
    Outcome outcome;
    {
        // The limit leaves room for one byte more than the first output. Eight characters need
        // more than two did, so the run fails while writing, after it has begun.
        const FileSizeLimit limit(first.size() + 1);
        outcome = doc.Generate(GlyphSettings{});
    }
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_NE(outcome.strReason.find("上一次输出的字模数据仍然保留"), std::string::npos) << outcome.strReason;
    EXPECT_EQ(doc.GetOutput(), first);
    EXPECT_EQ(Slurp(doc.GetWorkingFile()), first);
    // a.txt, b.txt and the working file; a partly written file left by the failed run would make
    // it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "nothing left beside";

    const fs::path saved = dir / "saved.h";
    EXPECT_TRUE(doc.OnFileSaveAs(saved.string()).Ok());
    EXPECT_EQ(Slurp(saved), first);
}

TEST_F(ZellDocTest, FifoOrFolderSourceIsRefusedUnopened)
{
    // Opening a FIFO to read waits for a writer and there is none, so the test would hang if the
    // document opened it before looking at its type.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.txt");
    for (const char* pszName : {"pipe.txt", "pipe.bmp", "folder.txt"}) {
        const std::string path = (dir / pszName).string();
        const Outcome outcome = doc.OnFileOpen(path);
        EXPECT_EQ(outcome.kind, Outcome::NotAFile) << pszName;
        EXPECT_EQ(outcome.strPath, path);
        EXPECT_FALSE(outcome.strReason.empty());
        EXPECT_EQ(doc.GetSourceKind(), SourceKind::None) << pszName;
    }
}

// The window's document: no working file named by the caller.
TEST(ZellDocWorkingFolderTest, OutputLeavesTheCurrentDirectoryAloneAndGoesWithTheDocument)
{
    TestDir dir("zell-doc-folder");
    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    WriteFile(dir / "temp.txt", "the user's own");
    WriteFile(dir / "a.txt", Utf8ToCp936("你好"));
    // The runtime folder is preferred; when its variable is unset, or names a folder that does not
    // exist, the cache folder is used instead.
    const struct {
        const char* pszRuntime;  // null: unset
        const char* pszCache;
        const char* pszFolder;  // where the working folders go
    } cases[] = {
        {"run", "cache", "run/zell"},
        {nullptr, "cache", "cache/zell"},
        {"no-such-folder", "cache", "cache/zell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFolder);
        fs::create_directories(dir / "run");
        if (c.pszRuntime)
            ::setenv("XDG_RUNTIME_DIR", (dir / c.pszRuntime).c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_CACHE_HOME", (dir / c.pszCache).c_str(), 1);
        // Declared outside the inner block, because the path is still needed after the document is
        // gone.
        std::string working;
        {
            CZellDoc doc;
            ASSERT_TRUE(doc.OnFileOpen("a.txt").Ok());
            ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
            working = doc.GetWorkingFile();
            // The file sits in a folder of its own below zell, so two steps up from the file lead
            // to the shared folder.
            EXPECT_EQ(fs::path(working).parent_path().parent_path(), dir / c.pszFolder);
            EXPECT_EQ(Slurp(working), doc.GetOutput());
            EXPECT_FALSE(doc.GetOutput().empty());
            EXPECT_TRUE(doc.OnFileSaveAs((dir / "saved.h").string()).Ok());
            EXPECT_EQ(Slurp(dir / "saved.h"), doc.GetOutput());
            // Saving must not use up the working folder: the same document can run again
            // afterwards.
            ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
        }
        // Leaving the block destroyed the document, and its folder must go with it, including what
        // the second run wrote.
        EXPECT_FALSE(fs::exists(fs::path(working).parent_path())) << "the folder goes with the document";
        EXPECT_EQ(Slurp(dir / "temp.txt"), "the user's own");
    }
    // Leaves the test's folder before dir is destroyed at the end of the function.
    fs::current_path(old);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CACHE_HOME");
}

// A run records the name asked for when no face of that name drew, so the
// window can say which face stood in; a name drawn by its own face, or a
// font file, records none.
TEST_F(ZellDocTest, RunNamesTheFaceAskedForWhenAnotherDrew)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "永")).Ok());
    const struct {
        const char* pFace;
        const char* pAsked;
    } kCases[] = {{"Zell Latin", "Zell Latin"}, {"No Such Face", "No Such Face"}, {"Zell Pair", ""}, {"宋体", ""}};
    for (const auto& c : kCases) {
        GlyphSettings settings;
        settings.strFaceName = Utf8ToCp936(c.pFace);
        ASSERT_TRUE(doc.Generate(settings).Ok()) << c.pFace;
        EXPECT_EQ(doc.GetLastReport().gaps.strFaceAsked, c.pAsked) << c.pFace;
        // An empty expected name means that no substitution was recorded, and then there is no
        // pair of names to compare.
        if (*c.pAsked) {
            EXPECT_NE(doc.GetLastReport().gaps.strFaceFamily, c.pAsked);
        }
    }
    GlyphSettings file;
    // The same name is recorded as asked for in the table above; naming a font file as well is
    // what leaves the record empty.
    file.strFaceName = "Zell Latin";
    file.strFontFile = std::string(ZELL_SOURCE_DIR) + "/tests/fixtures/fonts/zelltest-outline.ttf";
    ASSERT_TRUE(doc.Generate(file).Ok());
    EXPECT_EQ(doc.GetLastReport().gaps.strFaceAsked, "");
}
