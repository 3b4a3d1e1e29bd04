#pragma once

#include "engine/GlyphSettings.h"

#include <cstddef>
#include <cstdint>

// Where each dot of a W x H glyph sits in its bytes, for every scan order.

struct DotBit {
    std::size_t nByte;
    std::uint8_t nMask;
};

// Bytes of one row packed along the row, as scan orders 0 and 1 pack it:
// ceil(W / 8).
std::size_t RowPitch(int nWidth);

// Bytes of one glyph: H x ceil(W / 8) for rows, W x ceil(H / 8) for
// columns; 0 for an empty cell.
std::size_t GlyphByteCount(Cell cell, ScanOrder order);

// The byte and bit of dot (x, y); x < W, y < H.
DotBit LocateDot(int x, int y, Cell cell, ScanOrder order);
