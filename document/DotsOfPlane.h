#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"

// A luma plane as dots, one byte a pixel, 1 for ink: by the threshold
// (Otsu's when asked), or by the dither with that threshold.
std::vector<std::uint8_t> DotsOfPlane(const GreyPlane& plane, const PictureConversion& conversion);
