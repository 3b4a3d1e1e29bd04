/*
 * Packs 8-bit channels into one integer and gives each colour format its bit count and name. The
 * three switches run over the same formats, so a new one needs a case in each.
 */
#include "document/PixelColour.h"

std::uint32_t PackedPixel(PixelColour colour, unsigned r, unsigned g, unsigned b, unsigned a)
{
    switch (colour) {
    case PixelColour::Rgb565:
        // Red 255, green 128, blue 0 reduce to 31, 32 and 0, giving 0xF800 | 0x0400 = 0xFC00.
        // Alpha is ignored except by ARGB8888.
        return ReducedChannel(r, 31) << 11 | ReducedChannel(g, 63) << 5 | ReducedChannel(b, 31);
    case PixelColour::Bgr565:
        return ReducedChannel(b, 31) << 11 | ReducedChannel(g, 63) << 5 | ReducedChannel(r, 31);
    case PixelColour::Rgb332:
        // Three bits each for red and green, two for blue: a blue of 128 becomes (128 * 3 + 127) /
        // 255 = 2.
        return ReducedChannel(r, 7) << 5 | ReducedChannel(g, 7) << 2 | ReducedChannel(b, 3);
    case PixelColour::Rgb888:
        // Nothing is masked, so a channel above 255 would run into the one above it.
        return r << 16 | g << 8 | b;
    case PixelColour::Argb8888:
        return static_cast<std::uint32_t>(a) << 24 | r << 16 | g << 8 | b;
    case PixelColour::None:
        break;
    }
    return 0;
}

int PixelBits(PixelColour colour)
{
    switch (colour) {
    case PixelColour::Rgb565:
    case PixelColour::Bgr565:
        return 16;
    case PixelColour::Rgb332:
        return 8;
    case PixelColour::Rgb888:
        return 24;
    case PixelColour::Argb8888:
        return 32;
    case PixelColour::None:
        break;
    }
    return 0;
}

std::string_view PixelColourName(PixelColour colour)
{
    switch (colour) {
    case PixelColour::Rgb565:
        return "rgb565";
    case PixelColour::Bgr565:
        return "bgr565";
    case PixelColour::Rgb332:
        return "rgb332";
    case PixelColour::Rgb888:
        return "rgb888";
    case PixelColour::Argb8888:
        return "argb8888";
    case PixelColour::None:
        break;
    }
    return "none";
}
