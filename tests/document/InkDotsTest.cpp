// The lit box of a glyph and its levels, at every depth, against a
// dot-by-dot reading of the cell.
#include "document/formats/InkDots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Dot {
    int x, y;
    unsigned level;
};

// A W x H cell of bpp-bit dots holding the given ones.
std::vector<std::uint8_t> CellOf(int w, int h, int bpp, const std::vector<Dot>& dots, int& pitch)
{
    pitch = (w * bpp + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(pitch) * h);
    for (const Dot& d : dots)
        bits[d.y * pitch + d.x * bpp / 8] |= static_cast<std::uint8_t>(d.level << (8 - bpp - d.x * bpp % 8));
    return bits;
}

}  // namespace

// Dots at the box's edges and just outside it, in the middle of a byte and
// on its bounds: the box shrinks to the lit ones inside the ink box.
TEST(LitInk, BoxAndLevelsAreThoseOfTheLitDotsInsideTheInkBox)
{
    constexpr int kW = 21, kH = 6;
    const struct {
        const char* name;
        std::vector<Dot> dots;
    } cases[] = {
        {"none", {}},
        {"one in the middle", {{9, 2, 1}}},
        {"at the box's corners", {{3, 1, 1}, {17, 4, 1}}},
        {"outside the box only", {{2, 2, 1}, {18, 2, 1}, {5, 0, 1}, {5, 5, 1}}},
        {"outside and inside", {{2, 2, 1}, {8, 3, 1}, {18, 1, 1}, {15, 4, 1}}},
        {"byte bounds", {{8, 1, 1}, {15, 1, 1}, {16, 2, 1}}},
    };
    for (const int bpp : {1, 2, 4, 8}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bpp) + " bpp");
            std::vector<Dot> dots = c.dots;
            for (Dot& d : dots)
                d.level = bpp == 1 ? 1 : (1u << bpp) - 1 - static_cast<unsigned>(d.x % 2);
            int pitch = 0;
            const std::vector<std::uint8_t> bits = CellOf(kW, kH, bpp, dots, pitch);
            Glyph glyph;
            glyph.dots = {bits, kW, kH, pitch, bpp};
            // The ink box: columns 3-17, rows 1-4, pen at 2, baseline at row 4.
            glyph.penX = 2;
            glyph.baseline = 4;
            glyph.ink = {1, 3, 15, 4};
            std::vector<Dot> inside;
            for (const Dot& d : dots)
                if (d.x >= 3 && d.x <= 17 && d.y >= 1 && d.y <= 4)
                    inside.push_back(d);
            for (const LitLevels made : {LitLevels::Made, LitLevels::Skipped}) {
                const LitInk lit = LitInkOf(glyph, made);
                if (inside.empty()) {
                    EXPECT_TRUE(lit.box.Empty());
                    continue;
                }
                const auto [x0, x1] = std::minmax_element(inside.begin(), inside.end(),
                                                          [](const Dot& a, const Dot& b) { return a.x < b.x; });
                const auto [y0, y1] = std::minmax_element(inside.begin(), inside.end(),
                                                          [](const Dot& a, const Dot& b) { return a.y < b.y; });
                const int w = x1->x - x0->x + 1, h = y1->y - y0->y + 1;
                EXPECT_EQ(lit.cellX, x0->x);
                EXPECT_EQ(lit.cellY, y0->y);
                EXPECT_EQ(lit.box.left, x0->x - glyph.penX);
                EXPECT_EQ(lit.box.top, glyph.baseline - y0->y);
                EXPECT_EQ(lit.box.width, w);
                EXPECT_EQ(lit.box.height, h);
                if (made == LitLevels::Skipped) {
                    EXPECT_TRUE(lit.levels.empty());
                    continue;
                }
                std::vector<std::uint8_t> expected(static_cast<std::size_t>(w) * h);
                for (const Dot& d : inside)
                    expected[(d.y - y0->y) * w + d.x - x0->x] = static_cast<std::uint8_t>(d.level);
                EXPECT_EQ(lit.levels, expected);
            }
        }
    }
}
