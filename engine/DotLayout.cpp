/*
 * Maps dots to bytes and bits for the scan orders. GlyphByteCount sizes the buffer that
 * LocateDot's indexes fall into, so both must round partial bytes up in the same direction.
 */
#include "engine/DotLayout.h"

namespace {

// In size_t: a side read from a file may be as large as an int goes.
std::size_t Eighths(int n)
{
    return (static_cast<std::size_t>(n) + 7) / 8;
}

}  // namespace

std::size_t RowPitch(int nWidth)
{
    return Eighths(nWidth);
}

std::size_t GlyphByteCount(Cell cell, ScanOrder order)
{
    if (cell.nWidth <= 0 || cell.nHeight <= 0)
        return 0;
    return ScanLayoutOf(order).walk == ScanWalk::Rows ? static_cast<std::size_t>(cell.nHeight) * Eighths(cell.nWidth)
                                                      : static_cast<std::size_t>(cell.nWidth) * Eighths(cell.nHeight);
}

DotBit LocateDot(int x, int y, Cell cell, ScanOrder order)
{
    const ScanLayout layout = ScanLayoutOf(order);
    const auto ux = static_cast<std::size_t>(x);
    const auto uy = static_cast<std::size_t>(y);
    std::size_t nByte = 0;
    int k = 0;
    // For dot (3, 10) in a 16 x 16 cell, BandColumns gives byte 10 / 8 * 16 + 3 = 19 and k = 2;
    // the mask is 0x20 with the first dot high, 0x04 otherwise.
    switch (layout.walk) {
    case ScanWalk::Rows:
        nByte = uy * Eighths(cell.nWidth) + ux / 8;
        k = x % 8;
        break;
    case ScanWalk::BandColumns:
        nByte = uy / 8 * static_cast<std::size_t>(cell.nWidth) + ux;
        k = y % 8;
        break;
    case ScanWalk::Columns:
        nByte = ux * Eighths(cell.nHeight) + uy / 8;
        k = y % 8;
        break;
    }
    const unsigned mask = layout.bFirstHigh ? 0x80u >> k : 1u << k;
    return {nByte, static_cast<std::uint8_t>(mask)};
}
