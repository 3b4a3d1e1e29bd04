#pragma once

#include "document/GreyPlane.h"
#include "document/PictureConversion.h"
#include "document/PicturePixels.h"
#include "engine/GlyphSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The conversion makes grey levels or colours of a picture, which only a
// format that writes them takes, instead of its dots.
constexpr bool AsksForPixels(const PictureConversion& conversion)
{
    return conversion.nBpp > 1 || conversion.colour != PixelColour::None;
}

// The ink level, 0 (white) to nMax (black), of a value v on the luma scale
// (a pixel's luma plus what dithering gave it, any int): v is shifted by
// 128 - nThreshold, clamped to 0-255 and rounded to the nearest of nMax + 1
// luma levels, (v * nMax + 127) / 255; the ink level is nMax less that.
// With nMax 1 it is ink (1) exactly where v is below nThreshold.
constexpr unsigned InkLevel(int v, int nThreshold, unsigned nMax)
{
    const auto shifted = static_cast<unsigned>(std::clamp(v + 128 - nThreshold, 0, 255));
    return nMax - (shifted * nMax + 127) / 255;
}

// The luma an ink level stands for: the level's luma widened back to
// 0-255, rounded.
constexpr int LumaOfInkLevel(unsigned nLevel, unsigned nMax)
{
    return static_cast<int>(((nMax - nLevel) * 255 + nMax / 2) / nMax);
}

// The picture's grey levels of nBpp bits, one byte a pixel: its pixels over
// the background, to luma, to ink levels (dithered as the conversion asks,
// at threshold 128), 0 white and 2^bpp - 1 black; with bInvert the other
// way round.
std::vector<std::uint8_t> GreyLevels(const PicturePixels& pixels, const PictureConversion& conversion, bool bInvert);

// Bytes W x H levels of nBpp bits take packed in the scan order: a byte
// holds 8 / nBpp dots where the one-bit packing holds 8.
std::size_t LevelByteCount(Cell size, ScanOrder order, int nBpp);

// W x H levels (a byte each) packed in the scan order as the one-bit
// packing places dots, each dot nBpp bits wide: rows of ceil(W * nBpp / 8)
// bytes, the first dot in the high bits (order 0) or the low bits (order
// 1); columns in bands of 8 / nBpp rows (orders 2, 3) or whole (4, 5), the
// top dot in the high bits (2, 5) or the low bits (3, 4). Fill bits are 0.
std::vector<std::uint8_t> PackLevelsInOrder(std::span<const std::uint8_t> levels, Cell size, ScanOrder order, int nBpp);
