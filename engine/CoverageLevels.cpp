/*
 * Packs 8-bit coverage into rows of 1-, 2-, 4- or 8-bit levels and reads single levels back.
 * PackLevels sizes the output and picks the depth once per glyph, so the row loops below it run
 * with constant shifts. Packing and LevelAt share one layout: a byte's first dot in its high bits,
 * and each row starting on a new byte.
 */
#include "engine/CoverageLevels.h"

namespace {

// One row at a depth known when compiled: a byte's dots at fixed shifts.
template <int Bpp>
void PackRow(const std::uint8_t* src, int nWidth, std::uint8_t* dst)
{
    constexpr int kPerByte = 8 / Bpp;
    const int nWhole = nWidth / kPerByte;
    for (int b = 0; b < nWhole; ++b, src += kPerByte) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k)
            byte = byte << Bpp | static_cast<unsigned>(src[k] >> (8 - Bpp));
        dst[b] = static_cast<std::uint8_t>(byte);
    }
    // The last dots fill only part of a byte, so they are moved up to its high bits and the bits
    // below stay 0. At 2 bits and width 5, the fifth dot with coverage 200 is level 3, shifted by
    // 2 * (4 - 1) = 6 to give 0xC0.
    if (const int nLeft = nWidth - nWhole * kPerByte; nLeft > 0) {
        unsigned byte = 0;
        for (int k = 0; k < nLeft; ++k)
            byte = byte << Bpp | static_cast<unsigned>(src[k] >> (8 - Bpp));
        dst[nWhole] = static_cast<std::uint8_t>(byte << (Bpp * (kPerByte - nLeft)));
    }
}

// Four bits a dot, the common grey depth: two dots a byte, the left in the
// high nibble.
template <>
void PackRow<4>(const std::uint8_t* src, int nWidth, std::uint8_t* dst)
{
    const int nWhole = nWidth / 2;
    for (int b = 0; b < nWhole; ++b)
        dst[b] = static_cast<std::uint8_t>((src[2 * b] & 0xF0) | src[2 * b + 1] >> 4);
    if (nWidth % 2)
        dst[nWhole] = static_cast<std::uint8_t>(src[nWidth - 1] & 0xF0);
}

template <int Bpp>
void PackRows(const std::uint8_t* coverage, int nWidth, int nHeight, std::size_t nPitch, std::uint8_t* rows)
{
    for (int y = 0; y < nHeight; ++y)
        PackRow<Bpp>(coverage + static_cast<std::size_t>(y) * nWidth, nWidth,
                     rows + static_cast<std::size_t>(y) * nPitch);
}

}  // namespace

void PackLevels(std::span<const std::uint8_t> coverage, int nWidth, int nHeight, int nBpp,
                std::vector<std::uint8_t>& rows)
{
    const std::size_t nPitch = CoveragePitch(nWidth, nBpp);
    rows.assign(nPitch * static_cast<std::size_t>(nHeight), 0);
    switch (nBpp) {
    case 1:
        return PackRows<1>(coverage.data(), nWidth, nHeight, nPitch, rows.data());
    case 2:
        return PackRows<2>(coverage.data(), nWidth, nHeight, nPitch, rows.data());
    case 4:
        return PackRows<4>(coverage.data(), nWidth, nHeight, nPitch, rows.data());
    default:
        return PackRows<8>(coverage.data(), nWidth, nHeight, nPitch, rows.data());
    }
}

unsigned LevelAt(const Coverage& dots, int x, int y)
{
    const int nPerByte = 8 / dots.bpp;
    const std::uint8_t byte = dots.bits[static_cast<std::size_t>(y) * dots.pitch + x / nPerByte];
    // At 2 bits, x = 5 is the second dot of byte 1: the shift is 8 - 2 * 2 = 4. Neither x nor y is
    // checked against the size.
    const int nShift = 8 - dots.bpp * (x % nPerByte + 1);
    return (byte >> nShift) & ((1u << dots.bpp) - 1);
}
