#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class U8g2BitWriter;

// The run-length code of u8g2's glyphs. The dots of a glyph's box, read row
// after row as one stream, are pairs of a run of blank dots (a field of
// bits0 bits) and a run of ink dots (bits1 bits), each pair followed by a
// 1 bit for every time it repeats and a 0 bit.

// The lengths of the stream's runs, blank and ink by turns, blank first
// (that one may be 0); dots are one byte each, nonzero for ink.
std::vector<std::uint32_t> DotRuns(std::span<const std::uint8_t> dots);

// How many pairs start a group and how many repeat the one before, with
// fields of bits0 and bits1 bits; the same for every width that splits no run.
struct RunGroups {
    std::size_t nFresh = 0;
    std::size_t nRepeats = 0;
};
RunGroups CountGroups(std::span<const std::uint32_t> runs, int bits0, int bits1);

// Bits the runs take with fields of bits0 and bits1 bits.
std::size_t RunBits(std::span<const std::uint32_t> runs, int bits0, int bits1);

// Appends the runs' code.
void WriteRuns(std::span<const std::uint32_t> runs, int bits0, int bits1, U8g2BitWriter& bits);
