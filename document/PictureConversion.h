#pragma once

#include <cstdint>

// How a picture's colours become dots.
enum class Dither { None, FloydSteinberg, Atkinson, Bayer4, Bayer8 };
enum class ResizeMode { Fit, Fill, Stretch };
// The colour a pixel keeps; None: dots or grey levels of its luma.
enum class PixelColour { None, Rgb565, Bgr565, Rgb332, Rgb888, Argb8888 };

struct PictureConversion {
    std::uint32_t nBackground = 0xFFFFFF;  // 0xRRGGBB under transparent pixels
    int nThreshold = 128;                  // ink where luma is below it
    bool bAutoThreshold = false;           // Otsu's threshold instead of nThreshold
    Dither dither = Dither::None;
    int nResizeWidth = 0;  // 0: the picture's own size
    int nResizeHeight = 0;
    ResizeMode resizeMode = ResizeMode::Fit;
    int nBpp = 1;                            // 1: dots; 2, 4 or 8: grey levels of luma
    PixelColour colour = PixelColour::None;  // a colour format instead of luma
    bool bSwapBytes = false;                 // 16-bit pixels stored high byte first

    bool operator==(const PictureConversion&) const = default;
};
