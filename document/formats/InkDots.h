#pragma once

#include "engine/Glyph.h"

#include <cstdint>
#include <vector>

// What a format with proportional glyphs stores of a glyph: the part of its
// ink box inside the cell shrunk to the dots it lights (empty when it lights
// none), and the levels of that box, box.width x box.height, one byte a dot
// (1 for ink at one bit), row-major.
struct LitInk {
    InkBox box;
    std::vector<std::uint8_t> levels;
    // The box's top-left dot in the glyph's cell.
    int cellX = 0;
    int cellY = 0;
};

enum class LitLevels { Made, Skipped };

// The lit box, and its levels unless skipped (for a format that copies the
// cell's rows as they are).
LitInk LitInkOf(const Glyph& glyph, LitLevels levels = LitLevels::Made);
