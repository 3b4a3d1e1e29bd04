#pragma once

// The least work FreeType needs to turn a character into a cell of
// monochrome dots: the yardstick the benchmarks hold Zell's own rendering
// against. Same load flags and the same outline-to-bitmap call as the
// renderer, but the outline is rasterised straight into an N x N cell (top
// left, baseline at the face's ascender) with no clipping, placement or
// blitting of its own. The cell's rows are the bytes of scan order 0.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class BareFreeType {
public:
    BareFreeType(const std::string& strFile, int nIndex, int nPixels) : m_nPixels(nPixels), m_nPitch((nPixels + 7) / 8)
    {
        if (FT_Init_FreeType(&m_library) || FT_New_Face(m_library, strFile.c_str(), nIndex, &m_face) ||
            FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(nPixels)))
            throw std::runtime_error("cannot open " + strFile);
        m_nDescent = nPixels - static_cast<int>((m_face->size->metrics.ascender + 63) >> 6);
        m_cell.resize(static_cast<std::size_t>(m_nPitch) * nPixels);
    }
    ~BareFreeType()
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    BareFreeType(const BareFreeType&) = delete;
    BareFreeType& operator=(const BareFreeType&) = delete;

    // Looked up apart from Render, so a loop can leave the cmap out.
    unsigned GlyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(m_face, codePoint); }

    // The glyph's cell, (N + 7) / 8 bytes a row, leftmost dot in bit 7; blank
    // when the glyph does not load or is not an outline.
    const std::vector<std::uint8_t>& Render(unsigned nGlyph)
    {
        std::fill(m_cell.begin(), m_cell.end(), 0);
        if (FT_Load_Glyph(m_face, nGlyph,
                          FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH))
            return m_cell;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return m_cell;
        FT_Bitmap bitmap{};
        bitmap.rows = static_cast<unsigned>(m_nPixels);
        bitmap.width = static_cast<unsigned>(m_nPixels);
        bitmap.pitch = m_nPitch;
        bitmap.buffer = m_cell.data();
        bitmap.num_grays = 2;
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        FT_Outline_Translate(&slot->outline, 0, m_nDescent * 64);
        FT_Outline_Get_Bitmap(m_library, &slot->outline, &bitmap);
        return m_cell;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    int m_nPixels;
    int m_nPitch;
    int m_nDescent = 0;  // rows of the cell below the baseline
    std::vector<std::uint8_t> m_cell;
};
