#pragma once

#include <array>
#include <cstdint>
#include <span>

// How many pixels have each luma.
using LumaHistogram = std::array<std::uint64_t, 256>;

// Otsu's threshold of a luma histogram, as a --threshold: the level t that
// maximises the variance between the classes <= t and > t (the lowest such
// t), plus one, so ink is where luma < the result. A picture of one level
// has no split and gets 128.
int OtsuThreshold(std::span<const std::uint8_t> luma);
int OtsuThreshold(const LumaHistogram& histogram);
