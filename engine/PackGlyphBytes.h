#pragma once

#include <cstdint>
#include <vector>

// The raw bytes of one W x H glyph matrix (one byte a dot, non-zero for ink,
// row by row) in any scan order 0-5 (see DotLayout.h). Inverted, ink is a 0
// bit and blank a 1; fill bits stay 0 either way. Empty for an empty cell or
// an unknown order.
std::vector<std::uint8_t> PackGlyphBytes(const std::uint8_t* pDots, int nWidth, int nHeight, int nScanOrder,
                                         bool bInvert);
