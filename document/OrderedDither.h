#pragma once

#include "document/GreyPlane.h"

// Ordered dithering with the n x n Bayer matrix (n = 4 or 8; M(2n) is
// [4M, 4M+2; 4M+3, 4M+1] from M(1) = [0]): the pixel at (x, y) is ink when
// its luma is below (2 M[y mod n][x mod n] + 1) * 128 / n^2 + nThreshold - 128.
// One byte a pixel, 1 for ink.
std::vector<std::uint8_t> OrderedDither(const GreyPlane& plane, int n, int nThreshold);
