// An export run into memory, the sizes planned before a run and the packed
// preview, each against the file the document writes.
#include "document/ExportRun.h"
#include "document/FontOfSettings.h"
#include "document/ZellDoc.h"
#include "document/formats/FormatTable.h"
#include "platform/Cp936.h"
#include "tests/support/FixtureSettings.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four Chinese characters and two ASCII letters, so a format that leaves ASCII out has something
// to report.
constexpr const char* kText = "永一口二AB";

// Fields not set here keep their defaults. The planned-size test sets toolchain and layout on the
// result afterwards.
ExportOptions OptionsOf(const char* pszFormat, bool bAscii = false)
{
    ExportOptions options;
    options.format = FindFormat(pszFormat);
    options.bAscii = bAscii;
    return options;
}

class ExportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir / "src.txt", Utf8ToCp936(kText));
        // A fatal check in SetUp keeps the test body from running, so no test works on a document
        // that failed to open its text.
        ASSERT_TRUE(doc.OnFileOpen((dir / "src.txt").string()).Ok());
    }

    // What the document's Export writes to a file.
    std::string ExportFile(const GlyphSettings& settings, const ExportOptions& options)
    {
        // Every export goes to this one path and replaces the last, so the bytes have to be read
        // back before the next call.
        const std::string path = (dir / "out").string();
        const Outcome outcome = doc.Export(settings, options, path);
        // A fatal assertion needs a function returning void, so a failed export is only recorded
        // here and the caller goes on with whatever the path holds.
        EXPECT_TRUE(outcome.Ok()) << options.format->name << ": " << outcome.strReason;
        return Slurp(path);
    }

    // Declared before the document, so the directory object is built first and destroyed last, and
    // outlives the document using its files.
    TestDir dir{"zell-export-run"};
    CZellDoc doc;
};

// Every format, plain and with the set fitted and its ASCII: the bytes a
// run puts in memory are the file's, and so is what it reports.
TEST_F(ExportRunTest, MemoryHoldsTheBytesOfTheFile)
{
    // The same characters as in the fixture's file, handed over directly: the run takes its text
    // from here and not from the document.
    const ExportSource source = ExportSource::OfText(Utf8ToCp936(kText), {});
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (pFormat->bPictureOnly)
            continue;
        for (const bool bFitAscii : {false, true}) {
            GlyphSettings settings = FixtureSettings();
            settings.bFit = bFitAscii;
            ExportOptions options;
            options.format = pFormat;
            // ASCII is asked for only where the format takes that option, although the case name
            // says --ascii for every fitted pass.
            options.bAscii = bFitAscii && pFormat->Takes(FormatOption::Ascii);
            const std::string file = ExportFile(settings, options);
            // A reference into the document's report, good for the comparisons below because
            // nothing else in this pass exports through the document.
            const ExportReport& written = doc.GetLastReport();

            // The font and the run must both come from the same bounded settings, or the glyphs
            // would be drawn at one size and laid out for another.
            const GlyphSettings bounded = Bounded(settings);
            CFont font;
            MakeFont(font, LogicalFontOf(bounded), {});
            ExportRun run(source, bounded, options, font, {});
            std::string memory;
            const ExportReport report = run.Write(ExportSink::Memory(memory));
            const std::string name = std::string(pFormat->name) + (bFitAscii ? " --fit --ascii" : "");
            ASSERT_TRUE(report.outcome.Ok()) << name << ": " << report.outcome.strReason;
            EXPECT_FALSE(memory.empty()) << name;
            EXPECT_EQ(memory, file) << name;
            EXPECT_EQ(report.sizes.nFileBytes, file.size()) << name;
            EXPECT_EQ(report.sizes.nGlyphs, written.sizes.nGlyphs) << name;
            EXPECT_EQ(report.gaps.vecNoGlyph, written.gaps.vecNoGlyph) << name;
            EXPECT_EQ(report.gaps.vecAsciiLeftOut, written.gaps.vecAsciiLeftOut) << name;
            EXPECT_EQ(report.gaps.fit.nSize, written.gaps.fit.nSize) << name;
        }
    }
}

