#include "document/formats/InkDots.h"

#include <algorithm>

namespace {

// Columns [x0, x1) and rows [y0, y1) of the cell.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The level of dot x of a row of bpp-bit dots, the first in the high bits.
inline unsigned Level(const std::uint8_t* row, int x, int bpp)
{
    const int nPerByte = 8 / bpp;
    const int nShift = 8 - bpp * (x % nPerByte + 1);
    return (row[x / nPerByte] >> nShift) & ((1u << bpp) - 1);
}

// The first lit dot of [x0, x1) in the row, x1 for none; a blank byte is
// passed whole.
int FirstLit(const std::uint8_t* row, int x0, int x1, int bpp)
{
    const int nPerByte = 8 / bpp;
    for (int x = x0; x < x1;) {
        if (x % nPerByte == 0 && x + nPerByte <= x1 && row[x / nPerByte] == 0) {
            x += nPerByte;
            continue;
        }
        if (Level(row, x, bpp) != 0)
            return x;
        ++x;
    }
    return x1;
}

// One past the last lit dot of [x0, x1) in the row, x0 for none.
int EndOfLit(const std::uint8_t* row, int x0, int x1, int bpp)
{
    const int nPerByte = 8 / bpp;
    for (int x = x1; x > x0;) {
        if (x % nPerByte == 0 && x - nPerByte >= x0 && row[x / nPerByte - 1] == 0) {
            x -= nPerByte;
            continue;
        }
        if (Level(row, x - 1, bpp) != 0)
            return x;
        --x;
    }
    return x0;
}

// The dots of the ink box that light, within the cell: a box wholly
// outside the cell lights none.
CellRect LitRect(const Glyph& glyph)
{
    const InkBox& ink = glyph.ink;
    if (ink.Empty())
        return {};
    const Coverage& dots = glyph.dots;
    const int left = glyph.penX + ink.left, top = glyph.baseline - ink.top;
    const CellRect within{std::max(left, 0), std::max(top, 0), std::min(left + ink.width, dots.width),
                          std::min(top + ink.height, dots.height)};
    if (within.Empty())
        return {};
    CellRect lit{within.x1, within.y1, within.x0, within.y0};
    for (int y = within.y0; y < within.y1; ++y) {
        const std::uint8_t* row = dots.bits.data() + static_cast<std::size_t>(y) * dots.pitch;
        const int first = FirstLit(row, within.x0, within.x1, dots.bpp);
        if (first == within.x1)
            continue;
        lit.x0 = std::min(lit.x0, first);
        lit.x1 = std::max(lit.x1, EndOfLit(row, std::max(first, lit.x1), within.x1, dots.bpp));
        lit.y0 = std::min(lit.y0, y), lit.y1 = std::max(lit.y1, y + 1);
    }
    return lit.Empty() ? CellRect{} : lit;
}

}  // namespace

LitInk LitInkOf(const Glyph& glyph, LitLevels levels)
{
    const CellRect rect = LitRect(glyph);
    if (rect.Empty())
        return {};
    LitInk lit;
    const int w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    lit.box = {rect.x0 - glyph.penX, glyph.baseline - rect.y0, w, h};
    lit.cellX = rect.x0;
    lit.cellY = rect.y0;
    if (levels == LitLevels::Skipped)
        return lit;
    const Coverage& dots = glyph.dots;
    lit.levels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint8_t* out = lit.levels.data();
    for (int y = rect.y0; y < rect.y1; ++y) {
        const std::uint8_t* row = dots.bits.data() + static_cast<std::size_t>(y) * dots.pitch;
        for (int x = rect.x0; x < rect.x1; ++x)
            *out++ = static_cast<std::uint8_t>(Level(row, x, dots.bpp));
    }
    return lit;
}
