#pragma once

#include "document/PictureConversion.h"

#include <cstdint>
#include <string_view>

// A channel of 0-255 reduced to 0-nMax, rounded to nearest:
// (v * nMax + 127) / 255, so R5 = (R * 31 + 127) / 255, G6 = (G * 63 + 127) / 255.
constexpr unsigned ReducedChannel(unsigned v, unsigned nMax)
{
    return (v * nMax + 127) / 255;
}

// A reduced channel widened back to 0-255 as a display shows it, rounded:
// (c * 255 + nMax / 2) / nMax.
constexpr unsigned WidenedChannel(unsigned c, unsigned nMax)
{
    return (c * 255 + nMax / 2) / nMax;
}

// One pixel in the colour format, as its natural element holds it (the
// low bits of the result): RGB565 red in bits 15-11, BGR565 blue there,
// RGB332 red in bits 7-5, RGB888 0xRRGGBB, ARGB8888 0xAARRGGBB.
std::uint32_t PackedPixel(PixelColour colour, unsigned r, unsigned g, unsigned b, unsigned a);

// The bits of one packed pixel: 16, 8, 24 or 32; 0 for None.
int PixelBits(PixelColour colour);

// The name the command line and the window give the format: "rgb565", ...
std::string_view PixelColourName(PixelColour colour);
