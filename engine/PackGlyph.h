#pragma once

#include <cstdint>
#include <string>

// Scan orders: 0 rows, first dot in bit 7; 1 rows, first dot in bit 0;
// 2 columns in bands of eight rows, top dot in bit 7; 3 the same, bit 0.

// The byte list of one glyph matrix: "0x.." tokens separated by ", ", the
// last followed by a space alone, CR LF after every 16th token.
std::string PackGlyph(const std::uint8_t* pDots, int nWidth, int nHeight, int nScanOrder);
