// The swatch's LVGL images, made by zell-cli in every colour format, drawn
// by LVGL 9 into a RAM display from the compiled lv_image_dsc_t and from
// the .bin through its file system image decoder: each pixel is the
// colour worked out by hand, within a step where LVGL blends an alpha.
#include "LvglImageCases.h"
#include "LvglLabel.h"
#include "tests/support/LvglSwatch.h"

#include <gtest/gtest.h>
#include <lvgl.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define ZELL_DECLARE_IMAGE(cf) extern "C" const lv_image_dsc_t zell_img_##cf;
ZELL_LVGL_IMAGES(ZELL_DECLARE_IMAGE)

namespace {

// A pixel's channels in the display's units: 8 bits, or 5, 6, 5 for RGB565.
struct Channels {
    int r = 0;
    int g = 0;
    int b = 0;
    bool bBlended = false;  // drawn through an alpha between 0 and 255
};
using Swatch = std::array<Channels, kSwatchWidth * kSwatchHeight>;

constexpr Channels Grey(int v, bool bBlended = false)
{
    return {v, v, v, bBlended};
}

// Over white: the half-transparent orange (200,100,50) is (227,177,152),
// the transparent pixel white.
constexpr Swatch kOverWhite = {{{255, 0, 0},
                                {0, 255, 0},
                                {0, 0, 255},
                                {16, 32, 48},
                                {0, 0, 0},
                                {255, 255, 255},
                                {227, 177, 152},
                                {255, 255, 255}}};
// Luma < 128 is ink, drawn in the palette's black; the rest white.
constexpr Swatch kDots = {{Grey(0), Grey(255), Grey(0), Grey(0), Grey(0), Grey(255), Grey(255), Grey(255)}};
constexpr Swatch kLuma = {{Grey(76), Grey(150), Grey(29), Grey(29), Grey(0), Grey(255), Grey(189), Grey(255)}};
// The alpha, drawn in white (the image's recolour) over the black screen.
constexpr Swatch kAlpha = {
    {Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(128, true), Grey(0)}};
constexpr Swatch kOverBlack = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {16, 32, 48}, {0, 0, 0}, {255, 255, 255}, {100, 50, 25, true}, {0, 0, 0}}};
// RGB565 of kOverWhite: R5 = (R * 31 + 127) / 255, G6 = (G * 63 + 127) / 255.
constexpr Swatch kRgb565 = {
    {{31, 0, 0}, {0, 63, 0}, {0, 0, 31}, {2, 8, 6}, {0, 0, 0}, {31, 63, 31}, {28, 44, 18}, {31, 63, 31}}};
// The orange's own (24,25,6) at half over black; the transparent pixel black.
constexpr Swatch kRgb565A8 = {
    {{31, 0, 0}, {0, 63, 0}, {0, 0, 31}, {2, 8, 6}, {0, 0, 0}, {31, 63, 31}, {12, 12, 3, true}, {0, 0, 0}}};

struct ImageCase {
    const char* cf;
    const lv_image_dsc_t* pImage;
    lv_color_format_t cfExpected;
    lv_color_format_t display;
    Swatch expected;
    bool bFile = true;  // also written as a .bin: LVGL's file decoder reads no L8
};

const ImageCase kCases[] = {
    {"i1", &zell_img_i1, LV_COLOR_FORMAT_I1, LV_COLOR_FORMAT_XRGB8888, kDots},
    {"l8", &zell_img_l8, LV_COLOR_FORMAT_L8, LV_COLOR_FORMAT_XRGB8888, kLuma, false},
    {"a8", &zell_img_a8, LV_COLOR_FORMAT_A8, LV_COLOR_FORMAT_XRGB8888, kAlpha},
    {"rgb565", &zell_img_rgb565, LV_COLOR_FORMAT_RGB565, LV_COLOR_FORMAT_RGB565, kRgb565},
    {"rgb565a8", &zell_img_rgb565a8, LV_COLOR_FORMAT_RGB565A8, LV_COLOR_FORMAT_RGB565, kRgb565A8},
    {"rgb888", &zell_img_rgb888, LV_COLOR_FORMAT_RGB888, LV_COLOR_FORMAT_XRGB8888, kOverWhite},
    {"argb8888", &zell_img_argb8888, LV_COLOR_FORMAT_ARGB8888, LV_COLOR_FORMAT_XRGB8888, kOverBlack},
};

