#pragma once

#include <string_view>

// The code point an LVGL LV_SYMBOL_* macro name stands for (LV_SYMBOL_WIFI:
// U+F1EB); 0 for any other name.
char32_t LvglSymbolCodePoint(std::u32string_view name);
