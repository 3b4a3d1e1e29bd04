/*
 * Packs a glyph's dots into bits, highest first, and unpacks them after checking that the box fits
 * in the bytes.
 */
#include "document/formats/gfx/GfxBits.h"

std::string PackGfxBits(std::span<const std::uint8_t> dots)
{
    std::string bytes((dots.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Dot 9 sets 0x40 in byte 1.
        if (dots[i])
            bytes[i / 8] = static_cast<char>(static_cast<unsigned char>(bytes[i / 8]) | (0x80u >> (i % 8)));
    }
    return bytes;
}

std::size_t GfxBitCount(int nWidth, int nHeight)
{
    return (static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight) + 7) / 8;
}

std::vector<std::uint8_t> UnpackGfxBits(std::span<const std::uint8_t> bytes, std::size_t offset, int nWidth,
                                        int nHeight)
{
    const std::size_t nDots = static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight);
    // The offset is tested first, since bytes.size() - offset would wrap if it were larger.
    if (offset > bytes.size() || GfxBitCount(nWidth, nHeight) > bytes.size() - offset)
        return {};
    std::vector<std::uint8_t> dots(nDots);
    for (std::size_t i = 0; i < nDots; ++i)
        dots[i] = (bytes[offset + i / 8] >> (7 - i % 8)) & 1;
    return dots;
}
