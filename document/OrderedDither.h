#pragma once

#include "document/GreyPlane.h"

// Ordered dithering with the n x n Bayer matrix (n = 4 or 8; M(2n) is
// [4M, 4M+2; 4M+3, 4M+1] from M(1) = [0]): with the offset
// d = (2 M[y mod n][x mod n] + 1) * 128 / n^2 - 128, the pixel at (x, y)
// of luma v has the ink level InkLevel(v - d / nMax, nThreshold, nMax)
// (see PictureLevels.h; d / nMax truncated toward zero). With nMax 1 it is
// ink when v is below d + nThreshold.
// One byte a pixel, the ink level 0-nMax (1 for ink with nMax 1).
std::vector<std::uint8_t> OrderedDither(const LumaRows& luma, int n, int nThreshold, unsigned nMax = 1);
