// u8g2 fonts: built from glyph boxes and read back, the run-length field
// widths chosen, and the limits that refuse a font u8g2 cannot hold.
#include "document/formats/u8g2/U8g2Font.h"
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "document/formats/FormatTable.h"
#include "document/formats/u8g2/U8g2Reader.h"
#include "document/formats/u8g2/U8g2Runs.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Dots = std::vector<std::uint8_t>;

struct Made {
    U8g2Glyph glyph;
    Dots dots;
};

Made MakeGlyph(char32_t c, int left, int top, int width, int height, int advance, Dots dots)
{
    return {{c, left, top, width, height, advance, DotRuns(dots), {}}, std::move(dots)};
}

// Dots of a box whose dot (x, y) is ink where ink(x, y) says.
template <typename F>
Dots Pattern(int width, int height, F&& ink)
{
    Dots dots;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dots.push_back(ink(x, y) ? 1 : 0);
    return dots;
}

// Glyphs in every part of the font: ASCII before and after 'A' and 'a', a
// blank one, a Latin-1 one, runs longer than any field, repeated pairs, a
// box left of and below the pen, and 250 Unicode glyphs for several blocks
// of the jump table.
std::vector<Made> Fixture()
{
    std::vector<Made> made;
    made.push_back(MakeGlyph(U' ', 0, 0, 0, 0, 3, {}));
    made.push_back(MakeGlyph(U'(', 1, 5, 2, 7, 3, Pattern(2, 7, [](int x, int y) { return (x + y) % 3 == 0; })));
    made.push_back(MakeGlyph(U'A', 0, 4, 3, 4, 4, Pattern(3, 4, [](int x, int y) { return x != 1 || y == 2; })));
    made.push_back(MakeGlyph(U'a', -1, 2, 2, 3, 2, Pattern(2, 3, [](int x, int) { return x == 0; })));
    made.push_back(MakeGlyph(U'g', 0, 2, 3, 5, 4, Pattern(3, 5, [](int, int y) { return y != 2; })));
    made.push_back(MakeGlyph(0xB0, 0, 7, 2, 2, 3, Pattern(2, 2, [](int, int) { return true; })));
    made.push_back(MakeGlyph(0x3000, 0, 0, 0, 0, 12, {}));
    made.push_back(MakeGlyph(0x4000, 0, 10, 120, 3, 121, Pattern(120, 3, [](int, int y) { return y == 1; })));
    made.push_back(MakeGlyph(0x4001, 2, 9, 40, 6, 44, Pattern(40, 6, [](int x, int) { return x % 2 == 1; })));
    for (int i = 0; i < 250; ++i) {
        made.push_back(MakeGlyph(0x4E00 + i, i % 3 - 1, 9 - i % 4, 9, 10, 10,
                                 Pattern(9, 10, [i](int x, int y) { return ((x * 7 + y * 3 + i) % 5) < 2; })));
    }
    return made;
}

std::vector<U8g2Glyph> Glyphs(const std::vector<Made>& made)
{
    std::vector<U8g2Glyph> glyphs;
    for (const Made& m : made)
        glyphs.push_back(m.glyph);
    return glyphs;
}

class U8g2RoundTrip : public testing::TestWithParam<bool> {};

