/*
 * Looks a controller name up in a fixed table and gives its Chinese label as a QString.
 */
#include "shell/TargetLabel.h"

#include <utility>

QString TargetLabel(std::string_view strName)
{
    static const std::pair<std::string_view, const char*> kLabels[] = {
        {"ssd1306", "SSD1306 OLED（页寻址）"},
        {"sh1106", "SH1106 OLED（页寻址）"},
        {"st7565", "ST7565 液晶（页寻址）"},
        {"ks0108", "KS0108 液晶（页寻址）"},
        {"pcd8544", "PCD8544 液晶（诺基亚5110，水平寻址）"},
        {"ssd1306-vertical", "SSD1306/PCD8544（垂直寻址，整列）"},
        {"st7920", "ST7920 液晶（按行，左点在高位）"},
        {"t6963c", "T6963C 液晶（按行，左点在高位）"},
        {"xbm", "XBM 图片（按行，左点在低位）"},
    };
    for (const auto& [name, pszLabel] : kLabels) {
        if (name == strName)
            return QString::fromUtf8(pszLabel);
    }
    // A string_view need not end in a zero byte, so the length goes along; an unknown name comes
    // back as its own text.
    return QString::fromUtf8(strName.data(), static_cast<qsizetype>(strName.size()));
}
