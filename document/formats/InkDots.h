#pragma once

#include "engine/Glyph.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a format with proportional glyphs stores of a glyph: the part of its
// ink box inside the cell shrunk to the dots it lights (empty when it lights
// none), and the levels of that box, box.width x box.height, one byte a dot
// (1 for ink at one bit), row-major.
struct LitInk {
    InkBox box;
    std::vector<std::uint8_t> levels;
};

LitInk LitInkOf(const Glyph& glyph);

// A box written before a prepared glyph's own bytes, and read back from
// them (the view then holds the bytes after it).
void PutBox(std::string& prepared, const InkBox& box);
InkBox TakeBox(std::string_view& prepared);
