/*
 * Reads a PNG's header, checks its size before allocating, then has libpng convert the pixels to
 * RGBA straight into the picture.
 */
#include "platform/PictureDecoders.h"

#include <png.h>

Picture DecodePng(std::span<const std::uint8_t> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return PictureError(std::string("a broken PNG: ") + image.message);
    if (const char* pszTooLarge = CheckPictureSize(image.width, image.height)) {
        // png_image_finish_read releases libpng's state itself; a return before it must do so
        // here.
        png_image_free(&image);
        return PictureError(pszTooLarge);
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    AllocPicture(picture, static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return PictureError(std::string("a broken PNG: ") + image.message);
    return picture;
}
