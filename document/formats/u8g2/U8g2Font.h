#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A font in u8g2's format, as u8g2_SetFont takes it.

// One glyph: its box from the pen's start on the baseline (the top-left dot
// left columns right of the pen and top rows above the baseline), how far
// the pen moves past it, and the runs of the box's dots (DotRuns); with
// the bits those runs take for each pair of run field widths when
// CountRunBits counted them.
struct U8g2Glyph {
    char32_t codePoint = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint32_t> runs;
    std::vector<std::uint32_t> runBits;
};

// Where a piece of the font starts: the header, a glyph (codePoint set),
// the end of a section or the Unicode jump table (label set).
struct U8g2Part {
    std::size_t offset = 0;
    char32_t codePoint = 0;
    std::string label;
};

struct U8g2Font {
    std::vector<std::uint8_t> bytes;
    std::vector<U8g2Part> parts;
    std::string strError;   // why u8g2 cannot hold the glyphs; bytes empty then
    char32_t tooLarge = 0;  // the character whose glyph record is over the limit, when that is why

    bool Ok() const { return strError.empty(); }
};

// u8g2's limits for a glyph record and the fields of its box.
inline constexpr std::size_t kU8g2MaxRecord = 255;
inline constexpr int kU8g2MaxField = 127;

// Counts the glyph's run bits for every pair of field widths, and drops
// its runs when no font can hold it (its box too large for u8g2's fields
// or its record for every pair), so a font that is refused keeps little.
void CountRunBits(U8g2Glyph& glyph);

// The font of the glyphs, given in code point order, with the run-length
// field widths that make it smallest. Monospace gives every glyph the
// advance of the widest. nSize (pixels) names the size in refusals.
U8g2Font BuildU8g2Font(std::span<const U8g2Glyph> glyphs, bool bMonospace, int nSize);
