#pragma once

#include "platform/Picture.h"

// The decoders DecodePicture dispatches to, one a format. Each checks the
// size against kMaxPicturePixels (CheckPictureSize) before allocating.
Picture DecodePng(std::span<const std::uint8_t> bytes);
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);
Picture DecodeGif(std::span<const std::uint8_t> bytes);
Picture DecodeBmp(std::span<const std::uint8_t> bytes);

// A refused picture with its reason.
Picture PictureError(std::string strReason);
// Null when a W x H picture may be allocated, else the reason.
const char* CheckPictureSize(std::int64_t nWidth, std::int64_t nHeight);
// Sets the size and allocates opaque black pixels.
void AllocPicture(Picture& picture, int nWidth, int nHeight);
