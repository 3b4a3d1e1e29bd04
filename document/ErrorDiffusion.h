#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"

// Error diffusion, left to right on every row from the top: a pixel's
// value (its luma plus the errors it was given) is ink when below
// nThreshold and becomes 0, else 255; the difference is the error e, and
// each share is e * weight / divisor truncated toward zero, given to
// neighbours inside the picture (those outside lose theirs).
// Floyd-Steinberg: 7/16 right; 3/16 below left, 5/16 below, 1/16 below right.
// Atkinson: 1/8 each to right, two right, below left, below, below right and
// two below (6/8 of the error in all).
// One byte a pixel, 1 for ink.
std::vector<std::uint8_t> DiffuseError(const GreyPlane& plane, Dither dither, int nThreshold);
