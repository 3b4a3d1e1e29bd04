// CGlyphRenderer with the fixture BDF font "Zell Test" (永: advance 6, cell
// 6 rows; 一: advance 4, three dots at column 1 of row 2).
#include "engine/GlyphRenderer.h"
#include "engine/PackGlyph.h"
#include "tests/platform/DotRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr char kYong[] = "\xD3\xC0";  // 永
constexpr char kYi[] = "\xD2\xBB";    // 一

class GlyphRendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_font.CreateFont(LogicalFont{"Zell Test", 6}));
        ASSERT_EQ(m_renderer.Measure(&m_font), (TextExtent{6, 6}));
    }

    std::vector<std::string> Render(const char* pText, int nWidth, int nHeight, Align align)
    {
        m_renderer.SetCell(Settings(nWidth, nHeight, align));
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(nWidth) * nHeight, 0xAB);
        EXPECT_TRUE(m_renderer.Render(pText, dots));
        return DotRows(dots, nWidth);
    }

    static GlyphSettings Settings(int nWidth, int nHeight, Align align)
    {
        GlyphSettings settings;
        settings.cell = {nWidth, nHeight};
        settings.align = align;
        return settings;
    }

    CFont m_font;
    CGlyphRenderer m_renderer;
};

struct AlignCase {
    Align align;
    std::vector<std::string> expected;
};

// An 8 x 7 cell: the 6 x 6 reference extent sits in the named corner.
const AlignCase kAlignments[] = {
    {Align::TopLeft, {"#.......", "##......", "#.#.....", "#..#....", "#...#...", "#####...", "........"}},
    {Align::BottomLeft, {"........", "#.......", "##......", "#.#.....", "#..#....", "#...#...", "#####..."}},
    {Align::TopRight, {"..#.....", "..##....", "..#.#...", "..#..#..", "..#...#.", "..#####.", "........"}},
    {Align::BottomRight, {"........", "..#.....", "..##....", "..#.#...", "..#..#..", "..#...#.", "..#####."}},
};

TEST_F(GlyphRendererTest, AlignmentPlacesTheReferenceExtentInItsCorner)
{
    for (const AlignCase& c : kAlignments)
        EXPECT_EQ(Render(kYong, 8, 7, c.align), c.expected) << "alignment " << ToInt(c.align);
}

TEST_F(GlyphRendererTest, CellNarrowerThanExtentCutsLeft)
{
    const std::vector<std::string> expected = {"....", "....", "#...", ".#..", "..#.", "###."};
    EXPECT_EQ(Render(kYong, 4, 6, Align::TopRight), expected);
}

TEST_F(GlyphRendererTest, NarrowCharacterSitsAtTheReferenceOffset)
{
    const std::vector<std::string> expected = {"........", "........", "...###..", "........",
                                               "........", "........", "........"};
    EXPECT_EQ(Render(kYi, 8, 7, Align::TopRight), expected);
}

TEST_F(GlyphRendererTest, NoFontReturnsFalseAndLeavesTheBuffer)
{
    CGlyphRenderer fresh;
    fresh.SetCell(Settings(8, 7, Align::TopLeft));
    std::vector<std::uint8_t> dots(8 * 7, 0xAB);
    EXPECT_FALSE(fresh.Render(kYong, dots));
    m_renderer.SetCell(Settings(8, 7, Align::TopLeft));
    EXPECT_FALSE(m_renderer.Render(kYong, {dots.data(), 8 * 6})) << "a buffer smaller than the cell";
    m_font.DeleteObject();
    EXPECT_FALSE(m_renderer.Render(kYong, dots));
    EXPECT_EQ(dots, std::vector<std::uint8_t>(8 * 7, 0xAB));
}

