#include "platform/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ReadBack {
    int nWidth = 0;
    int nHeight = 0;
    Bytes pixels;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

ReadBack ReadPng(const Bytes& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ReadBack out;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return out;
    image.format = PNG_FORMAT_GRAY;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        return {};
    out.nWidth = static_cast<int>(image.width);
    out.nHeight = static_cast<int>(image.height);
    return out;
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
    ASSERT_EQ(png.nWidth, 13);
    ASSERT_EQ(png.nHeight, 19);
    struct Pixel {
        int x, y;
        std::uint8_t value;
    };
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
    EXPECT_EQ(png.nWidth, 6);
    EXPECT_EQ(png.nHeight, 2);
    EXPECT_EQ(png.At(1, 1), kPngInk);
    EXPECT_EQ(png.At(2, 0), kPngBlank);
    EXPECT_EQ(png.At(5, 1), kPngInk);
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
    const std::vector<Bytes> one = {Bytes(256, 1)};
    grid.nScale = 0;
    EXPECT_FALSE(EncodePngGrid(one, grid, file, strError));
    grid.nScale = 100000;
    EXPECT_FALSE(EncodePngGrid(one, grid, file, strError));
    EXPECT_EQ(strError, "picture too large");
    EXPECT_TRUE(file.empty());
}

}  // namespace
