// The smooth font, the MicroPython module and the BDF font read back by
// their own readers (what --decode and --preview show): every glyph's dots
// where Zell drew them from the pen, its advance as the library moves on;
// and what each format refuses, with why.
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "document/formats/FormatTable.h"
#include "tests/support/GlyphRecorder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Dots by their column right of the pen and row above the baseline.
using Ink = std::map<std::pair<int, int>, unsigned>;

struct Drawn {
    Ink ink;
    int advance = 0;
};

// Turns cell coordinates into pen coordinates, so that drawings in different cells can be
// compared: with penX 2 and baseline 12, the dot at x 1, y 7 becomes column -1, row 5. Blank dots
// are left out, which makes the size of the cell around the ink irrelevant.
Drawn DrawnOf(const RecordedGlyph& glyph)
{
    Drawn drawn{{}, glyph.advance};
    for (int y = 0; y < glyph.cell.nHeight; ++y)
        for (int x = 0; x < glyph.cell.nWidth; ++x)
            if (const unsigned level = glyph.At(x, y))
                drawn.ink[{x - glyph.penX, glyph.baseline - y}] = level;
    return drawn;
}

struct Case {
    const char* name;
    const char* format;
    int bpp;  // drawn at; a format without grey reads back 1 for ink
    ScanOrder scan = ScanOrder::RowsHighLeft;
    const char* array = nullptr;  // --vlw-array
    bool bCell = false;
};

