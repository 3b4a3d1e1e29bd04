#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The run-length code of a flash font's bitmap: row after row, each coded
// on its own by bytes that cover exactly its width. A byte c below 0x80 is
// a run of (c & 0x3F) + 1 dots, unlit when bit 6 is clear and at the top
// level when set; from 0x80 it is a literal of (c & 0x7F) + 1 dots whose
// levels follow, bpp bits each, the first in the high bits, the last byte
// padded with zero bits.

// The code of levels (W x H, one level of nBpp bits a byte, row-major).
std::vector<std::uint8_t> FlashRleCode(std::span<const std::uint8_t> levels, int nWidth, int nBpp);

// The W x H levels the code at bytes[at...] gives; nothing when it runs past
// the bytes or a row's codes do not end at its width.
std::optional<std::vector<std::uint8_t>> FlashRleLevels(std::span<const std::uint8_t> bytes, std::size_t at, int nWidth,
                                                        int nHeight, int nBpp);
