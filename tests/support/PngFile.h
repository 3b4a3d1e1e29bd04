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

// A PNG's pixels as RGBA, row by row, read back with libpng; no pixels
// when the bytes are no PNG.
struct RgbaPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> rgba;
};

inline RgbaPicture ReadRgbaPng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbaPicture out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return {};
    out.nWidth = static_cast<int>(image.width);
    out.nHeight = static_cast<int>(image.height);
    return out;
}
