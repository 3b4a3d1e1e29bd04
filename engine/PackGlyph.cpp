#include "engine/PackGlyph.h"

namespace {

// The bit that the k-th dot of a byte takes.
unsigned DotBit(int k, bool bFirstHigh)
{
    return bFirstHigh ? 0x80u >> k : 1u << k;
}

void PackRows(std::span<const std::uint8_t> dots, Cell cell, bool bFirstHigh, std::vector<std::uint8_t>& out)
{
    const std::size_t w = static_cast<std::size_t>(cell.nWidth);
    for (int y = 0; y < cell.nHeight; ++y) {
        const std::span<const std::uint8_t> row = dots.subspan(static_cast<std::size_t>(y) * w, w);
        for (int x0 = 0; x0 < cell.nWidth; x0 += 8) {
            unsigned acc = 0;
            for (int k = 0; k < 8 && x0 + k < cell.nWidth; ++k) {
                if (row[static_cast<std::size_t>(x0 + k)])
                    acc |= DotBit(k, bFirstHigh);
            }
            out.push_back(static_cast<std::uint8_t>(acc));
        }
    }
}

void PackBands(std::span<const std::uint8_t> dots, Cell cell, bool bFirstHigh, std::vector<std::uint8_t>& out)
{
    const std::size_t w = static_cast<std::size_t>(cell.nWidth);
    for (int b = 0; b < cell.nHeight; b += 8) {
        for (int x = 0; x < cell.nWidth; ++x) {
            unsigned acc = 0;
            for (int k = 0; k < 8 && b + k < cell.nHeight; ++k) {
                if (dots[static_cast<std::size_t>(b + k) * w + static_cast<std::size_t>(x)])
                    acc |= DotBit(k, bFirstHigh);
            }
            out.push_back(static_cast<std::uint8_t>(acc));
        }
    }
}

}  // namespace

std::vector<std::uint8_t> PackGlyph(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order)
{
    std::vector<std::uint8_t> out;
    if (cell.nWidth <= 0 || cell.nHeight <= 0 ||
        dots.size() < static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight))
        return out;
    const ScanLayout layout = ScanLayoutOf(order);
    switch (layout.walk) {
    case ScanWalk::Rows:
        out.reserve(static_cast<std::size_t>(cell.nHeight) * static_cast<std::size_t>((cell.nWidth + 7) / 8));
        PackRows(dots, cell, layout.bFirstHigh, out);
        break;
    case ScanWalk::BandColumns:
        out.reserve(static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>((cell.nHeight + 7) / 8));
        PackBands(dots, cell, layout.bFirstHigh, out);
        break;
    }
    return out;
}
