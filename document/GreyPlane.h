#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// One byte a pixel, row by row from the top: luma, 0 black to 255 white.
struct GreyPlane {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> values;

    std::uint8_t At(int x, int y) const { return values[static_cast<std::size_t>(y) * nWidth + x]; }
};

// Luma a row at a time, each row made when it is asked for, so that a
// conversion need not hold a whole plane beside the pixels.
struct LumaRows {
    int nWidth = 0;
    int nHeight = 0;
    // Puts the nWidth values of row y into row.
    std::function<void(int y, std::uint8_t* row)> fill;

    LumaRows(int w, int h, std::function<void(int y, std::uint8_t* row)> rows)
        : nWidth(w), nHeight(h), fill(std::move(rows))
    {
    }
    // The rows of a plane held whole (which must outlive them).
    LumaRows(const GreyPlane& plane);
};

// The luma of RGBA pixels over the background (as LumaOver), a row at a
// time; rgba must outlive the rows.
LumaRows LumaRowsOver(int nWidth, int nHeight, std::span<const std::uint8_t> rgba, std::uint32_t nBackground);

// RGBA pixels laid over an opaque 0xRRGGBB background, each channel
// c * a / 255 + bg * (255 - a) / 255 rounded, then luma by BT.601:
// (299 R + 587 G + 114 B + 500) / 1000.
GreyPlane LumaOver(int nWidth, int nHeight, std::span<const std::uint8_t> rgba, std::uint32_t nBackground);

// A channel of alpha nAlpha laid over the background's channel, rounded:
// (c * a + bg * (255 - a) + 127) / 255.
constexpr unsigned ChannelOver(unsigned nColour, unsigned nAlpha, unsigned nBackground)
{
    return (nColour * nAlpha + nBackground * (255 - nAlpha) + 127) / 255;
}

// The luma of an opaque 0xRRGGBB colour.
std::uint8_t LumaOf(std::uint32_t nColour);
