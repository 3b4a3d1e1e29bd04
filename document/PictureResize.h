#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"
#include "document/PicturePixels.h"

// Scales a luma plane to W x H, each axis on its own: a box filter (the
// mean of the source pixels a target pixel covers, partly covered ones by
// their share) where it shrinks, bilinear between pixel centres where it
// grows, on the stored values, not in linear light; rounded to nearest.
// Fit keeps the proportions inside W x H and fills the margins with
// nFill; fill keeps them and crops what overflows, centred; stretch
// ignores them.
GreyPlane ResizePlane(const GreyPlane& plane, int nWidth, int nHeight, ResizeMode mode, std::uint8_t nFill);

// The same scaling for each channel of RGBA pixels on its own (alpha not
// premultiplied); fit's margins are the 0xRRGGBB background, transparent.
PicturePixels ResizePixels(const PicturePixels& pixels, int nWidth, int nHeight, ResizeMode mode,
                           std::uint32_t nBackground);
