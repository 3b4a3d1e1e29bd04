#pragma once

// The least work FreeType needs to turn a character into monochrome dots:
// the yardstick the benchmarks hold Zell's own rendering against. Same load
// flags and the same outline-to-bitmap path as the renderer.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class BareFreeType {
public:
    BareFreeType(const std::string& strFile, int nIndex, int nPixels)
    {
        if (FT_Init_FreeType(&m_library) || FT_New_Face(m_library, strFile.c_str(), nIndex, &m_face) ||
            FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(nPixels)))
            throw std::runtime_error("cannot open " + strFile);
    }
    ~BareFreeType()
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    BareFreeType(const BareFreeType&) = delete;
    BareFreeType& operator=(const BareFreeType&) = delete;

    // Renders one code point into the bitmap buffer; returns its width and
    // height (pitch is (width + 7) / 8).
    void Render(char32_t codePoint, int& nWidth, int& nHeight)
    {
        nWidth = nHeight = 0;
        const FT_UInt glyph = FT_Get_Char_Index(m_face, codePoint);
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH))
            return;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return;
        const FT_Pos left = slot->metrics.horiBearingX & -64;
        const FT_Pos top = (slot->metrics.horiBearingY + 63) & -64;
        const FT_Pos right = (slot->metrics.horiBearingX + slot->metrics.width + 63) & -64;
        const FT_Pos bottom = (slot->metrics.horiBearingY - slot->metrics.height) & -64;
        nWidth = static_cast<int>((right - left) / 64);
        nHeight = static_cast<int>((top - bottom) / 64);
        const int pitch = (nWidth + 7) / 8;
        m_bits.assign(static_cast<std::size_t>(pitch) * nHeight, 0);
        FT_Bitmap bitmap{};
        bitmap.rows = static_cast<unsigned>(nHeight);
        bitmap.width = static_cast<unsigned>(nWidth);
        bitmap.pitch = pitch;
        bitmap.buffer = m_bits.data();
        bitmap.num_grays = 2;
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        FT_Outline_Translate(&slot->outline, -left, -bottom);
        FT_Outline_Get_Bitmap(m_library, &slot->outline, &bitmap);
    }

    const std::vector<std::uint8_t>& Bits() const { return m_bits; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::vector<std::uint8_t> m_bits;
};
