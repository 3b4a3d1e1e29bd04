/*
 * Encodes small glyph matrices with EncodePngGrid and decodes the resulting file again with
 * ReadPng, so the checks look at pixels and not at PNG bytes. PngGrid carries the glyph size,
 * columns, scale, gap and bit depth; fields a test does not set keep their defaults. The last test
 * covers input that has to be refused with a message and no file.
 */
#include "platform/PngWriter.h"
#include "tests/support/ReadPng.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The leading :: is needed because this overload hides the global function of the same name inside
// the namespace.
ReadBack ReadPng(const Bytes& file)
{
    return ::ReadPng(file.data(), file.size());
}

// Three 2 x 3 glyphs, two a row, three pixels a dot, one pixel of gap:
// 13 x 19 pixels, the fourth cell left as gap.
TEST(PngWriter, DrawsGlyphsMagnifiedInAGrid)
{
    const std::vector<Bytes> glyphs = {{1, 0, 0, 0, 0, 1}, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0}};
    PngGrid grid;
    grid.nGlyphWidth = 2;
    grid.nGlyphHeight = 3;
    grid.nColumns = 2;
    grid.nScale = 3;
    grid.nGap = 1;
    std::string strError;
    Bytes file;
    ASSERT_TRUE(EncodePngGrid(glyphs, grid, file, strError)) << strError;
    const ReadBack png = ReadPng(file);
    // Two glyphs of 2 dots at 3 pixels plus one gap make 13 across; two rows of 3 dots at 3 pixels
    // plus one gap make 19 down. A wrong size ends the test before At is asked for pixels.
    ASSERT_EQ(png.nWidth, 13);
    ASSERT_EQ(png.nHeight, 19);
    struct Pixel {
        int x, y;
        std::uint8_t value;
    };
    // For example, (9, 3) lies 2 pixels into the second glyph, which starts at x = 7. That is dot
    // column 0 of row 1, and it is ink.
    const Pixel kPixels[] = {
        {0, 0, kPngInk},    {2, 2, kPngInk},  {3, 0, kPngBlank},  {5, 8, kPngInk},   {3, 6, kPngInk},
        {2, 8, kPngBlank},  {6, 0, kPngGap},  {0, 9, kPngGap},    {7, 0, kPngBlank}, {10, 0, kPngInk},
        {9, 3, kPngInk},    {12, 2, kPngInk}, {12, 3, kPngBlank}, {1, 17, kPngInk},  {3, 17, kPngBlank},
        {2, 13, kPngBlank}, {7, 10, kPngGap}, {12, 18, kPngGap},
    };
    for (const Pixel& p : kPixels)
        EXPECT_EQ(png.At(p.x, p.y), p.value) << p.x << "," << p.y;
}

TEST(PngWriter, OneRowIsAsWideAsItsGlyphs)
{
    PngGrid grid;
    grid.nGlyphWidth = 1;
    grid.nGlyphHeight = 1;
    grid.nScale = 2;
    grid.nGap = 0;
    std::string strError;
    Bytes file;
    ASSERT_TRUE(EncodePngGrid({{1}, {0}, {1}}, grid, file, strError)) << strError;
    const ReadBack png = ReadPng(file);
    // Three glyphs of one dot at 2 pixels, without gaps.
    EXPECT_EQ(png.nWidth, 6);
    EXPECT_EQ(png.nHeight, 2);
    EXPECT_EQ(png.At(1, 1), kPngInk);
    EXPECT_EQ(png.At(2, 0), kPngBlank);
    EXPECT_EQ(png.At(5, 1), kPngInk);
}

// Grey levels run from blank to ink in even steps; at one bit any non-zero
// dot is ink, and a level above the most is ink too.
TEST(PngWriter, DrawsGreyLevelsInShades)
{
    struct Case {
        int nBpp;
        Bytes dots;
        Bytes greys;
    };
    // The shade is 255 less the level's share of 255. At two bits one level is worth 85, so level
    // 1 gives 170; at four bits 200 counts as 15 and gives 0.
    const Case cases[] = {
        {1, {0, 1, 3, 255}, {kPngBlank, kPngInk, kPngInk, kPngInk}},
        {2, {0, 1, 2, 3}, {255, 170, 85, 0}},
        {4, {0, 5, 15, 200}, {255, 170, 0, 0}},
        {8, {0, 128, 255, 1}, {255, 127, 0, 254}},
    };
    for (const Case& c : cases) {
        PngGrid grid;
        grid.nGlyphWidth = 4;
        grid.nGlyphHeight = 1;
        grid.nScale = 1;
        grid.nBpp = c.nBpp;
        std::string strError;
        Bytes file;
        ASSERT_TRUE(EncodePngGrid({c.dots}, grid, file, strError)) << strError;
        EXPECT_EQ(ReadPng(file).pixels, c.greys) << c.nBpp;
    }
}

TEST(PngWriter, RefusesWhatItCannotDraw)
{
    PngGrid grid;
    grid.nGlyphWidth = 16;
    grid.nGlyphHeight = 16;
    std::string strError;
    Bytes file;
    EXPECT_FALSE(EncodePngGrid({}, grid, file, strError));
    EXPECT_EQ(strError, "no glyphs to draw");
    // A full 16 x 16 glyph, so that only the scale is wrong in the calls below.
    const std::vector<Bytes> one = {Bytes(256, 1)};
    grid.nScale = 0;
    EXPECT_FALSE(EncodePngGrid(one, grid, file, strError));
    // Would make a picture 1,600,000 pixels on each side.
    grid.nScale = 100000;
    EXPECT_FALSE(EncodePngGrid(one, grid, file, strError));
    EXPECT_EQ(strError, "picture too large");
    EXPECT_TRUE(file.empty());
}

}  // namespace
