/*
 * Turns packed glyph bytes back into one byte a dot, finding each dot through LocateDot as
 * PackGlyph does, so the same cell, order and inversion must be given to both.
 */
#include "engine/UnpackGlyph.h"

#include "engine/DotLayout.h"

std::vector<std::uint8_t> UnpackGlyph(std::span<const std::uint8_t> bytes, Cell cell, ScanOrder order, bool bInvert)
{
    // Longer input is accepted, and the bytes past nNeeded are not read.
    const std::size_t nNeeded = GlyphByteCount(cell, order);
    if (nNeeded == 0 || bytes.size() < nNeeded)
        return {};
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight));
    for (int y = 0; y < cell.nHeight; ++y) {
        for (int x = 0; x < cell.nWidth; ++x) {
            const DotBit bit = LocateDot(x, y, cell, order);
            const bool bSet = (bytes[bit.nByte] & bit.nMask) != 0;
            dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.nWidth) + static_cast<std::size_t>(x)] =
                bSet != bInvert ? 1 : 0;
        }
    }
    return dots;
}
