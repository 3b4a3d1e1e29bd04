#include "document/GlyphPicture.h"

#include "platform/PngWriter.h"

bool WriteGlyphPicture(const std::string& strPath, const DecodedFile& file, std::string& strError)
{
    std::vector<std::vector<std::uint8_t>> glyphs;
    glyphs.reserve(file.glyphs.size());
    for (const DecodedGlyph& glyph : file.glyphs)
        glyphs.push_back(glyph.dots);
    PngGrid grid;
    grid.nGlyphWidth = file.cell.nWidth;
    grid.nGlyphHeight = file.cell.nHeight;
    return WritePngGrid(strPath, glyphs, grid, strError);
}
