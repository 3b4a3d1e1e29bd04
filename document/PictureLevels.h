#pragma once

#include "document/PictureConversion.h"

// The conversion makes grey levels or colours of a picture, which only a
// format that writes them takes, instead of its dots.
constexpr bool AsksForPixels(const PictureConversion& conversion)
{
    return conversion.nBpp > 1 || conversion.colour != PixelColour::None;
}
