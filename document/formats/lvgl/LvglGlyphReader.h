#pragma once

#include "document/GlyphFileReader.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads the glyphs of an LVGL font's bitmaps into a decoded file, each only
// after its box is checked against the cell limits and the dots the file
// may hold, and its bitmap against the bytes.
class LvglGlyphReader {
public:
    LvglGlyphReader(std::span<const std::uint8_t> bitmaps, int bpp, bool bCompressed, DecodedFile& file);

    // Adds the glyph of codePoint with box's numbers whose bitmap starts at
    // bit nFirstBit; false, with the reason in the file, when it cannot.
    bool Add(char32_t codePoint, const LvglGlyph& box, std::size_t nFirstBit);

private:
    std::span<const std::uint8_t> m_bitmaps;
    int m_bpp;
    bool m_bCompressed;
    DecodedFile& m_file;
    std::size_t m_nDots = 0;
};
