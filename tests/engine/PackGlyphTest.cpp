/*
 * Checks PackGlyph, which turns a matrix of one byte a dot into packed bytes in a given scan
 * order, and RepackRows, which makes the same bytes from rows already packed. A table of literal
 * bytes pins down the bit layout; the repacking tests then take PackGlyph's output as their
 * reference, so they depend on that table holding. Too little data, or a cell without area, must
 * give no bytes.
 */
#include "engine/PackGlyph.h"
#include "tests/support/CaseName.h"
#include "tests/support/DotMatrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct PackCase {
    const char* name;
    // Top row first, one '1' or '0' a dot. The rows of a case must be equally long, since the test
    // takes the cell's width from the first.
    std::vector<std::string> rows;
    ScanOrder order;
    std::vector<std::uint8_t> expected;
};

// Matrix A is 10 x 3, so a row takes two bytes: 1000000110 gives 0x81, 0x80 with the left dot in
// bit 7 and 0x81, 0x01 with it in bit 0. Matrix B is 3 x 9; the column orders here write rows 0-7
// of all columns, then row 8 as a second band, so column 0 gives byte 0 (0x95) and byte 3 (0x80).
std::vector<PackCase> PackCases()
{
    return {
        {"A_RowsHighLeft", kMatrixA, ScanOrder::RowsHighLeft, {0x81, 0x80, 0x7e, 0x40, 0xc0, 0xc0}},
        {"A_RowsHighRight", kMatrixA, ScanOrder::RowsHighRight, {0x81, 0x01, 0x7e, 0x02, 0x03, 0x03}},
        {"A_ColumnsHighTop",
         kMatrixA,
         ScanOrder::ColumnsHighTop,
         {0xa0, 0x60, 0x40, 0x40, 0x40, 0x40, 0x40, 0x80, 0xa0, 0x60}},
        {"A_ColumnsHighBottom",
         kMatrixA,
         ScanOrder::ColumnsHighBottom,
         {0x05, 0x06, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x05, 0x06}},
        {"B_RowsHighLeft", kMatrixB, ScanOrder::RowsHighLeft, {0x80, 0x40, 0x20, 0xe0, 0x00, 0xa0, 0x40, 0x80, 0xc0}},
        {"B_RowsHighRight", kMatrixB, ScanOrder::RowsHighRight, {0x01, 0x02, 0x04, 0x07, 0x00, 0x05, 0x02, 0x01, 0x03}},
        {"B_SecondBandHighTop", kMatrixB, ScanOrder::ColumnsHighTop, {0x95, 0x52, 0x34, 0x80, 0x80, 0x00}},
        {"B_SecondBandHighBottom", kMatrixB, ScanOrder::ColumnsHighBottom, {0xa9, 0x4a, 0x2c, 0x01, 0x01, 0x00}},
        {"OneColumnInkInBit7", {"1", "0"}, ScanOrder::RowsHighLeft, {0x80, 0x00}},
        {"OneColumnInkInBit0", {"1", "0"}, ScanOrder::RowsHighRight, {0x01, 0x00}},
        {"OneRowInkInBit7", {"10"}, ScanOrder::ColumnsHighTop, {0x80, 0x00}},
        {"OneRowInkInBit0", {"10"}, ScanOrder::ColumnsHighBottom, {0x01, 0x00}},
        {"NoFillAtWidthEight", {"11111111"}, ScanOrder::RowsHighRight, {0xff}},
        {"FillStaysZeroWhenAllInk", {"111111111"}, ScanOrder::RowsHighRight, {0xff, 0x01}},
        {"BandFillStaysZeroWhenAllInk",
         {"1", "1", "1", "1", "1", "1", "1", "1", "1"},
         ScanOrder::ColumnsHighTop,
         {0xff, 0x80}},
        {"ValuesFifteenAndSixteen", {"0000111100010000"}, ScanOrder::RowsHighLeft, {0x0f, 0x10}},
        {"AllBlank", {"0000000000000000", "0000000000000000"}, ScanOrder::RowsHighLeft, {0x00, 0x00, 0x00, 0x00}},
        {"SeventeenBytesOfFullRows", std::vector<std::string>(9, std::string(16, '1')), ScanOrder::RowsHighLeft,
         std::vector<std::uint8_t>(18, 0xff)},
    };
}

class PackGlyphCases : public testing::TestWithParam<PackCase> {};

TEST_P(PackGlyphCases, GivesBytes)
{
    const PackCase& c = GetParam();
    const std::vector<std::uint8_t> dots = Dots(c.rows);
    const Cell cell{static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())};
    EXPECT_EQ(PackGlyph(dots, cell, c.order), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Matrices, PackGlyphCases, testing::ValuesIn(PackCases()), CaseName());

TEST(PackGlyph, EmptyOrShortMatrixGivesNoBytes)
{
    const std::uint8_t dot = 1;
    for (int n = 0; n < kPackedScanOrderCount; ++n) {
        const ScanOrder order = static_cast<ScanOrder>(n);
        EXPECT_TRUE(PackGlyph({&dot, 1}, Cell{0, 1}, order).empty()) << n;
        EXPECT_TRUE(PackGlyph({&dot, 1}, Cell{1, 0}, order).empty()) << n;
        EXPECT_TRUE(PackGlyph({&dot, 1}, Cell{2, 1}, order).empty()) << "fewer dots than the cell: " << n;
    }
}

}  // namespace

namespace {

// Random dots in cells of every remainder modulo 8 each way: repacking the
// rows of order 0 gives what PackGlyph gives from the dots, in every order,
// inverted or not.
TEST(RepackRowsTest, GivesThePackedBytesOfEveryOrderFromTheRows)
{
    // The fixed seed makes every run draw the same dots. The 32-bit product wraps around, and the
    // shift keeps the top byte, so next gives 0-255.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    for (const Cell cell :
         {Cell{1, 1}, Cell{7, 9}, Cell{8, 8}, Cell{9, 17}, Cell{16, 16}, Cell{21, 3}, Cell{3, 30}, Cell{33, 31}}) {
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(cell.nWidth * cell.nHeight));
        for (std::uint8_t& dot : dots)
            dot = next() % 3 == 0;
        // Packed without inversion for the inverted runs too, so the inversion has to happen in
        // RepackRows.
        const std::vector<std::uint8_t> rows = PackGlyph(dots, cell, ScanOrder::RowsHighLeft);
        for (int n = 0; n < kPackedScanOrderCount; ++n) {
            const auto order = static_cast<ScanOrder>(n);
            for (const bool bInvert : {false, true}) {
                // The leftover byte must be gone afterwards; appending to it would make the
                // comparison fail.
                std::vector<std::uint8_t> out{0xEE};
                RepackRows(rows, cell, order, bInvert, out);
                EXPECT_EQ(out, PackGlyph(dots, cell, order, bInvert))
                    << cell.nWidth << "x" << cell.nHeight << " order " << n << (bInvert ? " inverted" : "");
            }
        }
    }
}

TEST(RepackRowsTest, TooFewRowsOrAnEmptyCellGiveNothing)
{
    std::vector<std::uint8_t> out{1, 2, 3};
    // Nine dots take two bytes a row, so two rows need 4 bytes and 3 are too few.
    RepackRows(std::vector<std::uint8_t>(3), Cell{9, 2}, ScanOrder::ColumnsHighTop, false, out);
    EXPECT_TRUE(out.empty());
    // Filled again, or the second check would pass on the vector emptied above.
    out = {1};
    RepackRows({}, Cell{0, 5}, ScanOrder::RowsHighLeft, false, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
