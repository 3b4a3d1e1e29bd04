#pragma once

#include "engine/GlyphSettings.h"
#include "platform/FontFace.h"

#include <cstdint>
#include <span>
#include <string_view>

// Coverage values of a W x H matrix: bpp bits a dot (1: ink or not), rows
// of pitch bytes, the first dot of a byte in its high bits, the bits beyond
// W zero.
struct Coverage {
    std::span<const std::uint8_t> bits;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bpp = 1;
};

// One drawn character as an output format receives it: what it is, its
// dots in the fixed cell, and its own box and advance from the same drawing.
struct Glyph {
    char32_t codePoint = 0;  // Unicode; 0 for a bitmap picture
    std::string_view chars;  // code page 936: two bytes, one for a half-width character, none for a bitmap
    std::uint16_t gbk = 0;   // GBK: lead << 8 | trail, a half-width character's byte; 0 for none
    Coverage dots;           // the cell as drawn, placed by the alignment
    Cell cell{0, 0};         // the fixed cell it was drawn in, or its own ink box when drawn whole
    InkBox ink;              // from the pen's start on the baseline, y up
    int advance = 0;         // pixels the pen moves past it
    // Where the pen started in the cell: the ink box's top-left dot is at
    // column penX + ink.left, row baseline - ink.top.
    int penX = 0;
    int baseline = 0;

    bool HasGbk() const { return gbk != 0; }
};
