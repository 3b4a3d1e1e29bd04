#pragma once

// A PNG file's pixels as grey bytes, row by row, read back with libpng.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct ReadBack {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

// Empty when the bytes are no PNG.
inline ReadBack ReadPng(const void* pData, std::size_t nSize)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ReadBack out;
    if (!png_image_begin_read_from_memory(&image, pData, nSize))
        return out;
    image.format = PNG_FORMAT_GRAY;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        return {};
    out.nWidth = static_cast<int>(image.width);
    out.nHeight = static_cast<int>(image.height);
    return out;
}
