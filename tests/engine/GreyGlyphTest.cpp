// Grey glyphs: CGlyphRenderer at 2, 4 and 8 bits a dot, drawn by the
// anti-aliasing rasteriser of the installed AR PL SungtiL GB ("宋体") and of
// the fixture BDF font "Zell Test" (a 6 px strike; 永 fills rows 0-5).
#include "engine/CoverageLevels.h"
#include "engine/GlyphRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kSong[] = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr char kYong[] = "\xD3\xC0";          // 永

struct Drawn {
    std::vector<std::uint8_t> rows;
    Glyph glyph;

    // The glyph's dots over rows wherever the result was moved to.
    Coverage Dots() const
    {
        Coverage dots = glyph.dots;
        dots.bits = rows;
        return dots;
    }
};

// The text drawn at nBpp in a cell of the font's height and four dots
// wider, the pen four dots in from the left.
Drawn Draw(const CFont& font, int nSize, int nBpp, std::u32string_view text)
{
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    GlyphSettings settings;
    settings.cell = {nSize + 4, nSize};
    settings.align = Align::TopRight;
    renderer.SetCell(settings);
    renderer.SetBpp(nBpp);
    Drawn drawn;
    EXPECT_TRUE(renderer.RenderGlyph(text, drawn.rows, drawn.glyph));
    return drawn;
}

CFont SongFont(int nSize, int nWeight = 400, bool bUnderline = false)
{
    CFont font;
    EXPECT_TRUE(font.CreateFont(LogicalFont{kSong, nSize, nWeight, bUnderline, false}));
    return font;
}

// The box of the dots with a level above 0, as an InkBox from the pen's
// start on the baseline.
InkBox LitBox(const Drawn& drawn)
{
    InkBox box;
    for (int y = 0; y < drawn.glyph.dots.height; ++y)
        for (int x = 0; x < drawn.glyph.dots.width; ++x)
            if (LevelAt(drawn.Dots(), x, y) != 0)
                box.Add({x - drawn.glyph.penX, drawn.glyph.baseline - y, 1, 1});
    return box;
}

struct GreyCase {
    int nSize;
    int nWeight;
    std::u32string text;
};

const GreyCase kGreyCases[] = {
    {12, 400, U"永"}, {16, 400, U"A"}, {24, 400, U"汉"}, {24, 400, U","}, {16, 700, U"永"},
};

TEST(GreyGlyph, EachDepthKeepsTheTopBitsOfTheEightBitCoverage)
{
    for (const GreyCase& c : kGreyCases) {
        const CFont font = SongFont(c.nSize, c.nWeight);
        const Drawn full = Draw(font, c.nSize, 8, c.text);
        ASSERT_EQ(full.glyph.dots.bpp, 8);
        bool bPartial = false;
        for (const int nBpp : {2, 4}) {
            const Drawn drawn = Draw(font, c.nSize, nBpp, c.text);
            ASSERT_EQ(drawn.glyph.dots.bpp, nBpp);
            ASSERT_EQ(drawn.glyph.dots.pitch, (drawn.glyph.dots.width * nBpp + 7) / 8);
            for (int y = 0; y < full.glyph.dots.height; ++y)
                for (int x = 0; x < full.glyph.dots.width; ++x) {
                    const unsigned level = LevelAt(full.Dots(), x, y);
                    ASSERT_EQ(LevelAt(drawn.Dots(), x, y), level >> (8 - nBpp))
                        << c.nSize << " px, " << nBpp << " bpp, dot " << x << "," << y;
                    bPartial |= level != 0 && level != 255;
                }
        }
        EXPECT_TRUE(bPartial) << "anti-aliased edges at " << c.nSize << " px";
    }
}

TEST(GreyGlyph, InkBoxAndAdvanceComeFromTheGreyDrawing)
{
    for (const GreyCase& c : kGreyCases) {
        const CFont font = SongFont(c.nSize, c.nWeight);
        const Drawn grey = Draw(font, c.nSize, 8, c.text);
        const Drawn mono = Draw(font, c.nSize, 1, c.text);
        EXPECT_EQ(grey.glyph.ink, LitBox(grey)) << c.nSize << " px";
        EXPECT_EQ(grey.glyph.advance, mono.glyph.advance) << c.nSize << " px";
        EXPECT_EQ(grey.glyph.baseline, mono.glyph.baseline);
        EXPECT_EQ(grey.glyph.penX, mono.glyph.penX);
    }
}

TEST(GreyGlyph, TextOfSeveralCharactersKeepsEachGlyphsInk)
{
    const CFont font = SongFont(16);
    const Drawn both = Draw(font, 16, 4, U"一丨");
    const Drawn first = Draw(font, 16, 4, U"一");
    // The horizontal stroke of the first glyph stays where it was drawn
    // alone, the vertical of the second crosses no dot of it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < first.glyph.advance; ++x)
            EXPECT_GE(LevelAt(both.Dots(), first.glyph.penX + x, y), LevelAt(first.Dots(), first.glyph.penX + x, y));
    EXPECT_EQ(both.glyph.advance, 2 * first.glyph.advance);
}

TEST(GreyGlyph, UnderlineRowsAreFullInk)
{
    const CFont font = SongFont(16, 400, true);
    const Drawn drawn = Draw(font, 16, 4, U"永");
    int nFullRows = 0;
    for (int y = 0; y < drawn.glyph.dots.height; ++y) {
        bool bFull = true;
        for (int x = 0; x < drawn.glyph.advance; ++x)
            bFull &= LevelAt(drawn.Dots(), drawn.glyph.penX + x, y) == 15;
        nFullRows += bFull;
    }
    EXPECT_GE(nFullRows, 1);
}

TEST(GreyGlyph, StrikeGlyphsAreTheirDotsAtFullInk)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(LogicalFont{"Zell Test", 6}));
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    GlyphSettings settings;
    settings.cell = {8, 7};
    renderer.SetCell(settings);
    std::vector<std::uint8_t> monoRows, greyRows;
    Glyph mono, grey;
    ASSERT_TRUE(renderer.RenderGlyph(kYong, monoRows, mono));
    renderer.SetBpp(4);
    ASSERT_TRUE(renderer.RenderGlyph(kYong, greyRows, grey));
    mono.dots.bits = monoRows;
    grey.dots.bits = greyRows;
    EXPECT_EQ(grey.ink, mono.ink);
    int nInk = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(LevelAt(grey.dots, x, y), LevelAt(mono.dots, x, y) * 15) << x << "," << y;
            nInk += static_cast<int>(LevelAt(mono.dots, x, y));
        }
    EXPECT_GT(nInk, 0);
}

}  // namespace
