/*
 * Checks the arithmetic that gives a two-byte code its slot in a font library, and the image built
 * on it. The table of codes is run both ways, code to slot and back, and the slot counts tie its
 * last entries to the size of each layout. The image tests then cut single slots out of the built
 * bytes, so they rely on those slot numbers being right.
 */
#include "document/formats/FontLibrary.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct SlotCase {
    const char* name;
    LibraryLayout layout;
    std::uint16_t nCode;
    std::optional<std::size_t> slot;
};

// A GB2312 row has 94 codes, so 0xD3C0 is 50 * 94 + 31 = 4731. A GBK row has 190, trail bytes 0x40
// to 0xFE without 0x7F, hence the - 1 for trails above it: 82 * 190 + 128 - 1 = 15707.
const SlotCase kSlots[] = {
    {"Gb2312First", LibraryLayout::Gb2312, 0xA1A1, 0},
    {"Gb2312RowEnd", LibraryLayout::Gb2312, 0xA1FE, 93},
    {"Gb2312Middle", LibraryLayout::Gb2312, 0xD3C0, (0xD3 - 0xA1) * 94 + (0xC0 - 0xA1)},
    {"Gb2312Last", LibraryLayout::Gb2312, 0xF7FE, 8177},
    {"Gb2312TrailBelowA1", LibraryLayout::Gb2312, 0xB040, std::nullopt},
    {"Gb2312LeadAboveF7", LibraryLayout::Gb2312, 0xF8A1, std::nullopt},
    {"Gb2312TrailFF", LibraryLayout::Gb2312, 0xB0FF, std::nullopt},
    {"GbkFirst", LibraryLayout::Gbk, 0x8140, 0},
    {"GbkBefore7F", LibraryLayout::Gbk, 0x817E, 62},
    {"GbkAfter7F", LibraryLayout::Gbk, 0x8180, 63},
    {"GbkMiddle", LibraryLayout::Gbk, 0xD3C0, (0xD3 - 0x81) * 190 + (0xC0 - 0x40) - 1},
    {"GbkLast", LibraryLayout::Gbk, 0xFEFE, 23939},
    {"Gbk7F", LibraryLayout::Gbk, 0x817F, std::nullopt},
    {"GbkTrail3F", LibraryLayout::Gbk, 0x813F, std::nullopt},
    {"GbkLead80", LibraryLayout::Gbk, 0x8040, std::nullopt},
    {"GbkLeadFF", LibraryLayout::Gbk, 0xFF40, std::nullopt},
};

class SlotCases : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotCases, PlaceTheCode)
{
    const SlotCase& c = GetParam();
    EXPECT_EQ(LibrarySlot(c.layout, c.nCode), c.slot);
    if (c.slot) {
        EXPECT_EQ(LibraryCodeOfSlot(c.layout, *c.slot), c.nCode);
    }
}

INSTANTIATE_TEST_SUITE_P(FontLibrary, SlotCases, testing::ValuesIn(kSlots), CaseName());

TEST(FontLibrary, SlotCountsCoverTheirLayouts)
{
    EXPECT_EQ(LibrarySlotCount(LibraryLayout::Gb2312), 8178u);
    EXPECT_EQ(LibrarySlotCount(LibraryLayout::Gbk), 23940u);
}

Bytes Slice(const Bytes& image, std::size_t nSlot, std::size_t nBytes)
{
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(nSlot * nBytes),
                 image.begin() + static_cast<std::ptrdiff_t>((nSlot + 1) * nBytes));
}

TEST(FontLibrary, ImagePlacesGlyphsAndBlanksTheRest)
{
    // The unsorted list covers three rules: 0x8140 has no GB2312 slot and is reported as left out,
    // the later 0xA1A1 replaces the earlier one, and the fourth byte of 0xB0A2 is cut off.
    const std::vector<LibraryGlyph> glyphs = {
        {0xF7FE, {1, 2, 3}}, {0x8140, {9, 9, 9}}, {0xA1A1, {4, 5}}, {0xB0A2, {6, 7, 8, 10}}, {0xA1A1, {11, 12, 13}},
    };
    const LibraryImage image = BuildFontLibrary(LibraryLayout::Gb2312, 3, glyphs, {0xF0, 0x0F, 0xFF});
    ASSERT_EQ(image.bytes.size(), 8178u * 3);
    EXPECT_EQ(image.vecLeftOut, std::vector<std::uint16_t>{0x8140});
    EXPECT_EQ(Slice(image.bytes, 8177, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(Slice(image.bytes, 0, 3), (Bytes{11, 12, 13}));
    EXPECT_EQ(Slice(image.bytes, 94 * 15 + 1, 3), (Bytes{6, 7, 8}));
    EXPECT_EQ(Slice(image.bytes, 1, 3), (Bytes{0xF0, 0x0F, 0xFF}));
    EXPECT_EQ(Slice(image.bytes, 4000, 3), (Bytes{0xF0, 0x0F, 0xFF}));
}

TEST(FontLibrary, ShortGlyphIsPaddedWithBlank)
{
    const LibraryImage image = BuildFontLibrary(LibraryLayout::Gbk, 4, {{0x8141, {7}}}, {0xAA, 0xBB});
    // Byte 1 comes from the blank at the same position, and the bytes past the blank's own two are
    // 0.
    EXPECT_EQ(Slice(image.bytes, 1, 4), (Bytes{7, 0xBB, 0, 0}));
    EXPECT_EQ(Slice(image.bytes, 0, 4), (Bytes{0xAA, 0xBB, 0, 0}));
    EXPECT_TRUE(image.vecLeftOut.empty());
}

TEST(FontLibrary, LayoutNames)
{
    // Starts at the other layout, so that Gbk afterwards shows the call wrote it.
    LibraryLayout layout = LibraryLayout::Gb2312;
    EXPECT_TRUE(LibraryLayoutFromName("gbk", layout));
    EXPECT_EQ(layout, LibraryLayout::Gbk);
    EXPECT_FALSE(LibraryLayoutFromName("big5", layout));
}

}  // namespace
