/*
 * Lays decoded glyphs out as equally sized tiles for the PNG encoder, first padding or cropping
 * those whose cell differs from the file's.
 */
#include "document/GlyphPicture.h"

#include "platform/PngWriter.h"

#include <algorithm>

namespace {

// Copies dot by dot because the two widths give different row strides: row 1 of an 8-wide glyph
// starts at index 8, but at 16 in a 16-wide cell. Dots the glyph does not cover stay 0.
std::vector<std::uint8_t> Widened(const DecodedGlyph& glyph, Cell cell)
{
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight));
    const int nWidth = std::min(glyph.cell.nWidth, cell.nWidth);
    for (int y = 0; y < std::min(glyph.cell.nHeight, cell.nHeight); ++y)
        for (int x = 0; x < nWidth; ++x)
            dots[static_cast<std::size_t>(y) * cell.nWidth + x] =
                glyph.dots[static_cast<std::size_t>(y) * glyph.cell.nWidth + x];
    return dots;
}

}  // namespace

bool DrawGlyphPicture(const DecodedFile& file, std::vector<std::uint8_t>& png, std::string& strError)
{
    std::vector<std::vector<std::uint8_t>> glyphs;
    glyphs.reserve(file.glyphs.size());
    // A half-width glyph keeps its dots at the left of a full cell.
    for (const DecodedGlyph& glyph : file.glyphs)
        glyphs.push_back(glyph.cell == file.cell ? glyph.dots : Widened(glyph, file.cell));
    PngGrid grid;
    grid.nGlyphWidth = file.cell.nWidth;
    grid.nGlyphHeight = file.cell.nHeight;
    return EncodePngGrid(glyphs, grid, png, strError);
}
