/*
 * Checks the steps that turn a picture into dots, grey levels and packed colours, mostly on
 * pictures small enough to work out by hand. RGBA bytes become a plane of luma over a background,
 * and a threshold, error diffusion or a Bayer matrix turns that plane into dots, where 1 is ink
 * (dark) and 0 is paper. Resizing is checked on planes and on RGBA pixels, and colour packing one
 * pixel at a time. The tests share constants and two plane builders but no changing state, so they
 * can run in any order.
 */
#include "document/DotsOfPlane.h"
#include "document/ErrorDiffusion.h"
#include "document/GreyPlane.h"
#include "document/OrderedDither.h"
#include "document/OtsuThreshold.h"
#include "document/PictureResize.h"
#include "document/PixelColour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Values = std::vector<std::uint8_t>;

// The values go row by row from the top. Their count is not checked against the size, so a caller
// must pass nWidth * nHeight of them.
GreyPlane Plane(int nWidth, int nHeight, Values values)
{
    return {nWidth, nHeight, std::move(values)};
}

GreyPlane Uniform(int nWidth, int nHeight, std::uint8_t v)
{
    // The parentheses matter: braces would ask for a list of two values instead of a count of
    // copies.
    return Plane(nWidth, nHeight, Values(static_cast<std::size_t>(nWidth * nHeight), v));
}

TEST(PictureConversion, LumaOverTheBackground)
{
    const struct {
        std::vector<std::uint8_t> rgba;
        // Red is the high byte: a transparent pixel over 0xFF0000 gives 76, the luma of opaque
        // red.
        std::uint32_t nBackground;
        std::uint8_t nLuma;
    } kCases[] = {
        {{255, 0, 0, 255}, 0xFFFFFF, 76},                                        // 299 * 255 / 1000 = 76.2
        {{0, 255, 0, 255}, 0xFFFFFF, 150},                                       // 149.7 rounds up
        {{0, 0, 255, 255}, 0xFFFFFF, 29},                                        // 29.07
        {{255, 255, 255, 255}, 0x000000, 255}, {{0, 0, 0, 0}, 0xFFFFFF, 255},    // transparent: the background
        {{0, 0, 0, 0}, 0xFF0000, 76},          {{0, 0, 0, 128}, 0xFFFFFF, 127},  // 255 * 127 / 255, rounded
        {{255, 255, 255, 0}, 0x000000, 0},
    };
    for (const auto& c : kCases) {
        const GreyPlane plane = LumaOver(1, 1, c.rgba, c.nBackground);
        // Fatal, because the next check reads the first value.
        ASSERT_EQ(plane.values.size(), 1u);
        EXPECT_EQ(plane.values[0], c.nLuma) << int(c.rgba[0]) << "," << int(c.rgba[1]) << "," << int(c.rgba[2]) << ","
                                            << int(c.rgba[3]) << " over " << std::hex << c.nBackground;
    }
}

