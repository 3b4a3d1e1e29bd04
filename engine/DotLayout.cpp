#include "engine/DotLayout.h"

namespace {

bool IsRows(int nScanOrder)
{
    return nScanOrder == 0 || nScanOrder == 1;
}

bool IsHighFirst(int nScanOrder)
{
    return nScanOrder == 0 || nScanOrder == 2 || nScanOrder == 5;
}

std::size_t Eighths(int n)
{
    return static_cast<std::size_t>(n + 7) / 8;
}

}  // namespace

bool IsScanOrder(int nScanOrder)
{
    return nScanOrder >= 0 && nScanOrder <= 5;
}

std::size_t GlyphByteCount(int nWidth, int nHeight, int nScanOrder)
{
    if (nWidth <= 0 || nHeight <= 0 || !IsScanOrder(nScanOrder))
        return 0;
    return IsRows(nScanOrder) ? static_cast<std::size_t>(nHeight) * Eighths(nWidth)
                              : static_cast<std::size_t>(nWidth) * Eighths(nHeight);
}

DotBit LocateDot(int x, int y, int nWidth, int nHeight, int nScanOrder)
{
    const auto ux = static_cast<std::size_t>(x);
    const auto uy = static_cast<std::size_t>(y);
    std::size_t nByte = 0;
    int k = 0;
    if (IsRows(nScanOrder)) {
        nByte = uy * Eighths(nWidth) + ux / 8;
        k = x % 8;
    } else if (nScanOrder <= 3) {
        nByte = uy / 8 * static_cast<std::size_t>(nWidth) + ux;
        k = y % 8;
    } else {
        nByte = ux * Eighths(nHeight) + uy / 8;
        k = y % 8;
    }
    const unsigned mask = IsHighFirst(nScanOrder) ? 0x80u >> k : 1u << k;
    return {nByte, static_cast<std::uint8_t>(mask)};
}
