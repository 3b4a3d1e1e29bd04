// Exact dots with the fixture BDF font "Zell Test": a 6 px strike with
// ascent 5 and descent 1; 永 (advance 6) fills rows 0-5, 一 (advance 4) is
// three dots at column 1 of row 2, 口 (advance 5) is eight rows tall, 二
// (advance 5) states a box but has no bitmap data.
#include "platform/FontMapper.h"
#include "tests/platform/DotRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kYong[] = "\xD3\xC0";  // 永
constexpr char kYi[] = "\xD2\xBB";    // 一
constexpr char kKou[] = "\xBF\xDA";   // 口
constexpr char kEr[] = "\xB6\xFE";    // 二

std::shared_ptr<FontFace> TestFace(int nHeight = 6, int nWeight = 400, bool bUnderline = false, bool bStrikeOut = false)
{
    LogicalFont font{"Zell Test", nHeight, nWeight, bUnderline, bStrikeOut};
    std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
    EXPECT_NE(face, nullptr);
    return face;
}

TEST(BitmapFace, MeasuresAdvancesByStrikeCellHeight)
{
    const std::shared_ptr<FontFace> face = TestFace();
    EXPECT_EQ(face->MeasureText(kYong), (TextExtent{6, 6}));
    EXPECT_EQ(face->MeasureText(kYi), (TextExtent{4, 6}));
    EXPECT_EQ(face->MeasureText(std::string(kYong) + kYi + kKou), (TextExtent{15, 6}));
    EXPECT_EQ(face->MeasureText(""), (TextExtent{0, 6}));
}

TEST(BitmapFace, OtherHeightsUseTheStrikeUnscaled)
{
    for (int nHeight : {3, 12, 40})
        EXPECT_EQ(TestFace(nHeight)->MeasureText(kYong), (TextExtent{6, 6})) << nHeight;
}

// The pen advances by each glyph; 口 is too tall for the cell, so it starts
// at the top row and loses its last two rows.
TEST(BitmapFace, DrawsStringsGlyphByGlyph)
{
    const std::vector<std::string> expected = {
        "#.........####..", "##........#..#..", "#.#....####..#..", "#..#......#..#..",
        "#...#.....#..#..", "#####.....####..", "................",
    };
    const std::string text = std::string(kYong) + kYi + kKou;
    EXPECT_EQ(DotRows(DrawDots(*TestFace(), text, 0, 0, 16, 7), 16), expected);
}

TEST(BitmapFace, GlyphWithABoxButNoBitmapDrawsNothingAndAdvances)
{
    const std::shared_ptr<FontFace> face = TestFace();
    EXPECT_EQ(face->MeasureText(kEr), (TextExtent{5, 6}));
    const std::vector<std::string> expected = {
        ".....#......", ".....##.....", ".....#.#....", ".....#..#...", ".....#...#..", ".....#####..",
    };
    EXPECT_EQ(DotRows(DrawDots(*face, std::string(kEr) + kYong, 0, 0, 12, 6), 12), expected);
    EXPECT_EQ(DotRows(DrawDots(*TestFace(6, 700), kEr, 0, 0, 6, 6), 6), std::vector<std::string>(6, "......"));
}

TEST(BitmapFace, DotsOutsideTheCellAreDropped)
{
    const std::vector<std::string> expected = {
        "....", "....", "....", "#...", ".#..", "..#.",
    };
    EXPECT_EQ(DotRows(DrawDots(*TestFace(), kYong, -1, 2, 4, 6), 4), expected);
}

