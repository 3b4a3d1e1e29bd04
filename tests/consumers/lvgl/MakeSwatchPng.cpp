// Writes the LVGL image tests' swatch as the PNG named by the argument,
// for zell-cli to convert at build time.
#include "tests/support/LvglSwatch.h"

#include <png.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSwatchWidth;
    image.height = kSwatchHeight;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, argv[1], 0, kSwatchRgba.data(), 0, nullptr) ? 0 : 1;
}
