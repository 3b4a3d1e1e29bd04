#include "document/formats/u8g2/U8g2Runs.h"

#include "document/formats/u8g2/U8g2BitWriter.h"

namespace {

// Each pair of the code in order: a run longer than its field holds is
// split into pairs with no run of the other kind.
template <typename F>
void ForEachPair(std::span<const std::uint32_t> runs, int bits0, int bits1, F&& pair)
{
    const std::uint32_t max0 = (1U << bits0) - 1;
    const std::uint32_t max1 = (1U << bits1) - 1;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        std::uint32_t blank = runs[i];
        std::uint32_t ink = i + 1 < runs.size() ? runs[i + 1] : 0;
        for (; blank > max0; blank -= max0)
            pair(max0, 0U);
        for (; ink > max1; ink -= max1, blank = 0)
            pair(blank, max1);
        pair(blank, ink);
    }
}

// Calls fresh(a, b) for a pair unlike the one before it and repeat() for a
// pair like it, the way the code groups them.
template <typename Fresh, typename Repeat>
void ForEachGroup(std::span<const std::uint32_t> runs, int bits0, int bits1, Fresh&& fresh, Repeat&& repeat)
{
    bool bFirst = true;
    std::uint32_t lastBlank = 0;
    std::uint32_t lastInk = 0;
    ForEachPair(runs, bits0, bits1, [&](std::uint32_t blank, std::uint32_t ink) {
        if (!bFirst && blank == lastBlank && ink == lastInk) {
            repeat();
            return;
        }
        fresh(blank, ink, bFirst);
        bFirst = false;
        lastBlank = blank;
        lastInk = ink;
    });
}

}  // namespace

std::vector<std::uint32_t> DotRuns(std::span<const std::uint8_t> dots)
{
    if (dots.empty())
        return {};
    std::vector<std::uint32_t> runs{0};
    bool bInk = false;
    for (const std::uint8_t dot : dots) {
        if ((dot != 0) != bInk) {
            bInk = !bInk;
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

RunGroups CountGroups(std::span<const std::uint32_t> runs, int bits0, int bits1)
{
    RunGroups groups;
    ForEachGroup(
        runs, bits0, bits1, [&](std::uint32_t, std::uint32_t, bool) { ++groups.nFresh; }, [&] { ++groups.nRepeats; });
    return groups;
}

std::size_t RunBits(std::span<const std::uint32_t> runs, int bits0, int bits1)
{
    const RunGroups groups = CountGroups(runs, bits0, bits1);
    return groups.nFresh * static_cast<std::size_t>(bits0 + bits1 + 1) + groups.nRepeats;
}

void WriteRuns(std::span<const std::uint32_t> runs, int bits0, int bits1, U8g2BitWriter& bits)
{
    const auto fresh = [&](std::uint32_t blank, std::uint32_t ink, bool bFirst) {
        if (!bFirst)
            bits.Put(0, 1);  // ends the group before
        bits.Put(blank, bits0);
        bits.Put(ink, bits1);
    };
    ForEachGroup(runs, bits0, bits1, fresh, [&] { bits.Put(1, 1); });
    if (!runs.empty())
        bits.Put(0, 1);
}
