#pragma once

// PNG files written by libpng itself, for tests that read pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

// An RGBA PNG of W x H pixels, four bytes each, row by row.
inline std::string RgbaPng(int nWidth, int nHeight, const std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t nSize = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &nSize, 0, rgba.data(), 0, nullptr));
    std::string out(nSize, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &nSize, 0, rgba.data(), 0, nullptr));
    out.resize(nSize);
    return out;
}
