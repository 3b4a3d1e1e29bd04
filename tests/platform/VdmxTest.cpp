#include "platform/Vdmx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two ratio records, 2:1 first and then 1:1, each with its own group.
std::vector<std::uint8_t> SampleTable()
{
    return {
        0, 1,  0,  2,  0,    2,     // version 1, 2 groups, 2 ratios
        0, 2,  1,  1,               // ratio 2:1
        0, 1,  1,  1,               // ratio 1:1
        0, 18, 0,  28,              // group offsets
        0, 1,  16, 16,              // group of the 2:1 ratio: one entry
        0, 16, 0,  99, 0,    0,     //   16 px: yMax 99
        0, 2,  16, 24,              // group of the 1:1 ratio: two entries
        0, 16, 0,  14, 0xFF, 0xFD,  // 16 px: yMax 14, yMin -3
        0, 24, 0,  21, 0xFF, 0xFB,  // 24 px: yMax 21, yMin -5
    };
}

TEST(Vdmx, FindsTheSquarePixelEntryForExactlyTheSize)
{
    const std::vector<std::uint8_t> table = SampleTable();
    EXPECT_EQ(FindVdmxBounds(table.data(), table.size(), 16), (VdmxBounds{14, -3}));
    EXPECT_EQ(FindVdmxBounds(table.data(), table.size(), 24), (VdmxBounds{21, -5}));
    EXPECT_EQ(FindVdmxBounds(table.data(), table.size(), 20), std::nullopt);
}

TEST(Vdmx, TruncatedTableFindsNothing)
{
    const std::vector<std::uint8_t> table = SampleTable();
    EXPECT_EQ(FindVdmxBounds(table.data(), table.size() - 3, 24), std::nullopt);
    EXPECT_EQ(FindVdmxBounds(table.data(), 10, 16), std::nullopt);
    EXPECT_EQ(FindVdmxBounds(nullptr, 0, 16), std::nullopt);
}

}  // namespace