TEST_P(U8g2RoundTrip, ReaderGivesBackEveryGlyph)
{
    const bool bMonospace = GetParam();
    const std::vector<Made> made = Fixture();
    const U8g2Font font = BuildU8g2Font(Glyphs(made), bMonospace, 12);
    ASSERT_TRUE(font.Ok()) << font.strError;
    const DecodedFile file = ReadU8g2Font(font.bytes);
    ASSERT_TRUE(file.Ok()) << file.strError;

    // The font's box holds every glyph's: from x -1 to 120 (the 120-dot bar
    // at 0), y from -4 (the lowest of the Unicode glyphs) to 10.
    EXPECT_EQ(file.cell, (Cell{121, 14}));
    EXPECT_EQ(font.bytes[1], bMonospace ? 2 : 0);
    // Ascent and descent from 'A', 'g' and '('.
    EXPECT_EQ(static_cast<std::int8_t>(font.bytes[13]), 4);
    EXPECT_EQ(static_cast<std::int8_t>(font.bytes[14]), -3);
    EXPECT_EQ(static_cast<std::int8_t>(font.bytes[15]), 5);
    EXPECT_EQ(static_cast<std::int8_t>(font.bytes[16]), -2);
    ASSERT_EQ(file.glyphs.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const U8g2Glyph& want = made[i].glyph;
        const DecodedGlyph& got = file.glyphs[i];
        EXPECT_EQ(got.codePoint, want.codePoint) << i;
        EXPECT_EQ(got.dots, made[i].dots) << i;
        EXPECT_EQ(got.cell, (Cell{want.width, want.height})) << i;
        EXPECT_EQ(got.advance, bMonospace ? 121 : want.advance) << i;
        if (want.width > 0) {
            EXPECT_EQ(got.inkLeft, want.left) << i;
            EXPECT_EQ(got.inkTop, want.top) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(U8g2, U8g2RoundTrip, testing::Bool(), [](const testing::TestParamInfo<bool>& param) {
    return param.param ? "Monospace" : "Proportional";
});

// The run bits counted on the drawing threads are those of every width
// pair, so the font is the same; a glyph no font can hold keeps no runs and
// is refused as before.
TEST(U8g2RunBits, CountedBitsBuildTheSameFontAndDropWhatCannotBeHeld)
{
    const std::vector<Made> made = Fixture();
    std::vector<U8g2Glyph> counted = Glyphs(made);
    for (U8g2Glyph& glyph : counted) {
        CountRunBits(glyph);
        ASSERT_EQ(glyph.runBits.size(), 64u);
        for (int c = 0; c < 64; ++c)
            ASSERT_EQ(glyph.runBits[c], RunBits(glyph.runs, c / 8 + 1, c % 8 + 1))
                << static_cast<unsigned>(glyph.codePoint) << " " << c;
    }
    for (const bool bMonospace : {false, true})
        EXPECT_EQ(BuildU8g2Font(counted, bMonospace, 12).bytes, BuildU8g2Font(Glyphs(made), bMonospace, 12).bytes);

    const auto checkers = [](int x, int y) { return (x + y) % 2 == 0; };
    const struct {
        const char* name;
        U8g2Glyph glyph;
        bool bBitsKept;
    } unholdable[] = {
        {"record over the limit", MakeGlyph(0x4E00, 0, 100, 100, 100, 101, Pattern(100, 100, checkers)).glyph, true},
        {"box over the fields", MakeGlyph(0x4E00, 0, 10, 130, 3, 131, Pattern(130, 3, checkers)).glyph, false},
    };
    for (const auto& c : unholdable) {
        SCOPED_TRACE(c.name);
        U8g2Glyph glyph = c.glyph;
        CountRunBits(glyph);
        EXPECT_TRUE(glyph.runs.empty());
        EXPECT_EQ(glyph.runBits.empty(), !c.bBitsKept);
        const U8g2Font font = BuildU8g2Font(std::vector<U8g2Glyph>{glyph}, false, 100);
        EXPECT_FALSE(font.Ok());
        EXPECT_EQ(font.strError, BuildU8g2Font(std::vector<U8g2Glyph>{c.glyph}, false, 100).strError);
    }
}

// Rows of a 100-dot box, each a run of blank dots and a run of ink, the
// lengths going round the given values so that no pair repeats. The widths
// that hold the longest of each kind in one field win by at least two
// bytes: one bit wider costs a bit a row, one bit narrower a pair more.
struct RunCase {
    const char* name;
    std::vector<int> blanks;  // the blank run of each row in turn; ink fills the rest
    int bits0;
    int bits1;
};

const RunCase kRunCases[] = {
    {"ShortBlankLongInk", {3, 4, 5, 6, 7, 8, 9, 10}, 4, 7},
    {"LongerBlank", {3, 9, 15, 22, 17, 11, 5, 20}, 5, 7},
    {"LongBlankShortInk", {97, 96, 95, 94, 93, 92, 91, 90}, 7, 4},
};

class U8g2RunWidths : public testing::TestWithParam<RunCase> {};

TEST_P(U8g2RunWidths, SmallestFontWins)
{
    const RunCase& c = GetParam();
    const Dots dots = Pattern(100, 20, [&](int x, int y) { return x >= c.blanks[y % c.blanks.size()]; });
    const U8g2Font font = BuildU8g2Font({{MakeGlyph(0x4E00, 0, 20, 100, 20, 101, dots).glyph}}, false, 20);
    ASSERT_TRUE(font.Ok()) << font.strError;
    EXPECT_EQ(font.bytes[2], c.bits0);
    EXPECT_EQ(font.bytes[3], c.bits1);
    const DecodedFile file = ReadU8g2Font(font.bytes);
    ASSERT_EQ(file.glyphs.size(), 1u);
    EXPECT_EQ(file.glyphs[0].dots, dots);
}

INSTANTIATE_TEST_SUITE_P(U8g2, U8g2RunWidths, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

class U8g2Export : public testing::Test {
protected:
    Outcome Export(const std::string& utf8, const GlyphSettings& settings)
    {
        WriteFile(dir / "src.txt", utf8);
        EXPECT_TRUE(doc.OnFileOpen((dir / "src.txt").string()).Ok());
        ExportOptions options;
        options.format = FindFormat("u8g2");
        return doc.Export(settings, options, path.string());
    }

    TestDir dir{"zell-u8g2-export"};
    std::filesystem::path path = dir / "font.c";
    CZellDoc doc;
};

// The fixture font "Zell Test": 永 a 5 x 6 box from the pen down to a row
// below the baseline, advance 6; 一 three dots a column right of the pen
// and two rows up, advance 4; 二 no dots, advance 5.
TEST_F(U8g2Export, DocumentWritesWhatTheReaderGivesBack)
{
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.cell = {8, 7};
    ASSERT_TRUE(Export("永一二", settings).Ok());
    const std::string source = Slurp(path);
    EXPECT_NE(source.find("const uint8_t zell_8x7["), std::string::npos);
    const DecodedFile file = DecodeGlyphFile(source, {});
    ASSERT_TRUE(file.Ok()) << file.strError;
    ASSERT_EQ(file.glyphs.size(), 3u);
    const DecodedGlyph& yi = file.glyphs[0];
    EXPECT_EQ(yi.codePoint, U'一');
    EXPECT_EQ(yi.dots, (Dots{1, 1, 1}));
    EXPECT_EQ(yi.cell, (Cell{3, 1}));
    EXPECT_EQ(yi.inkLeft, 1);
    EXPECT_EQ(yi.inkTop, 3);
    EXPECT_EQ(yi.advance, 4);
    EXPECT_EQ(file.glyphs[1].codePoint, U'二');
    EXPECT_TRUE(file.glyphs[1].dots.empty());
    EXPECT_EQ(file.glyphs[1].advance, 5);
    const DecodedGlyph& yong = file.glyphs[2];
    EXPECT_EQ(yong.codePoint, U'永');
    EXPECT_EQ(yong.dots,
              (Dots{1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(yong.inkLeft, 0);
    EXPECT_EQ(yong.inkTop, 5);
    EXPECT_EQ(yong.advance, 6);
}

struct Limit {
    const char* name;
    const char* text;
    int nSize;
    const char* said;
};

const Limit kLimits[] = {
    {"CodePointAboveFFFF", "永\xF0\x9F\x98\x80", 16,
     "\xE2\x80\x9C\xF0\x9F\x98\x80\xE2\x80\x9D (U+1F600) lies beyond U+FFFF"},
    {"RecordOver255Bytes", "龘", 100, "\xE2\x80\x9C龘\xE2\x80\x9D (U+9F98) at 100 px needs a glyph record of"},
    {"BoxOver127Dots", "一", 200, "\xE2\x80\x9C一\xE2\x80\x9D (U+4E00) at 200 px has a box of"},
};

class U8g2Limits : public U8g2Export, public testing::WithParamInterface<Limit> {};

TEST_P(U8g2Limits, RefusedWithNoFile)
{
    const Limit& limit = GetParam();
    GlyphSettings settings;
    settings.strFaceName = "WenQuanYi Zen Hei";
    settings.nSize = limit.nSize;
    settings.cell = {limit.nSize, limit.nSize};
    settings.fallbacks = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};  // draws 😀, which the face lacks
    const Outcome outcome = Export(limit.text, settings);
    EXPECT_FALSE(outcome.Ok());
    EXPECT_NE(outcome.strReason.find(limit.said), std::string::npos) << outcome.strReason;
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(U8g2, U8g2Limits, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<Limit>& param) { return std::string(param.param.name); });

}  // namespace
