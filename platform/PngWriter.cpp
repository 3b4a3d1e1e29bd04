/*
 * Turns glyph matrices, or a ready RGBA buffer, into the bytes of a PNG file in memory. A grid is
 * checked, composed into one grey picture and then encoded; RGBA pixels go to the same encoder
 * after a size check. A false result leaves png empty.
 */
#include "platform/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// Keeps a picture within what libpng and memory take.
constexpr long long kMaxPixels = 1LL << 28;

// Grey pixels of one byte each, rows packed without padding, as WritePng's row stride of 0
// expects.
struct Picture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> pixels;
};

std::string CheckGrid(std::size_t nGlyphs, const PngGrid& grid)
{
    if (nGlyphs == 0)
        return "no glyphs to draw";
    if (grid.nGlyphWidth <= 0 || grid.nGlyphHeight <= 0 || grid.nColumns <= 0 || grid.nScale <= 0 || grid.nGap < 0)
        return "bad picture grid";
    // Fewer glyphs than columns narrow the picture, and a part row counts as a row: 20 glyphs in
    // 16 columns make (20 + 15) / 16 = 2 rows.
    const long long nColumns = std::min<long long>(grid.nColumns, static_cast<long long>(nGlyphs));
    const long long nRows = (static_cast<long long>(nGlyphs) + grid.nColumns - 1) / grid.nColumns;
    // Each column brings a gap and the last one is taken off: 16 glyphs 8 dots wide at scale 4 and
    // gap 2 give 16 * 34 - 2 = 542 pixels.
    const long long w = nColumns * (grid.nGlyphWidth * static_cast<long long>(grid.nScale) + grid.nGap) - grid.nGap;
    const long long h = nRows * (grid.nGlyphHeight * static_cast<long long>(grid.nScale) + grid.nGap) - grid.nGap;
    if (w * h > kMaxPixels)
        return "picture too large";
    return {};
}

// A dot's grey: blank for none, ink for any at one bit, else its level's
// share of the way from blank to ink, rounded.
std::uint8_t DotGrey(std::uint8_t dot, int nBpp)
{
    if (nBpp <= 1)
        return dot ? kPngInk : kPngBlank;
    // At 2 bits max is 3, so level 1 gives 255 - (255 + 1) / 3 = 170. A dot above max counts as
    // full ink.
    const int max = (1 << std::min(nBpp, 8)) - 1;
    const int level = std::min<int>(dot, max);
    return static_cast<std::uint8_t>(kPngBlank - ((kPngBlank - kPngInk) * level + max / 2) / max);
}

void DrawGlyph(Picture& picture, const std::vector<std::uint8_t>& dots, const PngGrid& grid, int x0, int y0)
{
    for (int y = 0; y < grid.nGlyphHeight * grid.nScale; ++y) {
        std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y0 + y) * picture.nWidth + x0;
        for (int x = 0; x < grid.nGlyphWidth * grid.nScale; ++x) {
            // Dividing by the scale maps a pixel back to its dot: at scale 4, pixels 4 to 7 of a
            // row all show dot 1. Dots missing from a short glyph are drawn blank.
            const std::size_t dot = static_cast<std::size_t>(y / grid.nScale) * grid.nGlyphWidth + x / grid.nScale;
            row[x] = dot < dots.size() ? DotGrey(dots[dot], grid.nBpp) : kPngBlank;
        }
    }
}

// Relies on CheckGrid having passed: it divides by nColumns, and its sizes must follow the same
// formula as the one checked there.
Picture Compose(const std::vector<std::vector<std::uint8_t>>& glyphs, const PngGrid& grid)
{
    const int nColumns = std::min(grid.nColumns, static_cast<int>(glyphs.size()));
    const int nRows = static_cast<int>((glyphs.size() + grid.nColumns - 1) / grid.nColumns);
    const int cxStep = grid.nGlyphWidth * grid.nScale + grid.nGap;
    const int cyStep = grid.nGlyphHeight * grid.nScale + grid.nGap;
    Picture picture;
    picture.nWidth = nColumns * cxStep - grid.nGap;
    picture.nHeight = nRows * cyStep - grid.nGap;
    // Only glyph cells are painted over this grey, so the gaps keep it, and so do the unused cells
    // of a last row that is not full.
    picture.pixels.assign(static_cast<std::size_t>(picture.nWidth) * picture.nHeight, kPngGap);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int column = static_cast<int>(i % grid.nColumns);
        const int row = static_cast<int>(i / grid.nColumns);
        DrawGlyph(picture, glyphs[i], grid, column * cxStep, row * cyStep);
    }
    return picture;
}

// Encodes W x H pixels of the libpng format into png.
bool WritePng(int nWidth, int nHeight, png_uint_32 format, const std::uint8_t* pixels, std::vector<std::uint8_t>& png,
              std::string& strError)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = format;
    // The first call measures, the second writes.
    png_alloc_size_t nBytes = 0;
    bool bDone = png_image_write_to_memory(&image, nullptr, &nBytes, 0, pixels, 0, nullptr) != 0;
    if (bDone) {
        png.resize(nBytes);
        // nBytes goes in as the buffer's size and comes back as the bytes written, to which png is
        // then cut.
        bDone = png_image_write_to_memory(&image, png.data(), &nBytes, 0, pixels, 0, nullptr) != 0;
        png.resize(nBytes);
    }
    if (!bDone) {
        strError = std::string("cannot encode the picture: ") + image.message;
        png.clear();
    }
    png_image_free(&image);
    return bDone;
}

}  // namespace

bool EncodePngGrid(const std::vector<std::vector<std::uint8_t>>& glyphs, const PngGrid& grid,
                   std::vector<std::uint8_t>& png, std::string& strError)
{
    png.clear();
    strError = CheckGrid(glyphs.size(), grid);
    if (!strError.empty())
        return false;
    const Picture picture = Compose(glyphs, grid);
    return WritePng(picture.nWidth, picture.nHeight, PNG_FORMAT_GRAY, picture.pixels.data(), png, strError);
}

bool EncodeRgbaPng(int nWidth, int nHeight, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png,
                   std::string& strError)
{
    png.clear();
    strError.clear();
    // The length must match exactly, since libpng is given only the width and height and reads
    // that many pixels from the buffer.
    if (nWidth <= 0 || nHeight <= 0 || rgba.size() != 4 * static_cast<std::size_t>(nWidth) * nHeight)
        strError = "no picture to draw";
    else if (static_cast<long long>(nWidth) * nHeight > kMaxPixels)
        strError = "picture too large";
    if (!strError.empty())
        return false;
    return WritePng(nWidth, nHeight, PNG_FORMAT_RGBA, rgba.data(), png, strError);
}
