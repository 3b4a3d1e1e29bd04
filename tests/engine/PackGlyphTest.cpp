#include "engine/PackGlyph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A matrix from rows of '1' (ink) and '0'.
std::vector<std::uint8_t> Dots(const std::vector<std::string>& rows)
{
    std::vector<std::uint8_t> dots;
    for (const std::string& row : rows)
        for (char c : row)
            dots.push_back(c == '1' ? 1 : 0);
    return dots;
}

std::string Repeat(const std::string& token, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += token;
    return out;
}

const std::vector<std::string> kMatrixA = {
    "1000000110",
    "0111111001",
    "1100000011",
};

const std::vector<std::string> kMatrixB = {
    "100", "010", "001", "111", "000", "101", "010", "100", "110",
};

struct PackCase {
    const char* name;
    std::vector<std::string> rows;
    int nScanOrder;
    std::string expected;
};

std::vector<PackCase> PackCases()
{
    const std::string kRow16(16, '1');
    return {
        {"A_RowsHighLeft", kMatrixA, 0, "0x81, 0x80, 0x7e, 0x40, 0xc0, 0xc0 "},
        {"A_RowsHighRight", kMatrixA, 1, "0x81, 0x01, 0x7e, 0x02, 0x03, 0x03 "},
        {"A_ColumnsHighTop", kMatrixA, 2,
         "0xa0, 0x60, 0x40, 0x40, 0x40, 0x40, 0x40, 0x80, 0xa0, 0x60 "},
        {"A_ColumnsHighBottom", kMatrixA, 3,
         "0x05, 0x06, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x05, 0x06 "},
        {"B_RowsHighLeft", kMatrixB, 0, "0x80, 0x40, 0x20, 0xe0, 0x00, 0xa0, 0x40, 0x80, 0xc0 "},
        {"B_RowsHighRight", kMatrixB, 1, "0x01, 0x02, 0x04, 0x07, 0x00, 0x05, 0x02, 0x01, 0x03 "},
        {"B_SecondBandHighTop", kMatrixB, 2, "0x95, 0x52, 0x34, 0x80, 0x80, 0x00 "},
        {"B_SecondBandHighBottom", kMatrixB, 3, "0xa9, 0x4a, 0x2c, 0x01, 0x01, 0x00 "},
        {"SeventeenBytesBreakAfterSixteenth", std::vector<std::string>(9, kRow16), 0,
         Repeat("0xff, ", 16) + "\r\n0xff, 0xff "},
        {"ThirtyTwoBytesEndWithBreak", std::vector<std::string>(16, kRow16), 0,
         Repeat("0xff, ", 16) + "\r\n" + Repeat("0xff, ", 15) + "0xff \r\n"},
        // Fill bits: the missing dots' positions are 0 in every order.
        {"OneColumnInkInBit7", {"1", "0"}, 0, "0x80, 0x00 "},
        {"OneColumnInkInBit0", {"1", "0"}, 1, "0x01, 0x00 "},
        {"OneRowInkInBit7", {"10"}, 2, "0x80, 0x00 "},
        {"OneRowInkInBit0", {"10"}, 3, "0x01, 0x00 "},
        {"NoFillAtWidthEight", {"11111111"}, 1, "0xff "},
        {"FillStaysZeroWhenAllInk", {"111111111"}, 1, "0xff, 0x01 "},
        {"BandFillStaysZeroWhenAllInk", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}, 2,
         "0xff, 0x80 "},
        {"SmallValuesTwoDigits", {"0000111100010000"}, 0, "0x0f, 0x10 "},
        {"AllBlankTokens", {"0000000000000000", "0000000000000000"}, 0,
         "0x00, 0x00, 0x00, 0x00 "},
    };
}

class PackGlyphCases : public testing::TestWithParam<PackCase> {};

TEST_P(PackGlyphCases, GivesByteList)
{
    const PackCase& c = GetParam();
    const std::vector<std::uint8_t> dots = Dots(c.rows);
    const int nWidth = static_cast<int>(c.rows[0].size());
    const int nHeight = static_cast<int>(c.rows.size());
    EXPECT_EQ(PackGlyph(dots.data(), nWidth, nHeight, c.nScanOrder), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Matrices, PackGlyphCases, testing::ValuesIn(PackCases()),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PackGlyph, EmptyMatrixGivesEmptyText)
{
    const std::uint8_t dot = 1;
    for (int order = 0; order < 4; ++order) {
        EXPECT_EQ(PackGlyph(&dot, 0, 1, order), "") << order;
        EXPECT_EQ(PackGlyph(&dot, 1, 0, order), "") << order;
    }
}

TEST(PackGlyph, TokenCountRestartsWithEveryGlyph)
{
    // After a 17-byte glyph, a 16-byte one still fills a whole first line.
    const std::vector<std::uint8_t> seventeen(16 * 9, 1);
    const std::vector<std::uint8_t> sixteen(16 * 8, 1);
    PackGlyph(seventeen.data(), 16, 9, 0);
    EXPECT_EQ(PackGlyph(sixteen.data(), 16, 8, 0), Repeat("0xff, ", 15) + "0xff \r\n");
}

}  // namespace
