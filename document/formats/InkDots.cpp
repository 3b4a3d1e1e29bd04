/*
 * Cuts a glyph's ink box out of its fixed cell, placing the box by the pen position and the
 * baseline.
 */
#include "document/formats/InkDots.h"

#include <algorithm>

std::vector<std::uint8_t> InkDots(const Glyph& glyph)
{
    const InkBox& ink = glyph.ink;
    if (ink.Empty())
        return {};
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height), 0);
    const Coverage& cell = glyph.dots;
    const int x0 = glyph.penX + ink.left;
    const int y0 = glyph.baseline - ink.top;
    // Where y0 is -2, the box's rows 0 and 1 lie above the cell, so the loop starts at 2.
    for (int y = std::max(0, -y0); y < ink.height && y0 + y < cell.height; ++y) {
        const std::uint8_t* row = cell.bits.data() + static_cast<std::size_t>(y0 + y) * cell.pitch;
        for (int x = std::max(0, -x0); x < ink.width && x0 + x < cell.width; ++x) {
            const int c = x0 + x;
            dots[static_cast<std::size_t>(y) * ink.width + x] = (row[c / 8] >> (7 - c % 8)) & 1;
        }
    }
    return dots;
}
