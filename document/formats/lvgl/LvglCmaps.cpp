#include "document/formats/lvgl/LvglCmaps.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kHeadCost = 16;
// A subtable's range length and relative code points are 16-bit.
constexpr char32_t kMaxSpan = 0xFFFF;
// Format 0 offsets are one byte.
constexpr std::size_t kMaxFormat0Glyphs = 256;

struct Choice {
    std::size_t cost = std::numeric_limits<std::size_t>::max();
    std::size_t first = 0;
    LvglCmapType type = LvglCmapType::SparseTiny;
};

// The cheapest subtable for code points [j, i] and its cost.
Choice Cheapest(std::span<const char32_t> cps, std::size_t j, std::size_t i)
{
    const std::size_t nCount = i - j + 1;
    const std::size_t nRange = static_cast<std::size_t>(cps[i] - cps[j]) + 1;
    if (nRange == nCount)
        return {kHeadCost, j, LvglCmapType::Format0Tiny};
    Choice best{kHeadCost + 2 * nCount, j, LvglCmapType::SparseTiny};
    if (nCount <= kMaxFormat0Glyphs && kHeadCost + nRange < best.cost)
        best = {kHeadCost + nRange, j, LvglCmapType::Format0Full};
    return best;
}

LvglCmap MakeCmap(std::span<const char32_t> cps, std::size_t j, std::size_t i, LvglCmapType type)
{
    LvglCmap cmap;
    cmap.rangeStart = cps[j];
    cmap.rangeLength = cps[i] - cps[j] + 1;
    cmap.glyphIdStart = static_cast<std::uint32_t>(j + 1);
    cmap.type = type;
    if (type == LvglCmapType::SparseTiny) {
        for (std::size_t k = j; k <= i; ++k)
            cmap.list.push_back(static_cast<std::uint16_t>(cps[k] - cps[j]));
    } else if (type == LvglCmapType::Format0Full) {
        cmap.list.assign(cmap.rangeLength, 0);
        for (std::size_t k = j; k <= i; ++k)
            cmap.list[cps[k] - cps[j]] = static_cast<std::uint16_t>(k - j);
    }
    return cmap;
}

}  // namespace

std::vector<LvglCmap> SplitCmaps(std::span<const char32_t> cps)
{
    // best[i]: the cheapest maps of the first i + 1 code points, ending in
    // the subtable best[i] names.
    std::vector<Choice> best(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        for (std::size_t j = i + 1; j-- > 0;) {
            if (cps[i] - cps[j] >= kMaxSpan)
                break;
            const std::size_t before = j == 0 ? 0 : best[j - 1].cost;
            Choice choice = Cheapest(cps, j, i);
            choice.cost += before;
            if (choice.cost < best[i].cost)
                best[i] = choice;
        }
    }
    std::vector<LvglCmap> cmaps;
    for (std::size_t end = cps.size(); end > 0;) {
        const Choice& choice = best[end - 1];
        cmaps.push_back(MakeCmap(cps, choice.first, end - 1, choice.type));
        end = choice.first;
    }
    std::reverse(cmaps.begin(), cmaps.end());
    return cmaps;
}

std::uint32_t LookUpGlyphId(const std::vector<LvglCmap>& cmaps, char32_t c)
{
    for (const LvglCmap& cmap : cmaps) {
        const std::uint32_t rcp = c - cmap.rangeStart;
        if (c < cmap.rangeStart || rcp >= cmap.rangeLength)
            continue;
        switch (cmap.type) {
        case LvglCmapType::Format0Tiny:
            return cmap.glyphIdStart + rcp;
        case LvglCmapType::Format0Full:
            if (rcp >= cmap.list.size() || (cmap.list[rcp] == 0 && rcp != 0))
                return 0;
            return cmap.glyphIdStart + cmap.list[rcp];
        case LvglCmapType::SparseTiny:
        case LvglCmapType::SparseFull: {
            const auto it = std::lower_bound(cmap.list.begin(), cmap.list.end(), rcp);
            if (it == cmap.list.end() || *it != rcp)
                return 0;
            return cmap.glyphIdStart + static_cast<std::uint32_t>(it - cmap.list.begin());
        }
        }
    }
    return 0;
}
