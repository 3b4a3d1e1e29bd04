// Properties of the installed AR PL SungtiL GB (the "宋体" of the tests):
// its metrics and line positions follow from its tables (units per em
// 1024; OS/2 winAscent 900, winDescent 124, strike-out 260 / 51; post
// underline -74 / 50), its dots are whatever its hinting makes of them.
#include "platform/Cp936.h"
#include "platform/FontMapper.h"
#include "tests/platform/DotRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kYong[] = "\xD3\xC0";  // 永

// Opens the tests' Song face through the mapper, by its alias in code page 936 bytes. Each call
// asks for a face anew, so comparing the drawings of two calls also shows that they agree.
std::shared_ptr<FontFace> SongFace(int nHeight, int nWeight = 400, bool bUnderline = false, bool bStrikeOut = false)
{
    LogicalFont font;
    font.strFaceName = "\xCB\xCE\xCC\xE5";  // 宋体
    font.nHeight = nHeight;
    font.nWeight = nWeight;
    font.bUnderline = bUnderline;
    font.bStrikeOut = bStrikeOut;
    std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns one.
    EXPECT_NE(face, nullptr);
    return face;
}

// Adds the dots up, which is a count of ink only because each dot here is 0 or 1.
int InkCount(const std::vector<std::uint8_t>& dots)
{
    int n = 0;
    for (std::uint8_t d : dots)
        n += d;
    return n;
}

// True when no ink lies at or right of column cx or at or below row cy.
bool InkInside(const std::vector<std::uint8_t>& dots, int nWidth, int cx, int cy)
{
    // Turns the index back into a position: in a matrix 21 wide, index 37 is column 16 of row 1,
    // which is already outside an extent 16 wide.
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const int x = static_cast<int>(i % nWidth), y = static_cast<int>(i / nWidth);
        if (dots[i] && (x >= cx || y >= cy))
            return false;
    }
    return true;
}

struct SizeCase {
    int nHeight;
    TextExtent extent;
    int nUnderlineRow;  // ascent - round(-74 N / 1024)
    int nStrikeOutRow;  // ascent - round(260 N / 1024)
};

// At 16 pixels the ascent is 900 * 16 / 1024, about 14. The underline offset rounds from -1.16 to
// -1 and gives row 15, the strike-out offset from 4.06 to 4 and gives row 10. At 24 the ascent is
// 21 and the offsets are -2 and 6, giving rows 23 and 15.
const SizeCase kSizes[] = {
    {16, {16, 16}, 15, 10},
    {24, {24, 24}, 23, 15},
};

class SongSize : public testing::TestWithParam<SizeCase> {};

TEST_P(SongSize, ReferenceExtentIsAdvanceByCellHeight)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(SongFace(c.nHeight)->MeasureText(kYong), c.extent);
    // Two characters double the width and leave the height alone.
    EXPECT_EQ(SongFace(c.nHeight)->MeasureText("\xD3\xC0\xD3\xC0"), (TextExtent{2 * c.extent.cx, c.extent.cy}));
}

TEST_P(SongSize, InkStaysInsideTheReferenceExtent)
{
    const SizeCase& c = GetParam();
    // The margin of five dots gives stray ink a place to land; in a matrix of the exact size it
    // would be cut off and go unseen.
    const int w = c.extent.cx + 5, h = c.extent.cy + 5;
    const std::vector<std::uint8_t> dots = DrawDots(*SongFace(c.nHeight), kYong, 0, 0, w, h);
    // Guards the next check, which a blank matrix would pass too.
    EXPECT_GT(InkCount(dots), c.nHeight);
    EXPECT_TRUE(InkInside(dots, w, c.extent.cx, c.extent.cy));
}

TEST_P(SongSize, SecondCharacterIsTheFirstMovedByItsAdvance)
{
    const SizeCase& c = GetParam();
    // Both drawings use the double width, so one index means the same position in each. At 16
    // pixels dot (3, 2) is index 2 * 32 + 3 = 67, and its copy in the second character is index
    // 83.
    const int w = 2 * c.extent.cx, h = c.extent.cy;
    const std::vector<std::uint8_t> one = DrawDots(*SongFace(c.nHeight), kYong, 0, 0, w, h);
    const std::vector<std::uint8_t> two = DrawDots(*SongFace(c.nHeight), "\xD3\xC0\xD3\xC0", 0, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < c.extent.cx; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            ASSERT_EQ(two[i], one[i]) << x << "," << y;
            ASSERT_EQ(two[i + c.extent.cx], one[i]) << x << "," << y;
        }
}

// A line adds exactly its rows across the advance; everything else is the
// plain glyph.
void ExpectLineAdded(const std::vector<std::uint8_t>& plain, const std::vector<std::uint8_t>& lined, int nWidth,
                     int nRow, int cx)
{
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const int x = static_cast<int>(i % nWidth), y = static_cast<int>(i / nWidth);
        // The line ends at the advance cx, so columns to the right of it must stay as in the plain
        // drawing.
        const bool bOnLine = y == nRow && x < cx;
        ASSERT_EQ(lined[i], bOnLine ? 1 : plain[i]) << x << "," << y;
    }
}

