#include "document/formats/InkDots.h"

#include "engine/CoverageLevels.h"

#include <algorithm>

namespace {

// Columns [x0, x1) and rows [y0, y1) of the cell.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The dots of the ink box that light, within the cell: a box wholly
// outside the cell lights none.
CellRect LitRect(const Glyph& glyph)
{
    const InkBox& ink = glyph.ink;
    if (ink.Empty())
        return {};
    const int left = glyph.penX + ink.left, top = glyph.baseline - ink.top;
    const CellRect within{std::max(left, 0), std::max(top, 0), std::min(left + ink.width, glyph.dots.width),
                          std::min(top + ink.height, glyph.dots.height)};
    if (within.Empty())
        return {};
    CellRect lit{within.x1, within.y1, within.x0, within.y0};
    for (int y = within.y0; y < within.y1; ++y)
        for (int x = within.x0; x < within.x1; ++x)
            if (LevelAt(glyph.dots, x, y) != 0) {
                lit.x0 = std::min(lit.x0, x), lit.x1 = std::max(lit.x1, x + 1);
                lit.y0 = std::min(lit.y0, y), lit.y1 = std::max(lit.y1, y + 1);
            }
    return lit.Empty() ? CellRect{} : lit;
}

}  // namespace

LitInk LitInkOf(const Glyph& glyph)
{
    const CellRect rect = LitRect(glyph);
    if (rect.Empty())
        return {};
    LitInk lit;
    const int w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    lit.box = {rect.x0 - glyph.penX, glyph.baseline - rect.y0, w, h};
    lit.levels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            lit.levels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(
                LevelAt(glyph.dots, rect.x0 + x, rect.y0 + y));
    return lit;
}
