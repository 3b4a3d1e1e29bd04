#pragma once

#include "engine/Glyph.h"
#include "engine/GlyphSettings.h"

#include <cstdint>
#include <span>
#include <vector>

// Gathers the dots of a W x H glyph matrix (one byte per dot, row-major,
// non-zero = ink) eight to a byte in the scan order. Rows (orders 0, 1) give
// H x ceil(W / 8) bytes, each row packed on its own; columns (orders 2-5)
// give W x ceil(H / 8) bytes, each band of eight rows packed on its own.
// Bits of dots beyond the right edge or the bottom band are 0, inverted or
// not (bInvert: ink is a 0 bit). Empty for an empty cell or fewer dots than
// the cell holds.
//
// Worked example, W = 10, H = 3:
//
//     row 0   1 0 0 0 0 0 0 1 | 1 0
//     row 1   0 1 1 1 1 1 1 0 | 0 1
//     row 2   1 1 0 0 0 0 0 0 | 1 1
//
//   0 RowsHighLeft       81 80 7e 40 c0 c0
//       row 0: dots 0-7 take bits 7..0 (0x81); dots 8, 9 take bits 7, 6
//       and the fill bits 5..0 stay 0 (0x80).
//   1 RowsHighRight      81 01 7e 02 03 03
//       row 0: dots 0-7 take bits 0..7 (0x81); dots 8, 9 take bits 0, 1
//       (0x01).
//   2 ColumnsHighTop     a0 60 40 40 40 40 40 80 a0 60
//       column 0: rows 0, 1, 2 (1 0 1) take bits 7, 6, 5 (0xa0); one byte
//       per column of the band of rows 0-7.
//   3 ColumnsHighBottom  05 06 02 02 02 02 02 01 05 06
//       column 0: the same dots take bits 0, 1, 2 (0x05).
//
// With H = 9 the orders 2 and 3 give a second band, holding row 8 alone:
// its dot lands in bit 7 (order 2) or bit 0 (order 3). Orders 4 and 5 walk
// each column over its whole height first: column 0 gives its band of rows
// 0-7, then its byte of row 8, before column 1 begins.
std::vector<std::uint8_t> PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order,
                                    bool bInvert = false);

// The same bytes into out, so a run can reuse one buffer per glyph.
void PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert,
               std::vector<std::uint8_t>& out);

// The bytes PackGlyph gives, made from the glyph already packed in rows as
// scan order 0 packs it (H rows of ceil(W / 8) bytes, the bits beyond W
// zero): copied, bit-reversed or transposed eight by eight. out is empty
// for an empty cell or fewer rows than the cell holds.
void RepackRows(std::span<const std::uint8_t> rows, Cell cell, ScanOrder order, bool bInvert,
                std::vector<std::uint8_t>& out);

// The bytes of a glyph's 1-bit coverage in the scan order: the packing every
// fixed-cell format writes. out is empty for an empty cell.
void PackGlyph(const Coverage& dots, ScanOrder order, bool bInvert, std::vector<std::uint8_t>& out);
