#pragma once

// The benches' photo-like input: a W x H RGBA PNG, red rising left to
// right, green top to bottom, blue noise from a fixed seed, all opaque.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>

inline std::vector<std::uint8_t> PhotoPng(int nWidth, int nHeight)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(nWidth) * nHeight * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * nWidth + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / nWidth);
            p[1] = static_cast<std::uint8_t>(y * 255 / nHeight);
            p[2] = static_cast<std::uint8_t>(noise >> 24);
            p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t nSize = 0;
    png_image_write_to_memory(&image, nullptr, &nSize, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> png(nSize);
    png_image_write_to_memory(&image, png.data(), &nSize, 0, rgba.data(), 0, nullptr);
    png.resize(nSize);
    return png;
}
