#include "engine/PackGlyph.h"
#include "engine/PackGlyphBytes.h"
#include "engine/UnpackGlyph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Dots(const std::vector<std::string>& rows)
{
    Bytes dots;
    for (const std::string& row : rows)
        for (char c : row)
            dots.push_back(c == '1' ? 1 : 0);
    return dots;
}

// The bytes of PackGlyph's "0x.." tokens.
Bytes TokenBytes(const std::string& tokens)
{
    Bytes bytes;
    for (std::size_t i = tokens.find("0x"); i != std::string::npos; i = tokens.find("0x", i + 2))
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(tokens.substr(i + 2, 2).c_str(), nullptr, 16)));
    return bytes;
}

// A fixed, irregular matrix: every dot's value depends on its place.
Bytes Scatter(int w, int h)
{
    Bytes dots(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < dots.size(); ++i)
        dots[i] = (i * 7 + i / 3) % 5 < 2 ? 1 : 0;
    return dots;
}

const std::vector<std::string> kColumnMatrix = {
    "100", "010", "001", "111", "000", "101", "010", "100", "110",
};

struct BytesCase {
    const char* name;
    std::vector<std::string> rows;
    int nScanOrder;
    bool bInvert;
    Bytes expected;
};

// Columns: the first byte of each column holds rows 0-7, the next row 8.
const BytesCase kBytesCases[] = {
    {"ColumnsTopInBit0", kColumnMatrix, 4, false, {0xA9, 0x01, 0x4A, 0x01, 0x2C, 0x00}},
    {"ColumnsTopInBit7", kColumnMatrix, 5, false, {0x95, 0x80, 0x52, 0x80, 0x34, 0x00}},
    {"InvertedColumnsKeepFillZero", kColumnMatrix, 4, true, {0x56, 0x00, 0xB5, 0x00, 0xD3, 0x01}},
    {"InvertedColumnsTopInBit7", kColumnMatrix, 5, true, {0x6A, 0x00, 0xAD, 0x00, 0xCB, 0x80}},
    {"InvertedRowsKeepFillZero", {"1000000110"}, 0, true, {0x7E, 0x40}},
    {"InvertedRowsLowFirst", {"1000000110"}, 1, true, {0x7E, 0x02}},
    {"InvertedBandsKeepFillZero", {"1", "0"}, 2, true, {0x40}},
};

class PackBytesCases : public testing::TestWithParam<BytesCase> {};

TEST_P(PackBytesCases, PackAndDecodeBack)
{
    const BytesCase& c = GetParam();
    const Bytes dots = Dots(c.rows);
    const int w = static_cast<int>(c.rows[0].size());
    const int h = static_cast<int>(c.rows.size());
    EXPECT_EQ(PackGlyphBytes(dots.data(), w, h, c.nScanOrder, c.bInvert), c.expected);
    EXPECT_EQ(UnpackGlyph(c.expected.data(), c.expected.size(), w, h, c.nScanOrder, c.bInvert), dots);
}

INSTANTIATE_TEST_SUITE_P(UnpackGlyph, PackBytesCases, testing::ValuesIn(kBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnpackGlyph, RoundTripsEveryOrderPolarityAndSize)
{
    const int kSizes[][2] = {{1, 1}, {7, 9}, {16, 16}, {13, 20}};
    for (const auto& size : kSizes) {
        const int w = size[0];
        const int h = size[1];
        const Bytes dots = Scatter(w, h);
        for (int order = 0; order <= 5; ++order) {
            for (bool bInvert : {false, true}) {
                const Bytes bytes = PackGlyphBytes(dots.data(), w, h, order, bInvert);
                EXPECT_EQ(UnpackGlyph(bytes.data(), bytes.size(), w, h, order, bInvert), dots)
                    << w << "x" << h << " order " << order << " invert " << bInvert;
                if (order <= 3 && !bInvert) {
                    EXPECT_EQ(bytes, TokenBytes(PackGlyph(dots.data(), w, h, order)))
                        << w << "x" << h << " order " << order;
                }
            }
        }
    }
}

TEST(UnpackGlyph, RefusesShortBytesAndUnknownOrders)
{
    const Bytes bytes(31, 0xFF);
    EXPECT_TRUE(UnpackGlyph(bytes.data(), bytes.size(), 16, 16, 0, false).empty());
    EXPECT_EQ(UnpackGlyph(bytes.data(), bytes.size(), 16, 15, 0, false).size(), 240u);
    EXPECT_TRUE(UnpackGlyph(bytes.data(), bytes.size(), 8, 8, 6, false).empty());
    EXPECT_TRUE(UnpackGlyph(bytes.data(), bytes.size(), 8, 8, -1, false).empty());
    const Bytes dots(4, 1);
    EXPECT_TRUE(PackGlyphBytes(dots.data(), 2, 2, 6, false).empty());
    EXPECT_TRUE(PackGlyphBytes(dots.data(), 0, 2, 4, false).empty());
}

}  // namespace