// The image source drawn at the top left of a black display of the
// swatch's size in the colour format: each pixel's channels.
std::vector<Channels> Drawn(const void* pSource, lv_color_format_t cf)
{
    const std::uint32_t nBytes = lv_color_format_get_size(cf);
    std::vector<std::uint8_t> frame;
    lv_display_t* pDisplay = BlackDisplay(kSwatchWidth, kSwatchHeight, cf, frame);
    lv_obj_t* pImage = lv_image_create(lv_display_get_screen_active(pDisplay));
    lv_obj_set_style_image_recolor(pImage, lv_color_white(), 0);
    lv_image_set_src(pImage, pSource);
    lv_obj_set_pos(pImage, 0, 0);
    lv_refr_now(pDisplay);
    lv_display_delete(pDisplay);
    std::vector<Channels> pixels;
    for (std::size_t i = 0; i < frame.size(); i += nBytes) {
        if (cf == LV_COLOR_FORMAT_RGB565) {
            const int v = frame[i] | frame[i + 1] << 8;
            pixels.push_back({v >> 11, v >> 5 & 63, v & 31});
        } else {
            pixels.push_back({frame[i + 2], frame[i + 1], frame[i]});
        }
    }
    return pixels;
}

void ExpectDrawn(const std::vector<Channels>& drawn, const Swatch& expected)
{
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Channels& e = expected[i];
        const int nSlack = e.bBlended ? 1 : 0;
        EXPECT_NEAR(drawn[i].r, e.r, nSlack) << "pixel " << i;
        EXPECT_NEAR(drawn[i].g, e.g, nSlack) << "pixel " << i;
        EXPECT_NEAR(drawn[i].b, e.b, nSlack) << "pixel " << i;
    }
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LvglImageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { lv_init(); }
};

TEST_F(LvglImageTest, LvglDrawsEachColourFormatFromTheSourceAsWorkedByHand)
{
    for (const ImageCase& c : kCases) {
        SCOPED_TRACE(c.cf);
        const lv_image_header_t& header = c.pImage->header;
        EXPECT_EQ(header.magic, LV_IMAGE_HEADER_MAGIC);
        EXPECT_EQ(header.cf, c.cfExpected);
        EXPECT_EQ(header.w, kSwatchWidth);
        EXPECT_EQ(header.h, kSwatchHeight);
        ExpectDrawn(Drawn(c.pImage, c.display), c.expected);
    }
}

// The .bin holds the source's header and data, and LVGL's decoder, reading
// it from a memory file, draws the same pixels.
TEST_F(LvglImageTest, TheFileSystemDecoderDrawsEachBinaryAsTheSource)
{
    for (const ImageCase& c : kCases) {
        if (!c.bFile)
            continue;
        SCOPED_TRACE(c.cf);
        const std::string bin = FileBytes(std::string(ZELL_LVGL_IMAGES_DIR "/zell_img_") + c.cf + ".bin");
        ASSERT_EQ(bin.size(), sizeof(lv_image_header_t) + c.pImage->data_size);
        EXPECT_EQ(bin.substr(0, sizeof(lv_image_header_t)),
                  std::string(reinterpret_cast<const char*>(&c.pImage->header), sizeof(lv_image_header_t)));
        EXPECT_EQ(bin.substr(sizeof(lv_image_header_t)),
                  std::string(reinterpret_cast<const char*>(c.pImage->data), c.pImage->data_size));
        lv_fs_path_ex_t path;
        lv_fs_make_path_from_buffer(&path, LV_FS_MEMFS_LETTER, bin.data(), static_cast<std::uint32_t>(bin.size()),
                                    "bin");
        ExpectDrawn(Drawn(path.path, c.display), c.expected);
    }
}

}  // namespace
