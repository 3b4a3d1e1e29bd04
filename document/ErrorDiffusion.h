#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"

// Error diffusion, left to right on every row from the top: a pixel's
// value v (its luma plus the errors it was given) becomes the ink level
// InkLevel(v, nThreshold, nMax) (see PictureLevels.h; with nMax 1, ink when
// below nThreshold), which stands for the luma LumaOfInkLevel (0 or 255 for
// one bit); v less that luma is the error e, and each share is
// e * weight / divisor truncated toward zero, given to neighbours inside
// the picture (those outside lose theirs).
// Floyd-Steinberg: 7/16 right; 3/16 below left, 5/16 below, 1/16 below right.
// Atkinson: 1/8 each to right, two right, below left, below, below right and
// two below (6/8 of the error in all).
// One byte a pixel, the ink level 0-nMax (1 for ink with nMax 1).
std::vector<std::uint8_t> DiffuseError(const LumaRows& luma, Dither dither, int nThreshold, unsigned nMax = 1);
