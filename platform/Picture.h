#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A decoded picture: W x H pixels, row by row from the top, four bytes
// each (red, green, blue, alpha; alpha 255 is opaque, not premultiplied).
struct Picture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> rgba;
    // Why the bytes were refused; empty when they were decoded.
    std::string strError;

    bool Ok() const { return strError.empty(); }
};

enum class PictureKind { None, Png, Jpeg, Gif, Bmp };

// Larger pictures are refused before their pixels are allocated.
inline constexpr std::uint64_t kMaxPicturePixels = 1ull << 24;

// What the first bytes say the file is, whatever its name.
PictureKind SniffPicture(std::span<const std::uint8_t> bytes);

// Decodes a PNG, JPEG, GIF (its first frame) or BMP of any depth and
// header; on failure the picture is empty and strError names the reason.
Picture DecodePicture(std::span<const std::uint8_t> bytes);