TEST_F(GlyphRendererTest, EmptyCellWritesNothing)
{
    for (const auto& [nWidth, nHeight] : {std::pair{0, 7}, std::pair{8, 0}}) {
        std::vector<std::uint8_t> dots(8 * 7, 0xAB);
        m_renderer.SetCell(Settings(nWidth, nHeight, Align::BottomRight));
        m_renderer.Render(kYong, dots);
        EXPECT_EQ(dots, std::vector<std::uint8_t>(8 * 7, 0xAB)) << nWidth << " x " << nHeight;
    }
}

// A lead byte whose next byte is no trail byte, or that ends the text, draws
// the default character "?" in the pair's place, as the text functions do;
// the next byte is not drawn after it.
TEST(GlyphRendererDefaultChar, InvalidPairsAndALoneLeadByteDrawTheQuestionMark)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(LogicalFont{"\xCB\xCE\xCC\xE5", 16}));  // 宋体
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    GlyphSettings settings;
    settings.cell = {24, 16};
    renderer.SetCell(settings);
    auto render = [&](const std::string& text) {
        std::vector<std::uint8_t> dots(24 * 16);
        EXPECT_TRUE(renderer.Render(text.c_str(), dots));
        return DotRows(dots, 24);
    };
    const std::vector<std::string> question = render("?");
    ASSERT_NE(question, render(" "));
    for (const char* pText : {"\x81\n", "\xB0\r", "\xD3 ", "\xFE\x30", "\x81\x3F", "\xB0\x7F", "\xD3\xFF", "\xB0"})
        EXPECT_EQ(render(pText), question) << testing::PrintToString(std::string(pText));
    EXPECT_EQ(render("\xB0\x30?"), render("??"));
    for (const char* pText : {kYong, "\x81\x40", "\xFE\xFE", "\x80", "A"})
        EXPECT_NE(render(pText), question) << testing::PrintToString(std::string(pText));
}

// Drawing straight into packed rows and repacking them gives the bytes of
// drawing dot by dot and packing, for outline and bitmap faces, with lines
// and emboldening, in every scan order, alignment and cell, cells smaller
// than the ink among them.
TEST(GlyphRendererRows, PackedRowsGiveTheBytesOfTheDots)
{
    const LogicalFont fonts[] = {
        {"\xCB\xCE\xCC\xE5", 24},                    // 宋体: an outline face
        {"WenQuanYi Zen Hei", 19, 700, true, true},  // emboldened, underlined, struck out
        {"Zell Test", 6, 400, true, false},          // a bitmap strike
        {"Zell Test Sfnt", 6, 700, false, true},
    };
    const Cell cells[] = {{24, 24}, {9, 7}, {17, 30}, {3, 40}, {41, 5}};
    const std::string text = "\xD3\xC0\xB0\xA1"
                             "A";  // 永啊A
    for (const LogicalFont& logFont : fonts) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(logFont)) << logFont.strFaceName;
        CGlyphRenderer renderer;
        renderer.Measure(&font);
        for (const Cell cell : cells) {
            for (int a = 0; a < kAlignCount; ++a) {
                GlyphSettings settings;
                settings.cell = cell;
                settings.align = static_cast<Align>(a);
                renderer.SetCell(settings);
                std::vector<std::uint8_t> dots(static_cast<std::size_t>(cell.nWidth * cell.nHeight));
                std::vector<std::uint8_t> rows(static_cast<std::size_t>((cell.nWidth + 7) / 8 * cell.nHeight), 0xAB);
                ASSERT_TRUE(renderer.Render(text, dots));
                ASSERT_TRUE(renderer.RenderRows(text, rows));
                for (int n = 0; n < kPackedScanOrderCount; ++n) {
                    const auto order = static_cast<ScanOrder>(n);
                    std::vector<std::uint8_t> bytes;
                    RepackRows(rows, cell, order, false, bytes);
                    EXPECT_EQ(bytes, PackGlyph(dots, cell, order)) << logFont.strFaceName << " " << cell.nWidth << "x"
                                                                   << cell.nHeight << " align " << a << " order " << n;
                }
            }
        }
    }
}

}  // namespace