TEST_P(SongSize, UnderlineAndStrikeOutAddOneRowAcrossTheAdvance)
{
    const SizeCase& c = GetParam();
    // The extra columns and rows would show a line that runs past the advance or is thicker than
    // one row. At 16 pixels the underline lies in row 15, the last row of the cell.
    const int w = c.extent.cx + 3, h = c.extent.cy + 2;
    const std::vector<std::uint8_t> plain = DrawDots(*SongFace(c.nHeight), kYong, 0, 0, w, h);
    ExpectLineAdded(plain, DrawDots(*SongFace(c.nHeight, 400, true, false), kYong, 0, 0, w, h), w, c.nUnderlineRow,
                    c.extent.cx);
    ExpectLineAdded(plain, DrawDots(*SongFace(c.nHeight, 400, false, true), kYong, 0, 0, w, h), w, c.nStrikeOutRow,
                    c.extent.cx);
}

TEST_P(SongSize, BoldWeightEmboldensTheRegularFace)
{
    const SizeCase& c = GetParam();
    const int w = c.extent.cx + 4, h = c.extent.cy;
    const std::shared_ptr<FontFace> bold = SongFace(c.nHeight, 700);
    // Emboldening widens the advance by one dot, and the ink may reach into that added column.
    EXPECT_EQ(bold->MeasureText(kYong), (TextExtent{c.extent.cx + 1, c.extent.cy}));
    const std::vector<std::uint8_t> regular = DrawDots(*SongFace(c.nHeight), kYong, 0, 0, w, h);
    const std::vector<std::uint8_t> heavy = DrawDots(*bold, kYong, 0, 0, w, h);
    EXPECT_GT(InkCount(heavy), InkCount(regular) + c.nHeight);
    EXPECT_TRUE(InkInside(heavy, w, c.extent.cx + 1, c.extent.cy));
    // Weights 550 and 0 both draw the regular face, so of the weights tried here only 700
    // emboldens.
    EXPECT_EQ(DrawDots(*SongFace(c.nHeight, 550), kYong, 0, 0, w, h), regular);
    EXPECT_EQ(DrawDots(*SongFace(c.nHeight, 0), kYong, 0, 0, w, h), regular);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SongSize, testing::ValuesIn(kSizes),
                         [](const auto& instance) { return "Px" + std::to_string(instance.param.nHeight); });

TEST(SongFace, SameTextGivesTheSameMatrixAcrossSizeChanges)
{
    const std::shared_ptr<FontFace> small = SongFace(16);
    const std::vector<std::uint8_t> first = DrawDots(*small, kYong, 0, 0, 20, 20);
    const std::vector<std::uint8_t> large = DrawDots(*SongFace(24), kYong, 0, 0, 20, 20);
    // The comparisons below would prove little if both sizes drew the same dots.
    EXPECT_NE(large, first);
    EXPECT_EQ(small->MeasureText(kYong), (TextExtent{16, 16}));
    // The first face must still measure and draw at its own size after another face was used at 24
    // pixels.
    EXPECT_EQ(DrawDots(*small, kYong, 0, 0, 20, 20), first);
    EXPECT_EQ(DrawDots(*SongFace(16), kYong, 0, 0, 20, 20), first);
}

// At an em of thousands of pixels only the part of the glyph near the cell
// is rasterised; a cell moved by 16 dots must still see the dots 16 further.
TEST(SongFace, HugeSizeDrawsThePartNearTheCellInPlace)
{
    const std::shared_ptr<FontFace> huge = SongFace(5000);
    EXPECT_EQ(huge->MeasureText(kYong), (TextExtent{5000, 5000}));
    int nEdges = 0;
    // Walks 42 windows across the glyph. Drawing at -x and -500 brings the glyph's dot (x, 500) to
    // the corner of the cell.
    for (int x = 2000; x < 3000; x += 24) {
        const std::vector<std::uint8_t> whole = DrawDots(*huge, kYong, -x, -500, 32, 32);
        // Starts 16 dots further right and down, so it covers the lower right quarter of the 32 x
        // 32 window: its dot (0, 0) is index 16 * 32 + 16 = 528 there.
        const std::vector<std::uint8_t> quarter = DrawDots(*huge, kYong, -x - 16, -516, 16, 16);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                ASSERT_EQ(quarter[static_cast<std::size_t>(r) * 16 + c],
                          whole[static_cast<std::size_t>(r + 16) * 32 + c + 16])
                    << x << ": " << c << "," << r;
        const int nInk = InkCount(quarter);
        // Counts windows with both ink and background. An all blank or all solid one, 0 or 256
        // dots, would match even if it were drawn in the wrong place.
        nEdges += nInk > 0 && nInk < 256;
    }
    EXPECT_GT(nEdges, 0) << "no window crossed a stroke edge";
}

TEST(SongFace, DrawingKeepsInkAlreadyInTheCell)
{
    std::vector<std::uint8_t> dots(20 * 20, 0);
    // The last dot is (19, 19), outside the 16 x 16 character, so it survives only if drawing does
    // not clear the matrix first.
    dots.back() = 1;
    SongFace(16)->DrawText(kYong, 0, 0, GlyphCell{dots.data(), 20, 20});
    EXPECT_EQ(dots.back(), 1);
}

}  // namespace
