/*
 * Spreads each pixel's rounding error over pixels not yet visited, so that the ink levels keep the
 * average brightness of the luma. Three rows of pending errors serve as a ring, indexed by y % 3,
 * which is enough because a share reaches at most two rows down.
 */
#include "document/ErrorDiffusion.h"

#include "document/PictureLevels.h"

#include <algorithm>
#include <array>

namespace {

struct Share {
    int dx;
    int dy;
    int nWeight;
};

struct Kernel {
    std::array<Share, 6> shares;
    int nShares;
    int nDivisor;
};

// The fourth number of the outer list is how many shares are in use; the rest of the six slots are
// zero.
constexpr Kernel kFloydSteinberg{{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 4, 16};
constexpr Kernel kAtkinson{{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}, 6, 8};

}  // namespace

std::vector<std::uint8_t> DiffuseError(const LumaRows& luma, Dither dither, int nThreshold, unsigned nMax)
{
    const Kernel& kernel = dither == Dither::Atkinson ? kAtkinson : kFloydSteinberg;
    const std::size_t nWidth = static_cast<std::size_t>(std::max(luma.nWidth, 0));
    const std::size_t nHeight = static_cast<std::size_t>(std::max(luma.nHeight, 0));
    std::vector<std::uint8_t> values(nWidth);
    // Three rows of values: the current one and the two below it.
    std::array<std::vector<int>, 3> rows;
    for (int r = 0; r < 3; ++r)
        rows[r].assign(nWidth, 0);
    std::vector<std::uint8_t> dots(nWidth * nHeight);
    for (int y = 0; y < luma.nHeight; ++y) {
        std::vector<int>& row = rows[y % 3];
        luma.fill(y, values.data());
        for (int x = 0; x < luma.nWidth; ++x) {
            const int v = values[x] + row[x];
            const unsigned nLevel = InkLevel(v, nThreshold, nMax);
            dots[y * nWidth + x] = static_cast<std::uint8_t>(nLevel);
            // With nMax 1 and threshold 128, v = 100 becomes ink and e is 100; Floyd-Steinberg
            // then gives 43, 18, 31 and 6, and truncation loses the remaining 2.
            const int e = v - LumaOfInkLevel(nLevel, nMax);
            for (int i = 0; i < kernel.nShares; ++i) {
                const Share& s = kernel.shares[i];
                const int nx = x + s.dx;
                if (nx >= 0 && nx < luma.nWidth && y + s.dy < luma.nHeight)
                    rows[(y + s.dy) % 3][nx] += e * s.nWeight / kernel.nDivisor;
            }
        }
        // This slot next serves row y + 3, so its used errors must be cleared before row y + 1
        // passes shares two rows down.
        row.assign(nWidth, 0);
    }
    return dots;
}