const Case kCases[] = {
    {"Vlw", "vlw", 8},
    {"VlwOneBit", "vlw", 1},
    {"VlwFourBitArray", "vlw", 4, ScanOrder::RowsHighLeft, "zell_font"},
    {"VlwInCell", "vlw", 8, ScanOrder::RowsHighLeft, nullptr, true},
    {"Bdf", "bdf", 1},
    {"BdfInCell", "bdf", 1, ScanOrder::RowsHighLeft, nullptr, true},
    {"MicroPythonRows", "micropython", 1},
    {"MicroPythonRowsReversed", "micropython", 1, ScanOrder::RowsHighRight},
    {"MicroPythonColumns", "micropython", 1, ScanOrder::WholeColumnsHighBottom},
    {"MicroPythonColumnsReversed", "micropython", 1, ScanOrder::WholeColumnsHighTop},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of a failing
// case; without it the struct would show as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// A sung face and punctuation whose ink starts left of the pen or passes
// the advance.
constexpr const char* kPhrase = "永和九年，岁在癸丑。Temp 25°C！gj(f)";

GlyphSettings Settings(ScanOrder scan)
{
    GlyphSettings settings;
    settings.strFaceName = "AR PL SungtiL GB";
    settings.nSize = 16;
    settings.cell = {16, 16};
    settings.scanOrder = scan;
    return settings;
}

class FontFormatsReadBack : public testing::TestWithParam<Case> {};

TEST_P(FontFormatsReadBack, GlyphsComeBackAsDrawnFromThePen)
{
    const Case& c = GetParam();
    TestDir dir("zell-font-formats");
    WriteFile(dir / "text.txt", kPhrase);
    CZellDoc doc;
    doc.SetTextEncoding(TextEncoding::Utf8);
    ASSERT_TRUE(doc.OnFileOpen((dir / "text.txt").string()).Ok());
    const GlyphSettings settings = Settings(c.scan);
    ExportOptions options;
    options.nBpp = c.bpp;
    options.bGlyphCell = c.bCell;
    std::vector<RecordedGlyph> recorded;
    // The expected dots come from a recording run with the same text, settings, depth and cell
    // choice as the export below. Both nBpp and bGlyphCell must be set before it, or the two runs
    // could draw differently.
    ASSERT_TRUE(RecordGlyphs(doc, settings, options, (dir / "recorded").string(), recorded));
    std::map<char32_t, Drawn> drawn;
    for (const RecordedGlyph& glyph : recorded)
        drawn.emplace(glyph.codePoint, DrawnOf(glyph));
    options.format = FindFormat(c.format);
    if (c.array)
        options.formatValues["vlw-array"] = c.array;
    const Outcome outcome = doc.Export(settings, options, (dir / "font").string());
    ASSERT_TRUE(outcome.Ok()) << outcome.strReason;

    const DecodedFile file = DecodeGlyphFile(Slurp(dir / "font"), {});
    ASSERT_TRUE(file.Ok()) << file.strError;
    ASSERT_EQ(file.glyphs.size(), drawn.size());
    const bool bGrey = std::string(c.format) == "vlw";
    const bool bModule = std::string(c.format) == "micropython";
    for (const DecodedGlyph& glyph : file.glyphs) {
        SCOPED_TRACE("U+" + std::to_string(glyph.codePoint));
        ASSERT_TRUE(drawn.contains(glyph.codePoint));
        const Drawn& drew = drawn.at(glyph.codePoint);
        Ink want;
        // The span begins as pen to advance and grows only where ink sticks out. With ink in
        // columns -2 to 4 and an advance of 6, first is -2 and end is 6, so a module's glyph is 8
        // columns wide, its pen sits 2 columns in, and 8 is the advance expected below.
        int first = 0, end = drew.advance;  // the columns a module's glyph spans from the pen
        for (const auto& [at, level] : drew.ink) {
            // A smooth font reads back as 0-255 alpha, so the drawn level is scaled by the highest
            // level of its depth: at 4 bits, 7 becomes 7 * 255 / 15 = 119; at 1 bit, ink becomes
            // 255.
            want[at] = bGrey ? level * 255 / ((1u << c.bpp) - 1) : 1;
            first = std::min(first, at.first);
            end = std::max(end, at.first + 1);
        }
        // A module's glyph starts where its ink or its pen does.
        const int penShift = bModule ? -first : 0;
        // The decoded box is brought to the same pen coordinates: inkLeft plus x, less a module's
        // pen shift, gives the column, and inkTop minus y the row, since y counts downwards.
        // Comparing the maps whole also catches stray dots.
        Ink got;
        for (int y = 0; y < glyph.cell.nHeight; ++y)
            for (int x = 0; x < glyph.cell.nWidth; ++x)
                if (const unsigned v = glyph.dots[static_cast<std::size_t>(y * glyph.cell.nWidth + x)])
                    got[{glyph.inkLeft + x - penShift, glyph.inkTop - y}] = v;
        EXPECT_EQ(got, want);
        EXPECT_EQ(glyph.advance, bModule ? end - first : drew.advance);
    }
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and needs them unique,
// so new case names must keep to that.
INSTANTIATE_TEST_SUITE_P(Formats, FontFormatsReadBack, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

struct Refusal {
    const char* name;
    const char* format;
    const char* text;  // UTF-8
    int size;
    ScanOrder scan;
    // Part of the expected reason, looked up as a substring, so numbers that depend on the face
    // can stay out of it.
    const char* says;
    const char* fallback = nullptr;
    Toolchain toolchain = Toolchain::Generic;
    const char* array = nullptr;  // --vlw-array
};

// The first row needs its fallback font: a character that no face has is left out of a font of
// code points, and no refusal would follow. The text of the second row stops before the suggested
// size, which depends on the face.
const Refusal kRefusals[] = {
    {"VlwBeyondFFFF", "vlw", "永\xF0\x9F\x98\x80", 16, ScanOrder::RowsHighLeft,
     "U+1F600 \xF0\x9F\x98\x80 lies beyond U+FFFF", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"VlwBoxOver255", "vlw", "永和", 300, ScanOrder::RowsHighLeft, "the largest size that holds it is "},
    {"MicroPythonBands", "micropython", "永", 16, ScanOrder::ColumnsHighTop, "not bands of columns"},
    // Ten glyphs of some 70 x 70 alpha pass what one avr-gcc array holds.
    {"VlwArrayOverAvrArray", "vlw", "永和九年暮春之初会于", 80, ScanOrder::RowsHighLeft,
     "passes the 32,767 bytes one avr-gcc array holds: the first ", nullptr, Toolchain::Avr, "zell_font"},
    {"Vlw8051", "vlw", "永", 16, ScanOrder::RowsHighLeft, "no 8051 toolchain", nullptr, Toolchain::Sdcc},
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class FontFormatsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(FontFormatsRefusal, SaysWhyAndWritesNothing)
{
    const Refusal& r = GetParam();
    TestDir dir("zell-font-formats-refusal");
    WriteFile(dir / "text.txt", r.text);
    CZellDoc doc;
    doc.SetTextEncoding(TextEncoding::Utf8);
    ASSERT_TRUE(doc.OnFileOpen((dir / "text.txt").string()).Ok());
    GlyphSettings settings = Settings(r.scan);
    // Replaces the face, size and cell of the shared settings; the scan order stays, since the
    // bands case is refused for it.
    settings.strFaceName = "WenQuanYi Zen Hei";
    settings.nSize = r.size;
    settings.cell = {r.size, r.size};
    if (r.fallback)
        settings.fallbacks = {r.fallback};
    ExportOptions options;
    options.format = FindFormat(r.format);
    options.toolchain = r.toolchain;
    if (r.array)
        options.formatValues["vlw-array"] = r.array;
    const Outcome outcome = doc.Export(settings, options, (dir / "font").string());
    EXPECT_FALSE(outcome.Ok());
    EXPECT_NE(outcome.strReason.find(r.says), std::string::npos) << outcome.strReason;
    // A refused export must leave no file behind, not even a partial or empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "font"));
}

INSTANTIATE_TEST_SUITE_P(Formats, FontFormatsRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// A picture has no character to place in a font of code points.
TEST(FontFormats, RefuseABitmap)
{
    TestDir dir("zell-font-formats-bitmap");
    CZellDoc doc;
    ASSERT_TRUE(doc.OnFileOpen(ZELL_SOURCE_DIR "/examples/sample.bmp").Ok());
    for (const char* name : {"vlw", "micropython", "bdf"}) {
        ExportOptions options;
        options.format = FindFormat(name);
        const Outcome outcome = doc.Export(Settings(ScanOrder::RowsHighLeft), options, (dir / name).string());
        EXPECT_NE(outcome.strReason.find("a bitmap has no character"), std::string::npos) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

}  // namespace

namespace {

// The bytes of a small font of the format, as written.
std::string Written(const char* format, const TestDir& dir)
{
    WriteFile(dir / "text.txt", "永和A");
    CZellDoc doc;
    doc.SetTextEncoding(TextEncoding::Utf8);
    // EXPECT is needed here, since GoogleTest's ASSERT macros return without a value and do not
    // compile in a function that returns a string. After a failure the function goes on and
    // returns what it finds in the file.
    EXPECT_TRUE(doc.OnFileOpen((dir / "text.txt").string()).Ok());
    ExportOptions options;
    options.format = FindFormat(format);
    EXPECT_TRUE(doc.Export(Settings(ScanOrder::RowsHighLeft), options, (dir / format).string()).Ok());
    return Slurp(dir / format);
}

// Overwrites four bytes, highest byte first, the order of a smooth font's integers: 0xFFFF becomes
// 00 00 FF FF. Taking the string by value leaves the caller's original intact for the next case.
std::string WithInt32(std::string bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

// Changes the first match only. A missing pattern fails the test, since a case would otherwise run
// on an undamaged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

// A damaged or cut file is refused with what is wrong, before anything it
// states is allocated; what a file holds past a smooth font's bitmaps (the
// names Processing writes there) is passed over.
TEST(FontFormats, DamagedFilesAreRefusedWithTheReason)
{
    TestDir dir("zell-font-formats-damaged");
    const std::string vlw = Written("vlw", dir), bdf = Written("bdf", dir), py = Written("micropython", dir);
    constexpr char kNames[] = "\x07SungtiL\0\x07SungtiL\0\x01";  // as Processing writes them
    // The length is passed because the names contain zero bytes, at which a plain C string would
    // end; the - 1 drops the literal's own terminator.
    const DecodedFile whole = DecodeGlyphFile(vlw + std::string(kNames, sizeof kNames - 1), {});
    ASSERT_TRUE(whole.Ok()) << whole.strError;
    EXPECT_EQ(whole.glyphs.size(), 3u);
    // Some cases damage by insertion: the extra number after BBX shifts the box's own numbers
    // along, and the 9 before the baseline would turn 14 into 914. Offset 24 + 8 is the third
    // integer of the first glyph record, after a 24-byte header. 0x80000000 is negative as a
    // signed integer. Glyphs lie in code point order, so cutting the last byte hits 永, U+6C38.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"VlwCount", WithInt32(vlw, 0, 0xFFFF), "cut short in its glyph records"},
        {"VlwNegativeCount", WithInt32(vlw, 0, 0x80000000), "outside 0-65535"},
        {"VlwWideBox", WithInt32(vlw, 24 + 8, 256), "glyph record 0 lies outside"},
        {"VlwCut", vlw.substr(0, vlw.size() - 1), "cut short in the bitmap of U+6C38"},
        {"BdfHugeBox", Replaced(bdf, "BBX ", "BBX 99999 "), "box is outside 0-400"},
        {"BdfLeastOffset", Replaced(bdf, "BBX ", "BBX 1 1 -2147483648 0 "), "box is outside 0-400"},
        {"BdfCut", bdf.substr(0, bdf.size() / 2), "cut short"},
        {"BdfFewRows", Replaced(bdf, "\nENDCHAR", "\nXX\nENDCHAR"), "does not match its box"},
        {"BdfOtherEncoding", Replaced(bdf, "\"ISO10646\"", "\"GB2312.1980\""), "(ISO10646) only"},
        {"ModuleBaseline", Replaced(py, "def baseline():\n    return ", "def baseline():\n    return 9"),
         "tables do not match"},
        {"ModuleCount", Replaced(py, "_COUNT = 3", "_COUNT = 4"), "tables do not match"},
        {"ModuleCut", py.substr(0, py.find("_offsets")), "a table is missing"},
    };
    for (const auto& c : cases) {
        // Read by the format's own reader: a damaged file may no longer announce it.
        const char* format = std::string_view(c.name).starts_with("Vlw")   ? "vlw"
                             : std::string_view(c.name).starts_with("Bdf") ? "bdf"
                                                                           : "micropython";
        const DecodedFile file = FindFormat(format)->read(c.bytes, {});
        EXPECT_FALSE(file.Ok()) << c.name;
        EXPECT_NE(file.strError.find(c.says), std::string::npos) << c.name << ": " << file.strError;
    }
}
