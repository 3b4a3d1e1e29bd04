/*
 * Packs a glyph's dots eight to a byte in a scan order, by two routes that give the same bytes.
 * From one byte a dot, each dot's bit is set where LocateDot puts it. From packed rows, whole
 * bytes are handled at once: ScanLayoutOf decides between mirroring them in place and transposing
 * blocks of eight by eight. Both routes size and zero the caller's buffer first, and empty it when
 * the input is too short.
 */
#include "engine/PackGlyph.h"

#include "engine/DotLayout.h"

#include <algorithm>
#include <array>

namespace {

// Entry b holds b with its bits mirrored: 0x01 gives 0x80 and 0x06 gives 0x60.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            table[b] |= static_cast<std::uint8_t>((b >> k & 1) << (7 - k));
    return table;
}();

// The 8 x 8 bit matrix with element (i, j) at bit 8i + j, transposed.
std::uint64_t Transpose8(std::uint64_t x)
{
    // Each step swaps across the diagonal by XOR: single bits 7 apart, then 2 x 2 blocks 14 apart,
    // then 4 x 4 blocks 28 apart. Element (1, 0) at bit 8 thus moves to bit 1.
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// The bits of the first n dots of a byte: from bit 7 down, or from bit 0 up.
std::uint8_t FirstDots(int n, bool bFirstHigh)
{
    // n runs from 1 to 8: 3 gives 0x07, or 0xe0 when the first dot is bit 7.
    const auto nLow = static_cast<std::uint8_t>((1u << n) - 1);
    return bFirstHigh ? kReversed[nLow] : nLow;
}

void RepackAlongRows(std::span<const std::uint8_t> rows, Cell cell, ScanLayout layout, bool bInvert,
                     std::vector<std::uint8_t>& out)
{
    const std::size_t nPitch = RowPitch(cell.nWidth);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = layout.bFirstHigh ? rows[i] : kReversed[rows[i]];
        if (bInvert) {
            // Only real dots are flipped, so fill bits stay 0: with W = 10 the second byte of a
            // row has 2 dots, and the mask is 0xc0 or 0x03.
            const int nDots = std::min(8, cell.nWidth - static_cast<int>(i % nPitch) * 8);
            out[i] ^= FirstDots(nDots, layout.bFirstHigh);
        }
    }
}

// Each band of eight rows, eight columns at a time: row k of the band lands
// in bit k (or 7 - k) of each column's byte, which goes where the layout
// puts the band's top dot of that column.
void RepackAlongColumns(std::span<const std::uint8_t> rows, Cell cell, ScanOrder order, bool bInvert,
                        std::vector<std::uint8_t>& out)
{
    const ScanLayout layout = ScanLayoutOf(order);
    const std::size_t nPitch = RowPitch(cell.nWidth);
    for (int nTop = 0; nTop < cell.nHeight; nTop += 8) {
        const int nRows = std::min(8, cell.nHeight - nTop);
        for (std::size_t g = 0; g < nPitch; ++g) {
            std::uint64_t x = 0;
            for (int k = 0; k < nRows; ++k)
                x |= std::uint64_t{rows[static_cast<std::size_t>(nTop + k) * nPitch + g]} << (8 * k);
            x = Transpose8(x);
            // Fill columns have no byte in out: W = 10 ends the second group after c = 1.
            for (int c = 0; c < 8 && static_cast<int>(8 * g) + c < cell.nWidth; ++c) {
                // A row's leftmost dot is bit 7, so column c is byte 7 - c after the transpose,
                // its top dot in bit 0.
                auto column = static_cast<std::uint8_t>(x >> (8 * (7 - c)));
                if (layout.bFirstHigh)
                    column = kReversed[column];
                if (bInvert)
                    column ^= FirstDots(nRows, layout.bFirstHigh);
                out[LocateDot(static_cast<int>(8 * g) + c, nTop, cell, order).nByte] = column;
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert)
{
    std::vector<std::uint8_t> bytes;
    PackGlyph(dots, cell, order, bInvert, bytes);
    return bytes;
}

void PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert,
               std::vector<std::uint8_t>& out)
{
    out.assign(GlyphByteCount(cell, order), 0);
    if (out.empty() || dots.size() < static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight)) {
        out.clear();
        return;
    }
    for (int y = 0; y < cell.nHeight; ++y) {
        const std::size_t nRow = static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.nWidth);
        for (int x = 0; x < cell.nWidth; ++x) {
            if ((dots[nRow + static_cast<std::size_t>(x)] != 0) != bInvert) {
                const DotBit bit = LocateDot(x, y, cell, order);
                out[bit.nByte] |= bit.nMask;
            }
        }
    }
}

void RepackRows(std::span<const std::uint8_t> rows, Cell cell, ScanOrder order, bool bInvert,
                std::vector<std::uint8_t>& out)
{
    // rows must not view out's own storage, because this overwrites it before they are read.
    out.assign(GlyphByteCount(cell, order), 0);
    if (out.empty() || rows.size() < GlyphByteCount(cell, ScanOrder::RowsHighLeft)) {
        out.clear();
        return;
    }
    const ScanLayout layout = ScanLayoutOf(order);
    if (layout.walk == ScanWalk::Rows)
        RepackAlongRows(rows, cell, layout, bInvert, out);
    else
        RepackAlongColumns(rows, cell, order, bInvert, out);
}

void PackGlyph(const Coverage& dots, ScanOrder order, bool bInvert, std::vector<std::uint8_t>& out)
{
    RepackRows(dots.bits, {dots.width, dots.height}, order, bInvert, out);
}
