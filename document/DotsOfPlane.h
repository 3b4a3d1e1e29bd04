#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"

// A luma plane as dots, one byte a pixel, 1 for ink: by the threshold
// (Otsu's when asked), or by the dither with that threshold.
std::vector<std::uint8_t> DotsOfPlane(const LumaRows& luma, const PictureConversion& conversion);

// A luma plane as ink levels 0-nMax, one byte a pixel, with the threshold
// (see InkLevel in PictureLevels.h), dithered or not; the dots are the
// levels at nMax 1.
std::vector<std::uint8_t> InkLevelsOfPlane(const LumaRows& luma, Dither dither, int nThreshold, unsigned nMax);
