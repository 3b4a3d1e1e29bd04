/*
 * Finds the luma level that best splits a picture into dark and light, in one pass over a
 * histogram with running sums for the dark side.
 */
#include "document/OtsuThreshold.h"

#include <array>

int OtsuThreshold(std::span<const std::uint8_t> luma)
{
    LumaHistogram histogram{};
    for (const std::uint8_t v : luma)
        ++histogram[v];
    return OtsuThreshold(histogram);
}

int OtsuThreshold(const LumaHistogram& histogram)
{
    std::uint64_t nPixels = 0;
    for (const std::uint64_t n : histogram)
        nPixels += n;
    const double nTotal = static_cast<double>(nPixels);
    double sumAll = 0;
    for (int v = 0; v < 256; ++v)
        sumAll += static_cast<double>(v) * static_cast<double>(histogram[v]);
    double nBelow = 0;
    double sumBelow = 0;
    double best = 0;
    int nBest = -1;
    for (int t = 0; t < 255; ++t) {
        nBelow += static_cast<double>(histogram[t]);
        sumBelow += static_cast<double>(t) * static_cast<double>(histogram[t]);
        const double nAbove = nTotal - nBelow;
        // An empty class has no mean, and dividing by its count would be 0 / 0.
        if (nBelow == 0 || nAbove == 0)
            continue;
        const double diff = sumBelow / nBelow - (sumAll - sumBelow) / nAbove;
        const double between = nBelow * nAbove * diff * diff;
        // Strictly greater keeps the lowest of equal splits: with half the pixels at 10 and half
        // at 200, every t from 10 to 199 ties, and the result is 11.
        if (between > best) {
            best = between;
            nBest = t;
        }
    }
    return nBest < 0 ? 128 : nBest + 1;
}
