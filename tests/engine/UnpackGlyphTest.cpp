/*
 * Checks that UnpackGlyph recovers the dots PackGlyph packed, in every packed scan order, inverted
 * or not. A table of literal bytes is tried in both directions, which fixes the layout itself; the
 * round trip over more sizes shows that the two functions agree with each other. Bytes too short
 * for the cell, or a cell without area, must give an empty vector.
 */
#include "engine/UnpackGlyph.h"
#include "engine/PackGlyph.h"
#include "tests/support/CaseName.h"
#include "tests/support/DotMatrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed, irregular matrix: every dot's value depends on its place.
Bytes Scatter(int w, int h)
{
    // Dot i counts along the rows from the top left: i = 0 gives 0 and is set, i = 1 gives 7 % 5 =
    // 2 and is blank, i = 5 gives 36 % 5 = 1 and is set.
    Bytes dots(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < dots.size(); ++i)
        dots[i] = (i * 7 + i / 3) % 5 < 2 ? 1 : 0;
    return dots;
}

struct BytesCase {
    const char* name;
    std::vector<std::string> rows;
    ScanOrder order;
    // Inversion flips the cell's dots but not the fill bits: row 8 of matrix B's first column goes
    // from 0x01 to 0x00, not to 0xFE.
    bool bInvert;
    Bytes expected;
};

// Columns: the first byte of each column holds rows 0-7, the next row 8.
const BytesCase kBytesCases[] = {
    {"ColumnsTopInBit0", kMatrixB, ScanOrder::WholeColumnsHighBottom, false, {0xA9, 0x01, 0x4A, 0x01, 0x2C, 0x00}},
    {"ColumnsTopInBit7", kMatrixB, ScanOrder::WholeColumnsHighTop, false, {0x95, 0x80, 0x52, 0x80, 0x34, 0x00}},
    {"InvertedColumnsKeepFillZero",
     kMatrixB,
     ScanOrder::WholeColumnsHighBottom,
     true,
     {0x56, 0x00, 0xB5, 0x00, 0xD3, 0x01}},
    {"InvertedColumnsTopInBit7", kMatrixB, ScanOrder::WholeColumnsHighTop, true, {0x6A, 0x00, 0xAD, 0x00, 0xCB, 0x80}},
    {"InvertedRowsKeepFillZero", {"1000000110"}, ScanOrder::RowsHighLeft, true, {0x7E, 0x40}},
    {"InvertedRowsLowFirst", {"1000000110"}, ScanOrder::RowsHighRight, true, {0x7E, 0x02}},
    {"InvertedBandsKeepFillZero", {"1", "0"}, ScanOrder::ColumnsHighTop, true, {0x40}},
};

class PackBytesCases : public testing::TestWithParam<BytesCase> {};

TEST_P(PackBytesCases, PackAndDecodeBack)
{
    const BytesCase& c = GetParam();
    const Bytes dots = Dots(c.rows);
    const Cell cell{static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())};
    EXPECT_EQ(PackGlyph(dots, cell, c.order, c.bInvert), c.expected);
    // Decoding starts from the table's bytes, not from PackGlyph's result, so matching mistakes in
    // both functions cannot cancel out.
    EXPECT_EQ(UnpackGlyph(c.expected, cell, c.order, c.bInvert), dots);
}

INSTANTIATE_TEST_SUITE_P(UnpackGlyph, PackBytesCases, testing::ValuesIn(kBytesCases), CaseName());

TEST(UnpackGlyph, RoundTripsEveryOrderPolarityAndSize)
{
    // Width, then height: 7 x 9 and 13 x 20 leave fill bits both along the rows and down the
    // columns.
    const int kSizes[][2] = {{1, 1}, {7, 9}, {16, 16}, {13, 20}};
    for (const auto& size : kSizes) {
        const int w = size[0];
        const int h = size[1];
        const Bytes dots = Scatter(w, h);
        for (int n = 0; n < kPackedScanOrderCount; ++n) {
            const ScanOrder order = static_cast<ScanOrder>(n);
            for (bool bInvert : {false, true}) {
                const Bytes bytes = PackGlyph(dots, {w, h}, order, bInvert);
                EXPECT_EQ(UnpackGlyph(bytes, {w, h}, order, bInvert), dots)
                    << w << "x" << h << " order " << n << " invert " << bInvert;
            }
        }
    }
}

TEST(UnpackGlyph, RefusesShortBytesAndEmptyCells)
{
    // 16 x 16 needs 32 bytes, one more than there are; 16 x 15 needs 30, so a surplus byte is
    // accepted and 240 dots come back.
    const Bytes bytes(31, 0xFF);
    EXPECT_TRUE(UnpackGlyph(bytes, {16, 16}, ScanOrder::RowsHighLeft, false).empty());
    EXPECT_EQ(UnpackGlyph(bytes, {16, 15}, ScanOrder::RowsHighLeft, false).size(), 240u);
    EXPECT_TRUE(UnpackGlyph(bytes, {0, 8}, ScanOrder::WholeColumnsHighTop, false).empty());
    const Bytes dots(4, 1);
    EXPECT_TRUE(PackGlyph(dots, {0, 2}, ScanOrder::WholeColumnsHighBottom, false).empty());
}

}  // namespace
