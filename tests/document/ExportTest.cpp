// Every output format through the document, read back by the decoder.
#include "document/DisplayTarget.h"
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "tests/support/FixtureSettings.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives every test a fresh document with four Chinese characters open. Tests that need other text
// or a picture open it over this one.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir / "src.txt", Utf8ToCp936("永一口二"));
        ASSERT_TRUE(doc.OnFileOpen((dir / "src.txt").string()).Ok());
    }

    std::string Export(const GlyphSettings& settings, const ExportOptions& options)
    {
        // One path serves every export, each replacing the last, so a test that compares two
        // exports keeps the returned strings. A failed export is recorded but does not stop the
        // test, as this function returns a value.
        const std::string path = (dir / "out").string();
        const Outcome outcome = doc.Export(settings, options, path);
        EXPECT_TRUE(outcome.Ok()) << outcome.strReason;
        return Slurp(path);
    }

    TestDir dir{"zell-export"};
    CZellDoc doc;
};

// One way of writing a file. The name becomes part of the test's name, so it carries a suffix
// where one format appears with several toolchains.
struct FormatCase {
    std::string name;
    const FormatDescription* format;
    Toolchain toolchain;
};

// Every fixed-cell format of the table, those indexed by GBK code; those
// that take a toolchain with each of the storage kinds that change the
// source's text. A format indexed by code point stores each glyph's own box
// and is read back by its own tests.
std::vector<FormatCase> Formats()
{
    std::vector<FormatCase> formats;
    for (const FormatDescription* pFormat : OutputFormats()) {
        // Formats of proportional glyphs read back boxes, in code point
        // order: their own tests check them.
        if (pFormat->bProportional || pFormat->bPictureOnly)
            continue;
        formats.push_back({std::string(pFormat->name), pFormat, Toolchain::Generic});
        if (pFormat->Takes(FormatOption::Toolchain)) {
            formats.push_back({std::string(pFormat->name) + "Avr", pFormat, Toolchain::Avr});
            formats.push_back({std::string(pFormat->name) + "Keil", pFormat, Toolchain::C51});
        }
    }
    return formats;
}

// One parameter of the round-trip suites: a format with its toolchain, a scan order as a number,
// and the polarity. The order stays an int so that it can be counted through and put into the test
// name.
struct RoundTrip {
    FormatCase format;
    int nOrder;
    bool bInvert;
};

std::vector<RoundTrip> RoundTrips()
{
    std::vector<RoundTrip> cases;
    // Scan orders and polarity shape the fixed-cell formats found by GBK code.
    for (const FormatCase& format : Formats()) {
        // Formats that are not found by GBK code are passed over here. Each one kept gives two
        // cases per scan order, one for each polarity.
        if (format.format->index != GlyphIndex::Gbk)
            continue;
        for (int n = 0; n < kPackedScanOrderCount; ++n) {
            cases.push_back({format, n, false});
            cases.push_back({format, n, true});
        }
    }
    return cases;
}

// The parameter comes in through WithParamInterface because ExportTest already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class RoundTripCases : public ExportTest, public testing::WithParamInterface<RoundTrip> {};