TEST(PictureConversion, ThresholdAndOtsu)
{
    // 127 and 128 sit on either side of the usual threshold, and 0 and 255 test the ends. Ink is
    // strictly below the threshold, so at 0 even black stays paper, and at 255 only white does.
    const GreyPlane ramp = Plane(4, 1, {0, 127, 128, 255});
    const struct {
        int nThreshold;
        bool bAuto;
        Values dots;
    } kCases[] = {
        {128, false, {1, 1, 0, 0}},
        {0, false, {0, 0, 0, 0}},
        {255, false, {1, 1, 1, 0}},
        {1, false, {1, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        PictureConversion conversion;
        conversion.nThreshold = c.nThreshold;
        EXPECT_EQ(DotsOfPlane(ramp, conversion), c.dots) << c.nThreshold;
    }
    // Two clusters: every split between them divides them alike, the lowest
    // (20) is taken, and ink is below 21.
    const GreyPlane two = Plane(6, 1, {10, 10, 20, 200, 210, 210});
    EXPECT_EQ(OtsuThreshold(two.values), 21);
    PictureConversion automatic;
    automatic.bAutoThreshold = true;
    // Taken at its word, 0 would leave no ink at all, so the three ink dots expected here can only
    // come from the automatic threshold.
    automatic.nThreshold = 0;  // ignored
    EXPECT_EQ(DotsOfPlane(two, automatic), (Values{1, 1, 1, 0, 0, 0}));
    // Dark cluster larger than the light one: the split still lies between.
    EXPECT_EQ(OtsuThreshold(Values{50, 50, 50, 50, 60, 180}), 61);
    // A single value offers no split, and the result is then a fixed 128, whatever the value is.
    EXPECT_EQ(OtsuThreshold(Values{90, 90, 90}), 128);
}

// Each case worked by hand from the rules in ErrorDiffusion.h.
TEST(PictureConversion, ErrorDiffusionSpreadsAsItsRulesSay)
{
    const struct {
        const char* pszName;
        // The row of three 128s tells the two methods apart. Floyd-Steinberg's second dot is 73,
        // ink, and passes on 31, so the third is 159 and stays paper; Atkinson's third takes a
        // share from both earlier dots and ends at 127, ink.
        Dither dither;
        GreyPlane plane;
        Values dots;
    } kCases[] = {
        // 128 is not ink, e = -127: 7/16 of it (-55) right makes 73 ink,
        // -39 below; 73 gives 13 below left, so 128 - 39 + 13 = 102 is ink.
        {"floyd-steinberg 2x2 mid grey", Dither::FloydSteinberg, Uniform(2, 2, 128), {0, 1, 1, 0}},
        // 100 ink (+43), 143 not (-49), 51 ink (+22), 122 ink.
        {"floyd-steinberg row of 100", Dither::FloydSteinberg, Uniform(4, 1, 100), {1, 0, 1, 1}},
        // 129 gives -126 * 7 / 16 = -55.1, truncated to -55 (floored it
        // would be -56): 183 - 55 = 128 is not ink.
        {"floyd-steinberg: negative shares truncate", Dither::FloydSteinberg, Plane(2, 1, {129, 183}), {0, 0}},
        // 100 gives 43.75, truncated to 43 (rounded 44): 84 + 43 = 127 is ink.
        {"floyd-steinberg: positive shares truncate", Dither::FloydSteinberg, Plane(2, 1, {100, 84}), {1, 1}},
        // Atkinson: -127 / 8 = -15 to the next two: 113 ink gives +14,
        // 128 - 15 + 14 = 127 ink.
        {"atkinson row of mid grey", Dither::Atkinson, Uniform(3, 1, 128), {0, 1, 1}},
        {"floyd-steinberg row of mid grey", Dither::FloydSteinberg, Uniform(3, 1, 128), {0, 1, 0}},
        {"black and white stay", Dither::Atkinson, Plane(2, 1, {0, 255}), {1, 0}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DiffuseError(c.plane, c.dither, 128), c.dots) << c.pszName;
}

// The Bayer matrices as published, not as built.
const int kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},    {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};
// Four times this matrix is the top left quarter of kBayer8; the other quarters add 2 (right), 3
// (below) and 1 (diagonal).
const int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

TEST(PictureConversion, OrderedDitherFollowsTheBayerMatrices)
{
    for (const int nLevel : {0, 1, 64, 127, 128, 200, 254, 255}) {
        for (const int nThreshold : {128, 100}) {
            Values expected4;
            Values expected8;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // The 64 cells compare against 2, 6, 10 up to 254, the middles of steps of 4,
                    // so level 128 at threshold 128 inks the 32 cells with M of 32 or more.
                    // Another threshold shifts every cell alike: at 100 the cells with M below 7
                    // fall to 0 or less, and even black leaves paper there.
                    expected8.push_back(nLevel < (2 * kBayer8[y][x] + 1) * 2 + nThreshold - 128 ? 1 : 0);
                    // Sixteen cells make steps of 16, with limits from 8 to 248; the modulo
                    // repeats the matrix over the 8 x 8 field.
                    expected4.push_back(nLevel < (2 * kBayer4[y % 4][x % 4] + 1) * 8 + nThreshold - 128 ? 1 : 0);
                }
            const GreyPlane plane = Uniform(8, 8, static_cast<std::uint8_t>(nLevel));
            EXPECT_EQ(OrderedDither(plane, 8, nThreshold), expected8) << nLevel << " at " << nThreshold;
            EXPECT_EQ(OrderedDither(plane, 4, nThreshold), expected4) << nLevel << " at " << nThreshold;
        }
    }
}

// The luma a conversion makes a row at a time, with no plane held, gives
// the dots and levels of the plane made whole.
TEST(PictureConversion, LumaRowsGiveThePlanesDotsAndLevels)
{
    // Unequal sides, so a mix-up of width and height would show.
    constexpr int kW = 7;
    constexpr int kH = 5;
    Values rgba(4 * kW * kH);
    std::uint32_t n = 5;
    for (std::uint8_t& v : rgba) {
        // A fixed seed and unsigned wraparound give the same noise on every run. The top byte is
        // taken because the low bits of such a generator repeat after short cycles. Alpha is noise
        // too, so the background enters the luma.
        n = n * 1103515245 + 12345;
        v = static_cast<std::uint8_t>(n >> 24);
    }
    const GreyPlane plane = LumaOver(kW, kH, rgba, 0x204060);
    const LumaRows rows = LumaRowsOver(kW, kH, rgba, 0x204060);
    for (const Dither dither :
         {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4, Dither::Bayer8}) {
        // The automatic threshold depends on the values of the whole picture, so the row source
        // must yield the same one before any dot is settled.
        for (const bool bAuto : {false, true}) {
            PictureConversion conversion;
            conversion.dither = dither;
            conversion.bAutoThreshold = bAuto;
            conversion.nThreshold = 90;
            EXPECT_EQ(DotsOfPlane(rows, conversion), DotsOfPlane(plane, conversion))
                << static_cast<int>(dither) << (bAuto ? " auto" : "");
        }
        // Outside the inner loop, since the levels take their threshold as an argument and have no
        // automatic choice; 3 is the top level, as at two bits.
        EXPECT_EQ(InkLevelsOfPlane(rows, dither, 128, 3), InkLevelsOfPlane(plane, dither, 128, 3))
            << static_cast<int>(dither);
    }
}

TEST(PictureConversion, ResizeBoxesDownAndInterpolatesUp)
{
    const struct {
        const char* pszName;
        GreyPlane plane;
        int nWidth;
        int nHeight;
        // Stretch scales each side on its own, Fit keeps the proportions and pads, and Fill keeps
        // them and crops. In the last case 2 x 1 grows to 4 x 2, each row 0, 25, 75, 100, and the
        // middle two columns remain. When Fit has one spare row, it goes below the picture.
        ResizeMode mode;
        Values expected;
    } kCases[] = {
        {"halves", Plane(4, 1, {0, 100, 200, 255}), 2, 1, ResizeMode::Stretch, {50, 228}},
        // 1.5 source pixels a target pixel: (0 + 90 / 2) / 1.5, (90 / 2 + 180) / 1.5.
        {"partial cover", Plane(3, 1, {0, 90, 180}), 2, 1, ResizeMode::Stretch, {30, 150}},
        // Centres at -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
        {"bilinear", Plane(2, 1, {0, 100}), 4, 1, ResizeMode::Stretch, {0, 25, 75, 100}},
        {"down both ways", Plane(2, 2, {0, 100, 200, 60}), 1, 1, ResizeMode::Stretch, {90}},
        {"fit: margins of the fill", Plane(2, 1, {0, 100}), 2, 2, ResizeMode::Fit, {0, 100, 255, 255}},
        {"fit: centred", Plane(1, 2, {0, 100}), 3, 2, ResizeMode::Fit, {255, 0, 255, 255, 100, 255}},
        {"fill: the middle", Plane(4, 1, {0, 10, 20, 30}), 2, 1, ResizeMode::Fill, {10, 20}},
        {"fill: grows to cover", Plane(2, 1, {0, 100}), 2, 2, ResizeMode::Fill, {25, 75, 25, 75}},
    };
    for (const auto& c : kCases) {
        // The last argument is the luma of the margins, which shows in the Fit cases alone.
        const GreyPlane out = ResizePlane(c.plane, c.nWidth, c.nHeight, c.mode, 255);
        EXPECT_EQ(out.nWidth, c.nWidth) << c.pszName;
        EXPECT_EQ(out.nHeight, c.nHeight) << c.pszName;
        EXPECT_EQ(out.values, c.expected) << c.pszName;
    }
}

TEST(PictureConversion, ColourChannelsRoundToNearest)
{
    const struct {
        PixelColour colour;
        unsigned r, g, b, a;
        // In the 565 colours the channel named first takes the top five bits, green the middle six
        // and the last the low five. Rgb888 drops alpha; Argb8888 puts it in the top byte.
        std::uint32_t packed;
    } kCases[] = {
        // 8 * 31 / 255 = 0.97 rounds to 1 (floored it would be 0); 132 * 63 / 255 = 32.6 to 33.
        {PixelColour::Rgb565, 8, 132, 255, 255, 1u << 11 | 33u << 5 | 31u},
        {PixelColour::Rgb565, 4, 2, 4, 255, 0},  // 0.49 each: down
        {PixelColour::Bgr565, 255, 0, 8, 255, 1u << 11 | 31u},
        {PixelColour::Rgb332, 255, 146, 42, 255, 7u << 5 | 4u << 2 | 0u},  // 4.0, 0.49
        {PixelColour::Rgb332, 0, 0, 43, 255, 1u},                          // 43 * 3 / 255 = 0.506
        {PixelColour::Rgb888, 1, 2, 3, 0, 0x010203u},
        {PixelColour::Argb8888, 1, 2, 3, 128, 0x80010203u},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(PackedPixel(c.colour, c.r, c.g, c.b, c.a), c.packed) << PixelColourName(c.colour) << " " << c.r;
    // The top values of 2, 3, 5 and 6 bit channels. Widening to 0-255 and reducing again must
    // return the same value, so a colour already reduced does not drift: 16 of 31 widens to 132
    // and comes back as 16.
    for (const unsigned nMax : {3u, 7u, 31u, 63u})
        for (unsigned v = 0; v <= nMax; ++v)
            EXPECT_EQ(ReducedChannel(WidenedChannel(v, nMax), nMax), v) << v << " of " << nMax;
}

TEST(PictureConversion, ResizeKeepsEachChannelAndAlpha)
{
    // Two pixels, red opaque and blue transparent, halved: each channel on its own.
    const PicturePixels two{2, 1, {255, 0, 0, 255, 0, 0, 200, 0}};
    // Channels are averaged without weighing them by alpha: red 255 and 0 give 127.5, rounded to
    // 128, and the transparent pixel's blue of 200 still counts for half, 100.
    const PicturePixels half = ResizePixels(two, 1, 1, ResizeMode::Stretch, 0xFFFFFF);
    EXPECT_EQ(half.rgba, (Values{128, 0, 100, 128}));
    // Fit's margins are the background, transparent.
    const PicturePixels fit = ResizePixels(PicturePixels{1, 1, {10, 20, 30, 255}}, 1, 3, ResizeMode::Fit, 0x123456);
    EXPECT_EQ(fit.rgba, (Values{0x12, 0x34, 0x56, 0, 10, 20, 30, 255, 0x12, 0x34, 0x56, 0}));
}

}  // namespace
