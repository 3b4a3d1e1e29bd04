#include "document/formats/lvgl/LvglCmaps.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <utility>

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

// The smallest value over a window of indices whose both ends only move
// forward; of equal values, the latest index.
class WindowMin {
public:
    void Push(std::size_t index, std::int64_t value, std::size_t windowStart)
    {
        while (!m_entries.empty() && m_entries.back().second >= value)
            m_entries.pop_back();
        m_entries.emplace_back(index, value);
        while (m_entries.front().first < windowStart)
            m_entries.pop_front();
    }
    std::size_t Index() const { return m_entries.front().first; }
    std::int64_t Value() const { return m_entries.front().second; }

private:
    std::deque<std::pair<std::size_t, std::int64_t>> m_entries;
};

}  // namespace

std::vector<LvglCmap> SplitCmaps(std::span<const char32_t> cps)
{
    // best[i]: the cheapest maps of the first i + 1 code points, ending in
    // the subtable best[i] names; of equally cheap ones, the one whose last
    // subtable starts latest. The cost of a last subtable [j, i] splits into
    // a part of j and a part of i for each kind, so each kind's best start
    // is the minimum of its part of j over a window of starts that only
    // moves forward.
    std::vector<Choice> best(cps.size());
    auto before = [&best](std::size_t j) {
        return j == 0 ? std::int64_t{0} : static_cast<std::int64_t>(best[j - 1].cost);
    };
    WindowMin sparse;  // 16 + 2 (i - j + 1): before(j) - 2 j
    WindowMin full;    // 16 + cps[i] - cps[j] + 1, at most 256 code points: before(j) - cps[j]
    WindowMin tiny;    // 16 over a run of consecutive code points: before(j)
    std::size_t lo = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        while (cps[i] - cps[lo] >= kMaxSpan)
            ++lo;
        if (i > 0 && cps[i] != cps[i - 1] + 1)
            runStart = i;
        const auto ii = static_cast<std::int64_t>(i);
        sparse.Push(i, before(i) - 2 * ii, lo);
        full.Push(i, before(i) - static_cast<std::int64_t>(cps[i]),
                  std::max(lo, i + 1 - std::min(i + 1, kMaxFormat0Glyphs)));
        tiny.Push(i, before(i), std::max(lo, runStart));
        const std::pair<std::int64_t, std::size_t> candidates[] = {
            {sparse.Value() + 2 * (ii + 1), sparse.Index()},
            {full.Value() + static_cast<std::int64_t>(cps[i]) + 1, full.Index()},
            {tiny.Value(), tiny.Index()},
        };
        const auto& [cost, j] = *std::min_element(
            std::begin(candidates), std::end(candidates), [](const auto& a, const auto& b) {
                return a.first < b.first || (a.first == b.first && a.second > b.second);
            });
        best[i] = Cheapest(cps, j, i);
        best[i].cost += static_cast<std::size_t>(before(j));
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