// Only the file tells the decoder its cell, order and polarity, except for
// the formats without a header.
TEST_P(RoundTripCases, DecodingGivesBackTheRenderedMatrices)
{
    const RoundTrip& c = GetParam();
    const GlyphSettings settings = FixtureSettings(static_cast<ScanOrder>(c.nOrder), c.bInvert);
    ExportOptions options;
    options.format = c.format.format;
    options.toolchain = c.format.toolchain;
    const std::string bytes = Export(settings, options);

    DecodeHints hints;
    // A format without a recogniser cannot be told from its bytes, so the hints must supply all
    // that the export was given. For the others the hints stay empty, which proves that the file
    // describes itself.
    const bool bPlain = !options.format->recognises;
    if (bPlain) {
        hints = {options.format, settings.cell, settings.scanOrder, settings.bInvert, LibraryLayout::Gb2312};
    }
    const DecodedFile file = DecodeGlyphFile(bytes, hints);
    ASSERT_TRUE(file.Ok()) << file.strError;
    EXPECT_EQ(file.cell, settings.cell);
    // 二 is blank at this strike: a library lists only the slots with ink.
    std::vector<std::string> expected;
    // Ascending GBK code, not the order of the text: B6FE, BFDA, D2BB, D3C0. The decoded glyphs
    // are compared by position, so this order matters.
    for (const char* ch : {"二", "口", "一", "永"}) {
        const Bytes dots = doc.RenderGlyph(Utf8ToCp936(ch), settings).dots;
        if (options.format != FindFormat("library") || std::count(dots.begin(), dots.end(), 1) > 0)
            expected.push_back(Utf8ToCp936(ch));
    }
    // Fatal, because the loop below indexes the decoded glyphs by the expected count.
    ASSERT_EQ(file.glyphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& ch = expected[i];
        EXPECT_EQ(file.glyphs[i].dots, doc.RenderGlyph(ch, settings).dots) << i;
        // The bin format holds dots and no codes, so its glyphs are matched by position alone.
        // Elsewhere the code is the two bytes with the high one first: D2 and BB give 0xD2BB. The
        // casts keep bytes above 0x7F from turning negative.
        if (options.format != FindFormat("bin")) {
            EXPECT_EQ(file.glyphs[i].strChars, ch);
            EXPECT_EQ(file.glyphs[i].nCode,
                      (static_cast<unsigned char>(ch[0]) << 8) | static_cast<unsigned char>(ch[1]));
        }
    }
}

// The generator builds the name from the parameter, and names must be unique within the suite and
// free of punctuation. A format named c with order 3 and inverted data gives cScan3Inverted.
INSTANTIATE_TEST_SUITE_P(Export, RoundTripCases, testing::ValuesIn(RoundTrips()), [](const auto& instance) {
    return std::string(instance.param.format.name) + "Scan" + std::to_string(instance.param.nOrder) +
           (instance.param.bInvert ? "Inverted" : "");
});

std::vector<RoundTrip> AsciiRoundTrips()
{
    std::vector<RoundTrip> cases;
    for (const RoundTrip& c : RoundTrips()) {
        // The default format is left out because the test takes its reference from an export with
        // the format unset, and would otherwise compare that file with itself.
        if (c.format.format->Takes(FormatOption::Ascii) && c.format.format != &DefaultFormat())
            cases.push_back(c);
    }
    return cases;
}

// Shares the fixture and the parameter type, but has its own instantiation with fewer cases. The
// base suite's test is not run again for it.
class AsciiCases : public RoundTripCases {};

