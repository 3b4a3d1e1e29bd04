#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Glyph matrices drawn as one grayscale PNG: a grid of glyphs in reading
// order, each dot a square of nScale pixels, black for ink and white for
// blank, with grey gaps of nGap pixels between glyphs.

struct PngGrid {
    int nGlyphWidth = 0;
    int nGlyphHeight = 0;
    int nColumns = 16;  // glyphs a row
    int nScale = 4;
    int nGap = 2;
    // Bits of each dot's level: with 1 any non-zero dot is ink; with more a
    // dot is a level from blank (0) to ink (all bits set), in shades.
    int nBpp = 1;
};

inline constexpr std::uint8_t kPngInk = 0x00;
inline constexpr std::uint8_t kPngBlank = 0xFF;
inline constexpr std::uint8_t kPngGap = 0xC0;

// The PNG file's bytes into png. Each glyph is W x H bytes, one a dot, row
// by row, non-zero for ink (or a level, see nBpp). False, with the reason in strError, when there
// is nothing to draw or the picture would be too large.
bool EncodePngGrid(const std::vector<std::vector<std::uint8_t>>& glyphs, const PngGrid& grid,
                   std::vector<std::uint8_t>& png, std::string& strError);

// W x H pixels of four bytes (red, green, blue, alpha), row by row, as one
// PNG file's bytes into png. False, with the reason in strError, for no
// pixels or a picture too large.
bool EncodeRgbaPng(int nWidth, int nHeight, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png,
                   std::string& strError);
