#include "document/OtsuThreshold.h"

#include <array>

int OtsuThreshold(std::span<const std::uint8_t> luma)
{
    std::array<std::uint64_t, 256> histogram{};
    for (const std::uint8_t v : luma)
        ++histogram[v];
    const double nTotal = static_cast<double>(luma.size());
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
        if (nBelow == 0 || nAbove == 0)
            continue;
        const double diff = sumBelow / nBelow - (sumAll - sumBelow) / nAbove;
        const double between = nBelow * nAbove * diff * diff;
        if (between > best) {
            best = between;
            nBest = t;
        }
    }
    return nBest < 0 ? 128 : nBest + 1;
}
