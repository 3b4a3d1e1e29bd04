/*
 * Reduces colour pixels to one luma byte each, either a row at a time through a fill callback or
 * as a whole plane. The whole-plane conversion runs the same row callback into its own buffer, so
 * both ways give the same values.
 */
#include "document/GreyPlane.h"

#include <algorithm>

namespace {

std::uint8_t Luma(unsigned r, unsigned g, unsigned b)
{
    // The weights add up to 1000, so white stays 255: (255000 + 500) / 1000. The 500 rounds to
    // nearest; pure red gives 76745 / 1000 = 76.
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace

std::uint8_t LumaOf(std::uint32_t nColour)
{
    return Luma(nColour >> 16 & 0xFF, nColour >> 8 & 0xFF, nColour & 0xFF);
}

LumaRows::LumaRows(const GreyPlane& plane)
    : LumaRows(plane.nWidth, plane.nHeight, [&plane](int y, std::uint8_t* row) {
          const auto first = plane.values.begin() + static_cast<std::ptrdiff_t>(y) * plane.nWidth;
          std::copy(first, first + plane.nWidth, row);
      })
{
}

LumaRows LumaRowsOver(int nWidth, int nHeight, std::span<const std::uint8_t> rgba, std::uint32_t nBackground)
{
    const unsigned bgR = nBackground >> 16 & 0xFF;
    const unsigned bgG = nBackground >> 8 & 0xFF;
    const unsigned bgB = nBackground & 0xFF;
    return {
        nWidth, nHeight, [=](int y, std::uint8_t* row) {
            // The lambda holds a copy of the span, not of the pixels it points at.
            const std::uint8_t* p = rgba.data() + 4 * static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth);
            for (int x = 0; x < nWidth; ++x, p += 4)
                row[x] = Luma(ChannelOver(p[0], p[3], bgR), ChannelOver(p[1], p[3], bgG), ChannelOver(p[2], p[3], bgB));
        }};
}

GreyPlane LumaOver(int nWidth, int nHeight, std::span<const std::uint8_t> rgba, std::uint32_t nBackground)
{
    // The rows of as many pixels as there are (none past the last whole row).
    const int nRows = nWidth > 0 ? static_cast<int>(std::min<std::size_t>(
                                       static_cast<std::size_t>(std::max(nHeight, 0)), rgba.size() / 4 / nWidth))
                                 : 0;
    // One value for each whole pixel supplied; those past the last whole row stay 0.
    GreyPlane plane{nWidth, nHeight, std::vector<std::uint8_t>(rgba.size() / 4)};
    const LumaRows rows = LumaRowsOver(nWidth, nRows, rgba, nBackground);
    for (int y = 0; y < nRows; ++y)
        rows.fill(y, plane.values.data() + static_cast<std::size_t>(y) * nWidth);
    return plane;
}