// The fixed-cell formats tell their sizes before a run: what the run then
// writes, of a text and of a picture.
TEST_F(ExportRunTest, PlannedSizesAreTheSizesWritten)
{
    struct Case {
        const char* pszFormat;
        bool bAscii;
        Toolchain toolchain;
        LibraryLayout layout;
        bool bPicture;  // the format takes a picture too
    };
    const Case kCases[] = {
        {"zell", false, Toolchain::Generic, LibraryLayout::Gb2312, true},
        {"zell", true, Toolchain::Generic, LibraryLayout::Gb2312, true},
        {"bin", false, Toolchain::Generic, LibraryLayout::Gb2312, true},
        {"c", false, Toolchain::Generic, LibraryLayout::Gb2312, true},
        {"c", true, Toolchain::Avr, LibraryLayout::Gb2312, true},
        {"c", true, Toolchain::C51, LibraryLayout::Gb2312, true},
        {"library", false, Toolchain::Generic, LibraryLayout::Gb2312, false},
        {"library", true, Toolchain::Generic, LibraryLayout::Gbk, false},
    };
    // Plans first and exports second, so the plan cannot lean on what the export found. A fatal
    // failure leaves only this lambda, and the remaining cases still run.
    const auto check = [this](const Case& c, const std::string& strSource) {
        ExportOptions options = OptionsOf(c.pszFormat, c.bAscii);
        options.toolchain = c.toolchain;
        options.layout = c.layout;
        const DataSizes plan = doc.PlanSizes(FixtureSettings(), options);
        const std::string file = ExportFile(FixtureSettings(), options);
        const DataSizes& written = doc.GetLastReport().sizes;
        const std::string name = strSource + " " + c.pszFormat + (c.bAscii ? " --ascii" : "");
        ASSERT_TRUE(plan.bCounted) << name;
        // Without this, a plan and a report that both said zero would count as agreeing.
        EXPECT_GT(plan.nGlyphBytes, 0u) << name;
        EXPECT_EQ(plan.nGlyphs, written.nGlyphs) << name;
        EXPECT_EQ(plan.nGlyphBytes, written.nGlyphBytes) << name;
        EXPECT_EQ(plan.nIndexBytes, written.nIndexBytes) << name;
        EXPECT_EQ(written.nFileBytes, file.size()) << name;
    };
    for (const Case& c : kCases)
        check(c, "text");
    // Opening the picture replaces the text as the document's source, so the text cases have to be
    // finished by now. The ASCII cases are skipped for it along with the library, which takes no
    // picture.
    ASSERT_TRUE(doc.OnFileOpen(ZELL_SOURCE_DIR "/examples/sample.bmp").Ok());
    for (const Case& c : kCases)
        if (c.bPicture && !c.bAscii)
            check(c, "bitmap");
}

// The Export dialog's preview packs the first glyphs as the glyph bytes
// alone hold them, in every scan order and polarity.
TEST_F(ExportRunTest, PackedPreviewIsTheStartOfTheGlyphBytes)
{
    for (int nOrder = 0; nOrder < kPackedScanOrderCount; ++nOrder) {
        for (const bool bInvert : {false, true}) {
            const GlyphSettings settings = FixtureSettings(static_cast<ScanOrder>(nOrder), bInvert);
            const std::string bin = ExportFile(settings, OptionsOf("bin"));
            const std::string name = "scan " + std::to_string(nOrder) + (bInvert ? " inverted" : "");
            // The division has to be exact for the quotient to be one glyph's size. At 20 bytes a
            // glyph, for instance, the two glyphs asked for are the first 40 bytes of the file.
            ASSERT_EQ(bin.size() % doc.GetCharCount(), 0u) << name;
            const std::size_t nGlyphBytes = bin.size() / doc.GetCharCount();
            const PackedGlyphs two = doc.PackFirstGlyphs(settings, 2);
            EXPECT_EQ(two.cell, settings.cell) << name;
            EXPECT_EQ(two.strBytes, bin.substr(0, 2 * nGlyphBytes)) << name;
            // A count beyond the end is cut to what the text holds: asking for 99 gives the whole
            // file, without padding or failure.
            EXPECT_EQ(doc.PackFirstGlyphs(settings, 99).strBytes, bin) << name << ": more asked than the text holds";
        }
    }
    ASSERT_TRUE(doc.OnFileOpen(ZELL_SOURCE_DIR "/examples/sample.bmp").Ok());
    const GlyphSettings settings = FixtureSettings(ScanOrder::ColumnsHighTop, true);
    // A picture is a single glyph in its own size, so asking for two gives all of it, and the cell
    // reported is the bitmap's and not the one in the settings.
    const PackedGlyphs picture = doc.PackFirstGlyphs(settings, 2);
    EXPECT_EQ(picture.cell, doc.GetBitmapSize());
    EXPECT_EQ(picture.strBytes, ExportFile(settings, OptionsOf("bin")));
}

}  // namespace
