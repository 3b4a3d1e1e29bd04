#include "document/GreyPlane.h"

namespace {

std::uint8_t Luma(unsigned r, unsigned g, unsigned b)
{
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace

std::uint8_t LumaOf(std::uint32_t nColour)
{
    return Luma(nColour >> 16 & 0xFF, nColour >> 8 & 0xFF, nColour & 0xFF);
}

GreyPlane LumaOver(int nWidth, int nHeight, std::span<const std::uint8_t> rgba, std::uint32_t nBackground)
{
    GreyPlane plane{nWidth, nHeight, std::vector<std::uint8_t>(rgba.size() / 4)};
    const unsigned bgR = nBackground >> 16 & 0xFF;
    const unsigned bgG = nBackground >> 8 & 0xFF;
    const unsigned bgB = nBackground & 0xFF;
    for (std::size_t i = 0; i < plane.values.size(); ++i) {
        const std::uint8_t* p = rgba.data() + 4 * i;
        plane.values[i] = Luma(ChannelOver(p[0], p[3], bgR), ChannelOver(p[1], p[3], bgG),
                               ChannelOver(p[2], p[3], bgB));
    }
    return plane;
}
