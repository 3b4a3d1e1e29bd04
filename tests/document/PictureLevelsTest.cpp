// Grey levels of a picture's luma: rounded to the nearest level, dithered
// by the same rules as the dots, and packed in every scan order as the
// one-bit packing places dots. Each case worked by hand from the rules in
// PictureLevels.h, ErrorDiffusion.h and OrderedDither.h.
#include "document/PictureLevels.h"
#include "document/DotsOfPlane.h"
#include "engine/CoverageLevels.h"
#include "engine/PackGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Values = std::vector<std::uint8_t>;

TEST(PictureLevels, LumaRoundsToTheNearestLevelDarkAsInk)
{
    // At 2 bits the luma levels change at 42.5, 127.5 and 212.5; the ink
    // level is 3 less the luma level. Floored levels would move each step.
    const GreyPlane ramp{8, 1, {0, 42, 43, 127, 128, 212, 213, 255}};
    EXPECT_EQ(InkLevelsOfPlane(ramp, Dither::None, 128, 3), (Values{3, 3, 2, 2, 1, 1, 0, 0}));
    // At 4 bits a level is 17 lumas: 8 and 9 straddle the first half-step.
    const GreyPlane fine{4, 1, {8, 9, 119, 120}};
    EXPECT_EQ(InkLevelsOfPlane(fine, Dither::None, 128, 15), (Values{15, 14, 8, 8}));
    // Inverted, the levels are the lumas': white is the top level.
    PictureConversion grey;
    grey.nBpp = 2;
    const PicturePixels pixels{2, 1, {255, 255, 255, 255, 0, 0, 0, 255}};
    EXPECT_EQ(GreyLevels(pixels, grey, false), (Values{0, 3}));
    EXPECT_EQ(GreyLevels(pixels, grey, true), (Values{3, 0}));
}

TEST(PictureLevels, DitheringSpreadsWhatTheLevelsLose)
{
    const GreyPlane row{3, 1, {120, 120, 120}};
    const struct {
        const char* pszName;
        Dither dither;
        Values levels;
    } kCases[] = {
        // 120 is luma level 1 (85): e = 35, 7/16 of it (15) right makes 135,
        // level 2 (170), e = -35, -15 right makes 105, level 1 again.
        {"floyd-steinberg", Dither::FloydSteinberg, {2, 1, 2}},
        // 35 / 8 = 4 to each of the next two: 124 stays level 1 and gives 4
        // more, 120 + 4 + 4 = 128 is level 2.
        {"atkinson", Dither::Atkinson, {2, 2, 1}},
        {"none", Dither::None, {2, 2, 2}},
        // Bayer 4, M = 0, 8, 2: d = -120, 8, -88; 120 - d / 3 = 160, 118, 149.
        {"bayer4", Dither::Bayer4, {1, 2, 1}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(InkLevelsOfPlane(row, c.dither, 128, 3), c.levels) << c.pszName;

    // Over a field the shown lumas average out to the field's own (not so
    // Atkinson's, which passes on only 6/8 of each error).
    for (const Dither dither : {Dither::FloydSteinberg, Dither::Bayer4, Dither::Bayer8}) {
        for (const int v : {30, 100, 128, 200}) {
            const GreyPlane field{16, 16, Values(256, static_cast<std::uint8_t>(v))};
            const Values levels = InkLevelsOfPlane(field, dither, 128, 3);
            double sum = 0;
            for (const std::uint8_t level : levels)
                sum += LumaOfInkLevel(level, 3);
            EXPECT_NEAR(sum / levels.size(), v, 8) << int(dither) << " at " << v;
        }
    }
}

TEST(PictureLevels, LevelsPackInTheScanOrderAsDotsDo)
{
    // One bit a dot: the bytes of the glyph packing, in every order.
    const Cell cell{11, 10};
    Values dots;
    for (int i = 0; i < cell.nWidth * cell.nHeight; ++i)
        dots.push_back((i * 7 + i / 5) % 3 == 0 ? 1 : 0);
    for (int order = 0; order < kPackedScanOrderCount; ++order) {
        const auto scan = static_cast<ScanOrder>(order);
        EXPECT_EQ(PackLevelsInOrder(dots, cell, scan, 1), PackGlyph(dots, cell, scan)) << "scan " << order;
        EXPECT_EQ(LevelByteCount(cell, scan, 1), PackGlyph(dots, cell, scan).size()) << "scan " << order;
    }
    // Four bits: two dots a byte along the rows, or two rows a byte down
    // the columns; the first in the high or the low nibble.
    const Values levels = {1, 2, 3, 4, 5, 6};  // 3 x 2
    const struct {
        ScanOrder order;
        Values bytes;
    } kFour[] = {
        {ScanOrder::RowsHighLeft, {0x12, 0x30, 0x45, 0x60}},
        {ScanOrder::RowsHighRight, {0x21, 0x03, 0x54, 0x06}},
        {ScanOrder::ColumnsHighTop, {0x14, 0x25, 0x36}},
        {ScanOrder::ColumnsHighBottom, {0x41, 0x52, 0x63}},
    };
    for (const auto& c : kFour)
        EXPECT_EQ(PackLevelsInOrder(levels, {3, 2}, c.order, 4), c.bytes) << int(c.order);
    // Rows, first dot high: the grey fonts' own packing of the same levels.
    for (const int nBpp : {2, 4, 8}) {
        Values rowLevels;
        Values coverage;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            rowLevels.push_back(static_cast<std::uint8_t>((i * 5 + i / 3) % (1u << nBpp)));
            coverage.push_back(static_cast<std::uint8_t>(rowLevels.back() << (8 - nBpp)));
        }
        std::vector<std::uint8_t> font;
        PackLevels(coverage, cell.nWidth, cell.nHeight, nBpp, font);
        EXPECT_EQ(PackLevelsInOrder(rowLevels, cell, ScanOrder::RowsHighLeft, nBpp), font) << nBpp << " bits";
    }
    // Two bits, five dots: four a byte, the fifth with the fill bits 0.
    EXPECT_EQ(PackLevelsInOrder(Values{3, 2, 1, 0, 3}, {5, 1}, ScanOrder::RowsHighLeft, 2), (Values{0xE4, 0xC0}));
    EXPECT_EQ(PackLevelsInOrder(Values{3, 2, 1, 0, 3}, {5, 1}, ScanOrder::RowsHighRight, 2), (Values{0x1B, 0x03}));
    // Whole columns of 3 rows at two bits: one byte a column, top dot low.
    EXPECT_EQ(PackLevelsInOrder(Values{1, 2, 3, 0, 1, 2}, {2, 3}, ScanOrder::WholeColumnsHighBottom, 2),
              (Values{0x1D, 0x22}));
}

}  // namespace
