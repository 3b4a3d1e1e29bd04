#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A GFX glyph's bitmap: the dots of its box row by row, eight to a byte,
// the first in bit 7, running on across rows without padding; only the
// last byte is filled up with 0 bits.

// The bytes of the dots (one byte a dot, 1 for ink).
std::string PackGfxBits(std::span<const std::uint8_t> dots);

// How many bytes a box of w x h dots takes.
std::size_t GfxBitCount(int nWidth, int nHeight);

// The w x h dots of the bitmap starting at offset; empty when the bytes end
// before the box does.
std::vector<std::uint8_t> UnpackGfxBits(std::span<const std::uint8_t> bytes, std::size_t offset, int nWidth,
                                        int nHeight);
