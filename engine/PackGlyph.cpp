#include "engine/PackGlyph.h"

#include "engine/DotLayout.h"

std::vector<std::uint8_t> PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert)
{
    std::vector<std::uint8_t> bytes(GlyphByteCount(cell, order));
    if (bytes.empty() || dots.size() < static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight))
        return {};
    for (int y = 0; y < cell.nHeight; ++y) {
        const std::size_t nRow = static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.nWidth);
        for (int x = 0; x < cell.nWidth; ++x) {
            if ((dots[nRow + static_cast<std::size_t>(x)] != 0) != bInvert) {
                const DotBit bit = LocateDot(x, y, cell, order);
                bytes[bit.nByte] |= bit.nMask;
            }
        }
    }
    return bytes;
}