// With ASCII, the C source and the font library give back, each under its
// own character, the half-width glyphs the glyph data file holds; the
// library holds every printable one, in a block after its last slot.
TEST_P(AsciiCases, DecodingGivesBackTheGlyphDataFilesHalfWidthGlyphs)
{
    const RoundTrip& c = GetParam();
    WriteFile(dir / "ascii.txt", Utf8ToCp936("永 A?z"));
    ASSERT_TRUE(doc.OnFileOpen((dir / "ascii.txt").string()).Ok());
    const GlyphSettings settings = FixtureSettings(static_cast<ScanOrder>(c.nOrder), c.bInvert);
    ExportOptions options;
    options.bAscii = true;
    // Has to come before the format is set below: with only ASCII switched on, this export is the
    // glyph data file the others are measured against.
    const DecodedFile reference = DecodeGlyphFile(Export(settings, options), {});
    ASSERT_TRUE(reference.Ok()) << reference.strError;
    options.format = c.format.format;
    options.toolchain = c.format.toolchain;
    const std::string bytes = Export(settings, options);
    const bool bLibrary = options.format == FindFormat("library");
    DecodeHints hints;
    if (bLibrary)
        hints = {options.format, settings.cell, settings.scanOrder, settings.bInvert, LibraryLayout::Gb2312};
    const DecodedFile file = DecodeGlyphFile(bytes, hints);
    ASSERT_TRUE(file.Ok()) << file.strError;

    // The pointers lead into file.glyphs, which is not changed after this, so they stay good to
    // the end of the test.
    std::map<std::string, const DecodedGlyph*> halves;
    for (const DecodedGlyph& glyph : file.glyphs) {
        if (glyph.bHalfWidth)
            halves[glyph.strChars] = &glyph;
    }
    for (const DecodedGlyph& want : reference.glyphs) {
        // A library has a place for every character, and a blank one there cannot be told from one
        // never drawn. The decoder lists only those with ink, so the space is not expected back
        // from it.
        if (!want.bHalfWidth || (bLibrary && std::count(want.dots.begin(), want.dots.end(), 1) == 0))
            continue;
        ASSERT_TRUE(halves.contains(want.strChars)) << want.strChars;
        // Half of the nine-dot cell, rounded up to five, at the full height of ten.
        EXPECT_EQ(halves[want.strChars]->cell, (Cell{5, 10})) << want.strChars;
        EXPECT_EQ(halves[want.strChars]->dots, want.dots) << want.strChars;
    }
    // B is not in the text, so it can only come from a format that writes the whole printable
    // range.
    EXPECT_EQ(halves.contains("B"), bLibrary) << "only the library holds ASCII the text lacks";
    if (bLibrary && c.nOrder == 0) {
        // 8178 slots of 9 x 10 rows, 20 bytes each, then 95 of 5 x 10.
        ASSERT_EQ(bytes.size(), 8178u * 20 + 95 * 10);
        // Finds a character's bytes by arithmetic alone, as firmware would. The slots take 8178 x
        // 20 = 163560 bytes, and 'A' is 0x41 - 0x20 = 33 places on, so it starts at byte 163890.
        const auto slot = [&](char ch) {
            return bytes.substr(8178u * 20 + static_cast<std::size_t>(ch - 0x20) * 10, 10);
        };
        // Right after the last slot, 'A' sits at 33 x 10 bytes into the block
        // as the glyph data file packs it.
        const DecodedGlyph* pA = nullptr;
        for (const DecodedGlyph& glyph : reference.glyphs)
            pA = glyph.strChars == "A" ? &glyph : pA;
        ASSERT_NE(pA, nullptr);
        // Five dots fit in one byte, so ten rows make the ten bytes of a place. The order is fixed
        // because this branch runs for scan order 0 only.
        const Bytes packed = PackGlyph(pA->dots, {5, 10}, ScanOrder::RowsHighLeft, c.bInvert);
        EXPECT_EQ(slot('A'), std::string(packed.begin(), packed.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Export, AsciiCases, testing::ValuesIn(AsciiRoundTrips()), [](const auto& instance) {
    return std::string(instance.param.format.name) + "Scan" + std::to_string(instance.param.nOrder) +
           (instance.param.bInvert ? "Inverted" : "");
});

// A format found by GBK code that does not write the text's ASCII names it;
// one found by code point holds it anyway.
TEST_F(ExportTest, AsciiLeftOutIsNamedUnlessWritten)
{
    WriteFile(dir / "ascii.txt", Utf8ToCp936("永 A?z"));
    ASSERT_TRUE(doc.OnFileOpen((dir / "ascii.txt").string()).Ok());
    // Sorted by character code and not as typed: the text has A before the question mark, but 0x3F
    // comes before 0x41.
    const std::vector<std::string> all = {" ", "?", "A", "z"};
    const struct {
        const char* pszFormat;
        bool bAscii;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"zell", false, all},    {"zell", true, {}},    {"c", false, all},  {"c", true, {}},
        {"library", false, all}, {"library", true, {}}, {"bin", true, all}, {"u8g2", false, {}},
    };
    for (const auto& c : cases) {
        ExportOptions options;
        options.format = FindFormat(c.pszFormat);
        options.bAscii = c.bAscii;
        // The returned bytes are dropped. Only the report that the export leaves in the document
        // is looked at, and the next export replaces it.
        Export(FixtureSettings(ScanOrder::RowsHighLeft, false), options);
        EXPECT_EQ(doc.GetLastReport().gaps.vecAsciiLeftOut, c.leftOut) << c.pszFormat << (c.bAscii ? " --ascii" : "");
    }
}

TEST_F(ExportTest, ZellFormatIsWhatOutputWritesAndLeavesTheOutputAlone)
{
    const GlyphSettings settings = FixtureSettings(ScanOrder::ColumnsHighTop, false);
    // Set before Generate, which writes its result to this file. The comparisons below read it
    // back.
    doc.SetWorkingFile((dir / "temp.txt").string());
    ASSERT_TRUE(doc.Generate(settings).Ok());
    const std::string output = doc.GetOutput();
    const unsigned serial = doc.GetOutputSerial();

    EXPECT_EQ(Export(settings, {}), Slurp(dir / "temp.txt"));
    // Differs from the generated output in format, order and polarity, so if an export touched the
    // output, its serial or the working file, the checks below would show it.
    ExportOptions bin;
    bin.format = FindFormat("bin");
    Export(FixtureSettings(ScanOrder::RowsHighLeft, true), bin);
    EXPECT_EQ(doc.GetOutput(), output);
    EXPECT_EQ(doc.GetOutputSerial(), serial);
    EXPECT_EQ(Slurp(dir / "temp.txt"), output);
}

TEST_F(ExportTest, HeaderNamesTheNewOrdersAndInvertedDataOnly)
{
    const auto header = [&](ScanOrder order, bool bInvert) {
        return Cp936ToUtf8(Export(FixtureSettings(order, bInvert), {}));
    };
    // The search text runs on to the start of the font line, so it also proves that nothing stands
    // between the two: data that is not inverted gets no polarity line.
    EXPECT_NE(header(ScanOrder::WholeColumnsHighBottom, false).find("\r\n//逐列取模 高位在下\r\n//字体:"),
              std::string::npos);
    EXPECT_NE(header(ScanOrder::WholeColumnsHighTop, true).find("\r\n//逐列取模 高位在上\r\n//阳码 亮点为0\r\n//字体:"),
              std::string::npos);
    EXPECT_EQ(header(ScanOrder::RowsHighLeft, false).find("阳码"), std::string::npos);
}

TEST_F(ExportTest, InvertedBinFlipsInkButNotFillBits)
{
    ExportOptions bin;
    bin.format = FindFormat("bin");
    const std::string plain = Export(FixtureSettings(ScanOrder::RowsHighLeft, false), bin);
    const std::string inverted = Export(FixtureSettings(ScanOrder::RowsHighLeft, true), bin);
    // Nine dots a row need two bytes, and ten rows make 20 bytes for each of the four glyphs.
    ASSERT_EQ(plain.size(), 4u * 20);
    ASSERT_EQ(inverted.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Odd bytes hold dot 8 of a row in bit 7; bits 6-0 are fill.
        const unsigned mask = i % 2 ? 0x80 : 0xFF;
        // An even byte holds eight dots and flips whole, so 0x00 becomes 0xFF. An odd one holds a
        // single dot, so 0x00 becomes 0x80. The mask also drops the high bits that ~ sets once the
        // byte is widened to int.
        EXPECT_EQ(static_cast<unsigned char>(inverted[i]), (~static_cast<unsigned char>(plain[i])) & mask) << i;
    }
}

TEST_F(ExportTest, LibraryPutsEachGlyphAtItsSlotAndNamesWhatFallsOutside)
{
    WriteFile(dir / "wide.txt", Utf8ToCp936("一乗"));  // D2BB in GB2312, 815C only in GBK
    ASSERT_TRUE(doc.OnFileOpen((dir / "wide.txt").string()).Ok());
    const GlyphSettings settings = FixtureSettings(ScanOrder::RowsHighLeft, true);
    ExportOptions options;
    options.format = FindFormat("library");
    ExportOptions bin;
    bin.format = FindFormat("bin");
    const std::string glyphs = Export(settings, bin);
    ASSERT_EQ(glyphs.size(), 40u);

    const std::string gb2312 = Export(settings, options);
    ASSERT_EQ(gb2312.size(), 8178u * 20);
    EXPECT_EQ(doc.GetLastReport().leftOut, (std::vector<std::uint16_t>{0x815C}));
    // GB2312 slots run in rows of 94, both code bytes counting from A1. For D2BB that is 49 x 94 +
    // 26 = slot 4632, which starts at byte 92640.
    const std::size_t nYi = (0xD2 - 0xA1) * 94 + (0xBB - 0xA1);
    EXPECT_EQ(gb2312.substr(nYi * 20, 20), glyphs.substr(0, 20));
    // An inverted blank is all ones but for the fill bits.
    EXPECT_EQ(gb2312.substr(0, 2), std::string("\xFF\x80", 2));

    // GBK has 126 lead bytes from 81 to FE and 190 trail bytes from 40 to FE without 7F, which
    // makes the 23940 slots.
    options.layout = LibraryLayout::Gbk;
    const std::string gbk = Export(settings, options);
    ASSERT_EQ(gbk.size(), 23940u * 20);
    EXPECT_TRUE(doc.GetLastReport().leftOut.empty());
    EXPECT_EQ(gbk.substr(0x1C * 20, 20), glyphs.substr(0, 20));  // 815C: slot 5C - 40
    // Trail bytes above 7F count from 41 and not 40, because 7F has no slot. D2BB is therefore 81
    // x 190 + 122 = slot 15512.
    EXPECT_EQ(gbk.substr(((0xD2 - 0x81) * 190 + 0xBB - 0x41) * 20, 20), glyphs.substr(20, 20));
}

TEST_F(ExportTest, CSourceCarriesTheHeaderAndFindsEachGlyphByCode)
{
    const GlyphSettings settings = FixtureSettings(ScanOrder::WholeColumnsHighTop, true);
    ExportOptions options;
    options.format = FindFormat("c");
    // The name is used as it stands for the lookup function and in capitals for the macros. Whole
    // columns of ten dots take two bytes, so nine columns make the 18 bytes expected below.
    options.strName = "song6";
    const std::string src = Export(settings, options);
    for (const char* part :
         {"/* 逐列取模 高位在上 */\n/* 阳码 亮点为0 */\n/* 字体:Zell Test 大小6*6点阵 取模大小9*10点阵 */\n",
          "#define SONG6_BYTES 18\n#define SONG6_COUNT 4\n", "    /* 一 D2BB */\n"})
        EXPECT_NE(src.find(part), std::string::npos) << part << "\n" << src;
    // The text checks above have already counted by now. Only the part that compiles and runs the
    // source is skipped on a machine without gcc.
    if (std::system("command -v gcc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no host C compiler";

    // A firmware-like caller compares each lookup with the bytes alone.
    ExportOptions bin;
    bin.format = FindFormat("bin");
    const std::string bytes = Export(settings, bin);
    // Includes the exported source itself, ahead of anything else, so that source has to bring its
    // own uint8_t and compile without help from its user.
    std::string host = "#include \"font.c\"\n#include <string.h>\nint main(void)\n{\n";
    // In ascending order, as the bin export stores its glyphs, so glyph i starts at byte i x 18 of
    // that file.
    const unsigned codes[] = {0xB6FE, 0xBFDA, 0xD2BB, 0xD3C0};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        host += "    {\n        static const uint8_t expected[] = {";
        for (std::size_t b = 0; b < 18; ++b)
            host += std::to_string(static_cast<unsigned char>(bytes[i * 18 + b])) + ",";
        host += "};\n        const uint8_t *p = song6_find(" + std::to_string(codes[i]) +
                ");\n        if (!p || memcmp(p, expected, sizeof expected) != 0)\n            return 1;\n    }\n";
    }
    // B0A1 is not in the text, so its lookup must give null. The exit code tells the failures
    // apart: 1 for a missing or wrong glyph, 2 for one found that should not be.
    host += "    return song6_find(0xB0A1) ? 2 : 0;\n}\n";
    WriteFile(dir / "font.c", src);
    WriteFile(dir / "host.c", host);
    // With -Werror a mere warning in the exported source fails the build, and && then keeps the
    // program from running, so the zero expected below covers both steps.
    const std::string cmd = "cd '" + dir.String() +
                            "' && gcc -std=c99 -Wall -Wextra -pedantic -Werror host.c -o host && ./host";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << host;
}

TEST_F(ExportTest, CSourceDefaultNameFollowsTheCell)
{
    ExportOptions options;
    options.format = FindFormat("c");
    // No name is set, so it is made from the cell: nine by ten dots give zell_9x10.
    EXPECT_NE(Export(FixtureSettings(ScanOrder::RowsHighLeft, false), options).find("zell_9x10_find("),
              std::string::npos);
}

TEST(DisplayTargets, EachPresetsItsControllersOrder)
{
    const std::pair<const char*, ScanOrder> kExpected[] = {
        {"ssd1306", ScanOrder::ColumnsHighBottom}, {"sh1106", ScanOrder::ColumnsHighBottom},
        {"st7565", ScanOrder::ColumnsHighBottom},  {"ks0108", ScanOrder::ColumnsHighBottom},
        {"pcd8544", ScanOrder::ColumnsHighBottom}, {"ssd1306-vertical", ScanOrder::WholeColumnsHighBottom},
        {"st7920", ScanOrder::RowsHighLeft},       {"t6963c", ScanOrder::RowsHighLeft},
        {"xbm", ScanOrder::RowsHighRight},         {"gfx", ScanOrder::RowsHighLeft},
    };
    // Holds the table to the list above, so a preset added without its expected order fails here.
    EXPECT_EQ(DisplayTargets().size(), std::size(kExpected));
    for (const auto& [name, order] : kExpected) {
        const DisplayTarget* pTarget = FindDisplayTarget(name);
        ASSERT_NE(pTarget, nullptr) << name;
        EXPECT_EQ(pTarget->scanOrder, order) << name;
        EXPECT_FALSE(pTarget->bInvert) << name;
        EXPECT_FALSE(pTarget->strMeaning.empty()) << name;
        // The window's label names the same controller.
        const std::string_view id = name;
        // Cuts the name at its first hyphen, so ssd1306-vertical is looked for as SSD1306. Without
        // a hyphen, find gives npos and the whole name is kept.
        std::string model(id.substr(0, id.find('-')));
        // The parameter is unsigned char because toupper is undefined for negative values other
        // than EOF.
        std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_TRUE(pTarget->strLabel.starts_with(model)) << name << ": " << pTarget->strLabel;
    }
    EXPECT_EQ(FindDisplayTarget("ssd1309"), nullptr);
}

TEST(DecodeGlyphFile, RefusesWhatItCannotRead)
{
    EXPECT_FALSE(DecodeGlyphFile("hello", {}).Ok());
    // An 8 x 8 glyph takes eight bytes, so the nine given below leave one over.
    DecodeHints bin{FindFormat("bin"), {8, 8}, ScanOrder::RowsHighLeft, false, LibraryLayout::Gb2312};
    EXPECT_FALSE(DecodeGlyphFile(std::string(9, '\0'), bin).Ok()) << "not a whole number of glyphs";
    bin.format = FindFormat("library");
    // 800 bytes are exactly 100 glyphs, so the length passes as whole glyphs and is refused only
    // because a library needs all of its slots.
    EXPECT_FALSE(DecodeGlyphFile(std::string(8 * 100, '\0'), bin).Ok()) << "not a whole library";
    // The rest of the file is well formed, so the width alone is at fault. It is the largest
    // 32-bit int, and adding anything to it, as when rounding up to whole bytes, would overflow.
    const std::string hugeCell = "\r\n//" + Utf8ToCp936("取模大小2147483647*1点阵") +
                                 "\r\nhz0[]=\r\n{\r\n0x01\r\n};\r\n";
    EXPECT_FALSE(DecodeGlyphFile(hugeCell, {}).Ok()) << "a cell as wide as an int goes";
}

}  // namespace

TEST_F(ExportTest, ABitmapIsOneGlyphOfItsOwnSizeAndNoLibrary)
{
    ASSERT_TRUE(doc.OnFileOpen(ZELL_SOURCE_DIR "/examples/sample.bmp").Ok());
    const Cell size = doc.GetBitmapSize();
    // Copied into a vector so that it compares directly with the decoder's dots.
    const Bytes matrix(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end());
    const GlyphSettings settings = FixtureSettings(ScanOrder::WholeColumnsHighTop, true);
    for (const char* name : {"zell", "c", "bin"}) {
        ExportOptions options;
        options.format = FindFormat(name);
        // Takes the bitmap's size and not the cell in the settings, which a picture does not use.
        // The bin format depends on these hints, having no header to say the same.
        const DecodeHints hints{options.format, size, settings.scanOrder, true, LibraryLayout::Gb2312};
        const DecodedFile file = DecodeGlyphFile(Export(settings, options), hints);
        ASSERT_TRUE(file.Ok()) << file.strError;
        EXPECT_EQ(file.cell, size);
        ASSERT_EQ(file.glyphs.size(), 1u);
        EXPECT_EQ(file.glyphs[0].dots, matrix);
        // A picture stands for no character, so its glyph must come back without a code even from
        // formats that otherwise store one.
        EXPECT_FALSE(file.glyphs[0].bCoded);
    }
    ExportOptions library;
    library.format = FindFormat("library");
    // A path of its own, as the exports above left a file at the shared one and the check that
    // nothing was written would fail on it.
    const std::string path = (dir / "library.bin").string();
    const Outcome outcome = doc.Export(settings, library, path);
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_NE(outcome.strReason.find("bitmap"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A keyword or reserved name would write C that does not compile: every
// format that takes a name refuses it, and the LVGL fallback's, before
// writing anything.
TEST_F(ExportTest, EveryFormatTakingANameRefusesKeywordsAndReservedNames)
{
    const GlyphSettings settings = FixtureSettings(ScanOrder::RowsHighLeft, false);
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (!pFormat->Takes(FormatOption::Name) || pFormat->bPictureOnly)
            continue;
        for (const char* name : {"int", "class", "__font", "_Font"}) {
            SCOPED_TRACE(std::string(pFormat->name) + " " + name);
            ExportOptions options;
            options.format = pFormat;
            options.strName = name;
            const std::string path = (dir / "named").string();
            const Outcome outcome = doc.Export(settings, options, path);
            EXPECT_FALSE(outcome.Ok());
            // The reason has to quote the name itself, so that the user can see which one was
            // refused.
            EXPECT_NE(outcome.strReason.find(std::string("'") + name + "'"), std::string::npos) << outcome.strReason;
            EXPECT_FALSE(std::filesystem::exists(path));
            // Only the name changes before the second export, so its success shows that the name
            // alone caused the refusal.
            options.strName = "font_ok";
            EXPECT_TRUE(doc.Export(settings, options, path).Ok()) << "a plain name is written";
            // The next pass uses the same path and checks that no file is there, so the one just
            // written must go.
            std::filesystem::remove(path);
        }
    }
    // The font's own name stays unset, so the refusal can only come from the fallback's.
    ExportOptions lvgl;
    lvgl.format = FindFormat("lvgl");
    lvgl.formatValues["lv-fallback"] = "float";
    EXPECT_NE(doc.Export(settings, lvgl, (dir / "lv").string()).strReason.find("keyword"), std::string::npos);
}
