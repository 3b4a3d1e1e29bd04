#pragma once

#include <cstddef>
#include <cstdint>

// Where each dot of a W x H glyph sits in its bytes, for scan orders 0-5:
// 0 rows, first dot in bit 7; 1 rows, first dot in bit 0; 2 columns in bands
// of eight rows, band after band, top dot in bit 7; 3 the same, bit 0;
// 4 each column top to bottom over the whole height, its bands of eight rows
// in turn, top dot in bit 0; 5 the same, bit 7.

struct DotBit {
    std::size_t nByte;
    std::uint8_t nMask;
};

bool IsScanOrder(int nScanOrder);

// Bytes of one glyph; 0 for an empty cell or an unknown order.
std::size_t GlyphByteCount(int nWidth, int nHeight, int nScanOrder);

// The byte and bit of dot (x, y); x < W, y < H, a known order.
DotBit LocateDot(int x, int y, int nWidth, int nHeight, int nScanOrder);
