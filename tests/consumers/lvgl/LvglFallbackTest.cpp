// A character the face has no glyph for is left out of the LVGL font, so
// that LVGL asks the font named by --lv-fallback for it: a label in a font
// of a hanzi-only face draws its Latin letter from a second font zell-cli
// made, on the first font's baseline, dot for dot.
#include "LvglLabel.h"

#include <gtest/gtest.h>
#include <lvgl.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" const lv_font_t zell_lv_fallback_main;
extern "C" const lv_font_t zell_lv_fallback_latin;

namespace {

// The label's text; each character with the font that must draw it.
struct Letter {
    char32_t c;
    const lv_font_t* pFont;
};

const Letter kLetters[] = {
    {U'永', &zell_lv_fallback_main},
    {U'A', &zell_lv_fallback_latin},
    {U'一', &zell_lv_fallback_main},
};
constexpr char kText[] = "永A一";
constexpr int kWidth = 32;

// The frame the label should give: each letter's glyph taken from the font
// that holds it, placed on the label font's baseline.
std::vector<std::uint8_t> ComposedFrame(const lv_font_t* pFont)
{
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * pFont->line_height);
    const int nAscent = pFont->line_height - pFont->base_line;
    int pen = 0;
    for (const Letter& letter : kLetters) {
        lv_font_glyph_dsc_t g{};
        EXPECT_TRUE(lv_font_get_glyph_dsc(letter.pFont, &g, letter.c, 0));
        EXPECT_GT(g.box_w * g.box_h, 0) << "U+" << std::hex << static_cast<unsigned>(letter.c) << " has ink";
        lv_draw_buf_t* pBuf = lv_draw_buf_create(g.box_w, g.box_h, LV_COLOR_FORMAT_A8, LV_STRIDE_AUTO);
        const auto* pOut = static_cast<const lv_draw_buf_t*>(lv_font_get_glyph_bitmap(&g, pBuf));
        for (int y = 0; pOut && y < g.box_h; ++y)
            for (int x = 0; x < g.box_w; ++x) {
                const int fx = pen + g.ofs_x + x, fy = nAscent - g.box_h - g.ofs_y + y;
                if (fx >= 0 && fx < kWidth && fy >= 0 && fy < pFont->line_height)
                    frame[static_cast<std::size_t>(fy) * kWidth + fx] =
                        pOut->data[static_cast<std::size_t>(y) * pOut->header.stride + x];
            }
        lv_draw_buf_destroy(pBuf);
        pen += g.adv_w;
    }
    return frame;
}

std::string Picture(const std::vector<std::uint8_t>& frame)
{
    std::string out;
    for (std::size_t i = 0; i < frame.size(); ++i)
        out += std::string(frame[i] > 127 ? "#" : ".") + ((i + 1) % kWidth == 0 ? "\n" : "");
    return out;
}

class LvglFallback : public testing::Test {
protected:
    static void SetUpTestSuite() { lv_init(); }
};

TEST_F(LvglFallback, FontOfTheFaceLeavesTheLetterToItsFallback)
{
    lv_font_glyph_dsc_t g{};
    ASSERT_TRUE(lv_font_get_glyph_dsc(&zell_lv_fallback_main, &g, 'A', 0));
    EXPECT_EQ(g.resolved_font, &zell_lv_fallback_latin);
    EXPECT_EQ(zell_lv_fallback_main.fallback, &zell_lv_fallback_latin);
}

TEST_F(LvglFallback, LabelDrawsTheLetterFromTheFallback)
{
    EXPECT_EQ(Picture(DrawLabel(&zell_lv_fallback_main, kText, kWidth)),
              Picture(ComposedFrame(&zell_lv_fallback_main)));

    // The same font without its fallback cannot draw the letter.
    lv_font_t alone = zell_lv_fallback_main;
    alone.fallback = nullptr;
    EXPECT_NE(Picture(DrawLabel(&alone, kText, kWidth)), Picture(ComposedFrame(&zell_lv_fallback_main)));
}

}  // namespace
