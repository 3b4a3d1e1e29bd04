#pragma once

#include <cstdint>
#include <span>

// Otsu's threshold of a luma histogram, as a --threshold: the level t that
// maximises the variance between the classes <= t and > t (the lowest such
// t), plus one, so ink is where luma < the result. A picture of one level
// has no split and gets 128.
int OtsuThreshold(std::span<const std::uint8_t> luma);
