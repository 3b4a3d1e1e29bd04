#pragma once

#include <lvgl.h>

#include <cstdint>
#include <vector>

// A display of W x H pixels in the colour format rendering into frame (its
// size made to fit), its active screen black: what a test draws on.
inline lv_display_t* BlackDisplay(int nWidth, int nHeight, lv_color_format_t cf, std::vector<std::uint8_t>& frame)
{
    frame.assign(static_cast<std::size_t>(nWidth) * nHeight * lv_color_format_get_size(cf), 0);
    lv_display_t* pDisplay = lv_display_create(nWidth, nHeight);
    lv_display_set_color_format(pDisplay, cf);
    lv_display_set_buffers(pDisplay, frame.data(), nullptr, static_cast<std::uint32_t>(frame.size()),
                           LV_DISPLAY_RENDER_MODE_FULL);
    lv_display_set_flush_cb(pDisplay,
                            [](lv_display_t* d, const lv_area_t*, std::uint8_t*) { lv_display_flush_ready(d); });
    lv_obj_t* pScreen = lv_display_get_screen_active(pDisplay);
    lv_obj_set_style_bg_color(pScreen, lv_color_black(), 0);
    lv_obj_set_style_bg_opa(pScreen, LV_OPA_COVER, 0);
    return pDisplay;
}

// utf8 in a label of pFont at the top left of a black 8-bit display of
// nWidth dots and the font's line height, in white: the display's pixels.
inline std::vector<std::uint8_t> DrawLabel(const lv_font_t* pFont, const char* utf8, int nWidth)
{
    std::vector<std::uint8_t> frame;
    lv_display_t* pDisplay = BlackDisplay(nWidth, pFont->line_height, LV_COLOR_FORMAT_L8, frame);
    lv_obj_t* pLabel = lv_label_create(lv_display_get_screen_active(pDisplay));
    lv_obj_set_style_text_font(pLabel, pFont, 0);
    lv_obj_set_style_text_color(pLabel, lv_color_white(), 0);
    lv_obj_set_pos(pLabel, 0, 0);
    lv_label_set_text(pLabel, utf8);
    lv_refr_now(pDisplay);
    lv_display_delete(pDisplay);
    return frame;
}
