#pragma once

#include <cstdint>

// How a picture's colours become dots.
enum class Dither { None, FloydSteinberg, Atkinson, Bayer4, Bayer8 };
enum class ResizeMode { Fit, Fill, Stretch };

struct PictureConversion {
    std::uint32_t nBackground = 0xFFFFFF;  // 0xRRGGBB under transparent pixels
    int nThreshold = 128;                  // ink where luma is below it
    bool bAutoThreshold = false;           // Otsu's threshold instead of nThreshold
    Dither dither = Dither::None;
    int nResizeWidth = 0;  // 0: the picture's own size
    int nResizeHeight = 0;
    ResizeMode resizeMode = ResizeMode::Fit;

    bool operator==(const PictureConversion&) const = default;
};
