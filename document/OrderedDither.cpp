/*
 * Turns rows of luma into ink levels by shifting each pixel by an offset from a repeating matrix
 * before it is quantised. Each luma row is written straight into the result and replaced there by
 * its levels, so no second plane is needed.
 */
#include "document/OrderedDither.h"

#include "document/PictureLevels.h"

#include <algorithm>

namespace {

// M[y * n + x] of the n x n Bayer matrix.
std::vector<int> BayerMatrix(int n)
{
    std::vector<int> m{0};
    // The side doubles from 1, so n has to be a power of two for the result to be n wide.
    for (int nSide = 1; nSide < n; nSide *= 2) {
        const int nNext = nSide * 2;
        std::vector<int> next(static_cast<std::size_t>(nNext * nNext));
        for (int y = 0; y < nNext; ++y)
            for (int x = 0; x < nNext; ++x) {
                static constexpr int kQuadrant[2][2] = {{0, 2}, {3, 1}};
                next[y * nNext + x] = 4 * m[(y % nSide) * nSide + x % nSide] + kQuadrant[y / nSide][x / nSide];
            }
        m = std::move(next);
    }
    return m;
}

}  // namespace

std::vector<std::uint8_t> OrderedDither(const LumaRows& luma, int n, int nThreshold, unsigned nMax)
{
    const std::vector<int> m = BayerMatrix(n);
    const std::size_t nWidth = static_cast<std::size_t>(std::max(luma.nWidth, 0));
    std::vector<std::uint8_t> dots(nWidth * static_cast<std::size_t>(std::max(luma.nHeight, 0)));
    for (int y = 0; y < luma.nHeight; ++y) {
        std::uint8_t* row = dots.data() + static_cast<std::size_t>(y) * nWidth;
        // The row's luma, then its levels in place.
        luma.fill(y, row);
        for (int x = 0; x < luma.nWidth; ++x) {
            // With n = 4 the offsets run from 8 - 128 = -120 for entry 0 to 248 - 128 = 120 for
            // entry 15, so the shifted luma can leave 0-255.
            const int d = (2 * m[(y % n) * n + x % n] + 1) * 128 / (n * n) - 128;
            row[x] = static_cast<std::uint8_t>(InkLevel(row[x] - d / static_cast<int>(nMax), nThreshold, nMax));
        }
    }
    return dots;
}
