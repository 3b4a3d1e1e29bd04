/*
 * Packs a glyph's dots into a new zeroed buffer, setting bits one dot at a time where LocateDot
 * puts them.
 */
#include "engine/PackGlyphBytes.h"

#include "engine/DotLayout.h"

std::vector<std::uint8_t> PackGlyphBytes(const std::uint8_t* pDots, int nWidth, int nHeight, int nScanOrder,
                                         bool bInvert)
{
    std::vector<std::uint8_t> bytes(GlyphByteCount(nWidth, nHeight, nScanOrder));
    // pDots carries no length, so past this point it must hold nWidth x nHeight bytes.
    if (bytes.empty())
        return bytes;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const bool bInk = pDots[static_cast<std::size_t>(y) * nWidth + x] != 0;
            if (bInk != bInvert) {
                const DotBit bit = LocateDot(x, y, nWidth, nHeight, nScanOrder);
                bytes[bit.nByte] |= bit.nMask;
            }
        }
    }
    return bytes;
}
