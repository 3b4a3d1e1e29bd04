#include "engine/UnpackGlyph.h"

#include "engine/DotLayout.h"

std::vector<std::uint8_t> UnpackGlyph(const std::uint8_t* pBytes, std::size_t nBytes, int nWidth, int nHeight,
                                      int nScanOrder, bool bInvert)
{
    const std::size_t nNeeded = GlyphByteCount(nWidth, nHeight, nScanOrder);
    if (nNeeded == 0 || nBytes < nNeeded)
        return {};
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(nWidth) * nHeight);
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const DotBit bit = LocateDot(x, y, nWidth, nHeight, nScanOrder);
            const bool bSet = (pBytes[bit.nByte] & bit.nMask) != 0;
            dots[static_cast<std::size_t>(y) * nWidth + x] = bSet != bInvert ? 1 : 0;
        }
    }
    return dots;
}
