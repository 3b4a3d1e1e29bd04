#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The W x H matrix (one byte a dot, 1 for ink, row by row) that the bytes of
// one glyph in scan order 0-5 show, as a display draws them; bInvert when
// ink is a 0 bit. Fill bits are ignored. Empty when fewer bytes than the
// glyph needs are given, for an empty cell or an unknown order.
std::vector<std::uint8_t> UnpackGlyph(const std::uint8_t* pBytes, std::size_t nBytes, int nWidth, int nHeight,
                                      int nScanOrder, bool bInvert);
