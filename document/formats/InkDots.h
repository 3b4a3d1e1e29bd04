#pragma once

#include "engine/Glyph.h"

#include <cstdint>
#include <vector>

// The dots of a glyph's ink box, ink.width x ink.height, one byte a dot
// (1 for ink), row-major, cut from its fixed-cell dots: what a format with
// proportional glyphs stores. Dots of the box that lie outside the cell
// are 0.
std::vector<std::uint8_t> InkDots(const Glyph& glyph);