// Each drawing reports a character without a glyph, ink that the glyph cell
// cuts and ink that the strike's own rows cut, apart; ink that fits is no cut.
TEST(BitmapFace, ReportsMissingGlyphsAndCutInk)
{
    const struct {
        const char* pszName;
        std::string text;
        int x, y, nWidth, nHeight;
        bool bNoGlyph, bInkCut, bFontCellCut;
    } cases[] = {
        {"fits", kYong, 0, 0, 6, 6, false, false, false},
        {"fits with room", kYi, 3, 1, 8, 8, false, false, false},
        {"taller than the strike", kKou, 0, 0, 16, 16, false, false, true},
        {"past the right edge", kYong, 2, 0, 6, 6, false, true, false},
        {"above the top", kYong, 0, -1, 6, 6, false, true, false},
        {"advance past the edge, ink inside", kYong, 0, 0, 5, 6, false, false, false},
        {"box without dots", kEr, 0, 0, 3, 3, false, false, false},
        {"no glyph", "\x81\x40", 0, 0, 6, 6, true, false, false},
        {"no glyph after one that fits", std::string(kYi) + "\x81\x40", 0, 0, 20, 6, true, false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(c.nWidth) * c.nHeight, 0);
        const DrawReport report = TestFace()->DrawText(c.text, c.x, c.y, GlyphCell{dots.data(), c.nWidth, c.nHeight});
        EXPECT_EQ(report.bNoGlyph, c.bNoGlyph) << c.pszName;
        EXPECT_EQ(report.bInkCut, c.bInkCut) << c.pszName;
        EXPECT_EQ(report.bFontCellCut, c.bFontCellCut) << c.pszName;
        const int nPitch = (c.nWidth + 7) / 8;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(nPitch) * c.nHeight, 0);
        const std::optional<DrawReport> packed = TestFace()->DrawTextRows(
            c.text, c.x, c.y, GlyphRows{rows.data(), c.nWidth, c.nHeight, nPitch});
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(packed->bNoGlyph, c.bNoGlyph) << c.pszName << " in rows";
        EXPECT_EQ(packed->bInkCut, c.bInkCut) << c.pszName << " in rows";
        EXPECT_EQ(packed->bFontCellCut, c.bFontCellCut) << c.pszName << " in rows";
    }
}

TEST(BitmapFace, BoldOrsEachRowWithItselfMovedRight)
{
    const std::shared_ptr<FontFace> bold = TestFace(6, 700);
    EXPECT_EQ(bold->MeasureText(kYong), (TextExtent{7, 6}));
    const std::vector<std::string> expected = {
        "##......", "###.....", "####....", "##.##...", "##..##..", "######..",
    };
    EXPECT_EQ(DotRows(DrawDots(*bold, kYong, 0, 0, 8, 6), 8), expected);
}

struct LineCase {
    const char* pName;
    bool bUnderline;
    bool bStrikeOut;
    std::vector<std::string> expected;
};

// Without line metrics in the face: underline at the baseline, one row
// (ascent / 20 + 1) thick; strike-out ascent / 2 above it. Both span the
// text's total advance, 10 dots for 永一.
const LineCase kLines[] = {
    {"Underline",
     true,
     false,
     {"#...........", "##..........", "#.#....###..", "#..#........", "#...#.......", "##########..", "............"}},
    {"StrikeOut",
     false,
     true,
     {"#...........", "##..........", "#.#....###..", "##########..", "#...#.......", "#####.......", "............"}},
};

class BitmapLines : public testing::TestWithParam<LineCase> {};

TEST_P(BitmapLines, LineSpansTheTotalAdvance)
{
    const LineCase& c = GetParam();
    const std::shared_ptr<FontFace> face = TestFace(6, 400, c.bUnderline, c.bStrikeOut);
    EXPECT_EQ(DotRows(DrawDots(*face, std::string(kYong) + kYi, 0, 0, 12, 7), 12), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, BitmapLines, testing::ValuesIn(kLines),
                         [](const auto& instance) { return std::string(instance.param.pName); });

// The same glyphs as a bitmap-only sfnt ("Zell Test Sfnt", zelltest.bdf
// renamed and converted by fonttosfnt; FreeType gives it cell ascent 7):
// its OS/2 and post tables carry line values in units it has no em for, so
// the lines take the defaults, strike-out ascent / 2 above the underline.
TEST(BitmapFace, BitmapOnlySfntDrawsDefaultLines)
{
    const std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(
        LogicalFont{"Zell Test Sfnt", 6, 400, true, true});
    ASSERT_NE(face, nullptr);
    const std::vector<std::string> expected = {
        "............", "............", "#...........", "##..........", "##########..",
        "#..#........", "#...#.......", "##########..", "............",
    };
    EXPECT_EQ(face->MeasureText(kYong), (TextExtent{6, 8}));
    EXPECT_EQ(DotRows(DrawDots(*face, std::string(kYong) + kYi, 0, 0, 12, 9), 12), expected);
}

}  // namespace
