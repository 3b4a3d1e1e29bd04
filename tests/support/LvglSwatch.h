#pragma once

// A 4 x 2 picture of known colours for the LVGL image tests: red, green,
// blue, a dark grey-blue; black, white, a half-transparent orange and a
// fully transparent pixel. RGBA, row by row.

#include <cstdint>
#include <vector>

inline constexpr int kSwatchWidth = 4;
inline constexpr int kSwatchHeight = 2;

// clang-format off
inline const std::vector<std::uint8_t> kSwatchRgba = {
    255, 0,   0,   255,   0,   255, 0,   255,   0,   0,   255, 255,   16, 32, 48, 255,
    0,   0,   0,   255,   255, 255, 255, 255,   200, 100, 50,  128,   10, 20, 30, 0,
};
// clang-format on
