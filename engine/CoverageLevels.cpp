/*
 * Packs byte-wide coverage into levels of a few bits and reads single levels back; both sides use
 * the same shift, so they must change together. The depth must divide 8, as a level never spans
 * two bytes.
 */
#include "engine/CoverageLevels.h"

void PackLevels(std::span<const std::uint8_t> coverage, int nWidth, int nHeight, int nBpp,
                std::vector<std::uint8_t>& rows)
{
    const std::size_t nPitch = CoveragePitch(nWidth, nBpp);
    rows.assign(nPitch * static_cast<std::size_t>(nHeight), 0);
    const int nPerByte = 8 / nBpp;
    for (int y = 0; y < nHeight; ++y) {
        const std::uint8_t* src = coverage.data() + static_cast<std::size_t>(y) * nWidth;
        std::uint8_t* dst = rows.data() + static_cast<std::size_t>(y) * nPitch;
        for (int x = 0; x < nWidth; ++x) {
            // At 2 bits, coverage 200 at x = 1 becomes level 3, shifted by 8 - 2 * 2 = 4 to 0x30.
            const int nShift = 8 - nBpp * (x % nPerByte + 1);
            dst[x / nPerByte] |= static_cast<std::uint8_t>((src[x] >> (8 - nBpp)) << nShift);
        }
    }
}

unsigned LevelAt(const Coverage& dots, int x, int y)
{
    const int nPerByte = 8 / dots.bpp;
    const std::uint8_t byte = dots.bits[static_cast<std::size_t>(y) * dots.pitch + x / nPerByte];
    const int nShift = 8 - dots.bpp * (x % nPerByte + 1);
    return (byte >> nShift) & ((1u << dots.bpp) - 1);
}
