/*
 * Tells a picture's format from its first bytes and hands the whole buffer to that format's
 * decoder. The helpers below are shared with the decoders: the PNG and JPEG ones check the size,
 * allocate the pixels and build their refusals through them.
 */
#include "platform/PictureDecoders.h"

#include <algorithm>
#include <array>

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic)
{
    // The size test comes first, so that input shorter than the magic is never read past its end.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

PictureKind SniffPicture(std::span<const std::uint8_t> bytes)
{
    static constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
    static constexpr std::array<std::uint8_t, 6> kGif87 = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::array<std::uint8_t, 6> kGif89 = {'G', 'I', 'F', '8', '9', 'a'};
    static constexpr std::array<std::uint8_t, 2> kBmp = {'B', 'M'};
    if (StartsWith(bytes, kPng))
        return PictureKind::Png;
    if (StartsWith(bytes, kJpeg))
        return PictureKind::Jpeg;
    if (StartsWith(bytes, kGif87) || StartsWith(bytes, kGif89))
        return PictureKind::Gif;
    if (StartsWith(bytes, kBmp))
        return PictureKind::Bmp;
    return PictureKind::None;
}

Picture DecodePicture(std::span<const std::uint8_t> bytes)
{
    switch (SniffPicture(bytes)) {
    case PictureKind::Png:
        return DecodePng(bytes);
    case PictureKind::Jpeg:
        return DecodeJpeg(bytes);
    case PictureKind::Gif:
        return DecodeGif(bytes);
    case PictureKind::Bmp:
        return DecodeBmp(bytes);
    case PictureKind::None:
        break;
    }
    return PictureError("not a PNG, JPEG, GIF or BMP picture");
}

// The size stays 0 x 0 with no pixels. Ok() goes by strError alone, so an empty strReason would
// pass for success.
Picture PictureError(std::string strReason)
{
    Picture picture;
    picture.strError = std::move(strReason);
    return picture;
}

// The limit itself passes: 4096 x 4096 is exactly 1 << 24, while 4097 x 4096 is refused. The
// reasons are string literals, so the pointer outlives the decoder's own state.
const char* CheckPictureSize(std::int64_t nWidth, std::int64_t nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return "the picture has no pixels";
    if (static_cast<std::uint64_t>(nWidth) * static_cast<std::uint64_t>(nHeight) > kMaxPicturePixels)
        return "the picture is too large: more than 16 Mi pixels";
    return nullptr;
}

void AllocPicture(Picture& picture, int nWidth, int nHeight)
{
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    picture.rgba.assign(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight) * 4, 0);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0xFF;
}
