#pragma once

// The least work FreeType needs to turn a character into a cell of
// monochrome dots: the yardstick the benchmarks hold Zell's own rendering
// against. Same load flags and the same outline-to-bitmap call as the
// renderer, but the outline is rasterised straight into an N x N cell (top
// left, baseline at the face's ascender) with no clipping, placement or
// blitting of its own. The cell's rows are the bytes of scan order 0.
// RenderGrey does the same for anti-aliased dots: 256 levels from the
// rasteriser, kept as their top four bits, two dots a byte.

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
        Rasterise(nGlyph, false, m_cell.data(), m_nPitch);
        return m_cell;
    }

    // The glyph's grey cell, (N + 1) / 2 bytes a row, the left dot in the
    // high nibble.
    const std::vector<std::uint8_t>& RenderGrey(unsigned nGlyph)
    {
        m_levels.assign(static_cast<std::size_t>(m_nPixels) * m_nPixels, 0);
        m_grey.assign(static_cast<std::size_t>((m_nPixels + 1) / 2) * m_nPixels, 0);
        Rasterise(nGlyph, true, m_levels.data(), m_nPixels);
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            const std::size_t x = i % static_cast<std::size_t>(m_nPixels), y = i / static_cast<std::size_t>(m_nPixels);
            m_grey[y * static_cast<std::size_t>((m_nPixels + 1) / 2) + x / 2] |= static_cast<std::uint8_t>(
                (m_levels[i] >> 4) << (x % 2 ? 0 : 4));
        }
        return m_grey;
    }

private:
    void Rasterise(unsigned nGlyph, bool bGrey, std::uint8_t* pBuffer, int nPitch)
    {
        const FT_Int32 target = bGrey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(m_face, nGlyph, target | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH))
            return;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return;
        FT_Bitmap bitmap{};
        bitmap.rows = static_cast<unsigned>(m_nPixels);
        bitmap.width = static_cast<unsigned>(m_nPixels);
        bitmap.pitch = nPitch;
        bitmap.buffer = pBuffer;
        bitmap.num_grays = bGrey ? 256 : 2;
        bitmap.pixel_mode = bGrey ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
        FT_Outline_Translate(&slot->outline, 0, m_nDescent * 64);
        FT_Outline_Get_Bitmap(m_library, &slot->outline, &bitmap);
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    int m_nPixels;
    int m_nPitch;
    int m_nDescent = 0;  // rows of the cell below the baseline
    std::vector<std::uint8_t> m_cell;
    std::vector<std::uint8_t> m_levels;  // RenderGrey's 8-bit dots
    std::vector<std::uint8_t> m_grey;
};
