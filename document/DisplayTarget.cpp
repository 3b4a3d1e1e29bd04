/*
 * Keeps a fixed table of display targets and finds one by its name. The span and the pointers
 * handed out refer to the static table itself, so they stay valid for the whole program and the
 * caller frees nothing.
 */
#include "document/DisplayTarget.h"

#include <algorithm>

namespace {

// The initialisers go by position, so a new row must follow the order of DisplayTarget's fields. A
// row that stops after bInvert gets bXbm false, which only the xbm row changes.
constexpr DisplayTarget kTargets[] = {
    {"ssd1306", "SSD1306 OLED, page addressing: a byte is 8 rows of a column, top dot in bit 0",
     "SSD1306 OLED（页寻址）", ScanOrder::ColumnsHighBottom, false},
    {"sh1106", "SH1106 OLED, pages like the SSD1306", "SH1106 OLED（页寻址）", ScanOrder::ColumnsHighBottom, false},
    {"st7565", "ST7565 LCD, pages of 8 rows, top dot in bit 0", "ST7565 液晶（页寻址）", ScanOrder::ColumnsHighBottom,
     false},
    {"ks0108", "KS0108 LCD, pages of 8 rows, top dot in bit 0", "KS0108 液晶（页寻址）", ScanOrder::ColumnsHighBottom,
     false},
    {"pcd8544", "PCD8544 (Nokia 5110) LCD, horizontal addressing: banks of 8 rows, top dot in bit 0",
     "PCD8544 液晶（诺基亚5110，水平寻址）", ScanOrder::ColumnsHighBottom, false},
    {"ssd1306-vertical", "SSD1306 or PCD8544 with vertical addressing: each column over the whole height",
     "SSD1306/PCD8544（垂直寻址，整列）", ScanOrder::WholeColumnsHighBottom, false},
    {"st7920", "ST7920 LCD, graphic RAM in rows, left dot in bit 7", "ST7920 液晶（按行，左点在高位）",
     ScanOrder::RowsHighLeft, false},
    {"t6963c", "T6963C LCD, graphic area in rows, left dot in bit 7", "T6963C 液晶（按行，左点在高位）",
     ScanOrder::RowsHighLeft, false},
    {"xbm", "XBM pictures and drawXBitmap: rows, left dot in bit 0; a picture's --format c is an X bitmap",
     "XBM 图片（按行，左点在低位）", ScanOrder::RowsHighRight, false, true},
    {"gfx", "Adafruit GFX drawBitmap: rows, left dot in bit 7, each row whole bytes",
     "GFX drawBitmap（Adafruit GFX，按行，左点在高位）", ScanOrder::RowsHighLeft, false},
};

}  // namespace

std::span<const DisplayTarget> DisplayTargets()
{
    return kTargets;
}

const DisplayTarget* FindDisplayTarget(std::string_view strName)
{
    // The comparison is exact and minds case: "st7920" is found, "ST7920" gives null. Names have
    // to be unique, since a second row of the same name would not be reached.
    const auto* it = std::find_if(std::begin(kTargets), std::end(kTargets),
                                  [&](const DisplayTarget& target) { return target.strName == strName; });
    return it == std::end(kTargets) ? nullptr : it;
}
