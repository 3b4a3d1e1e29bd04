#pragma once

#include "document/GlyphFileReader.h"
#include "document/PictureConversion.h"
#include "document/PicturePixels.h"
#include "engine/Glyph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The LVGL 9 colour formats a picture is written in, as lv_color_format_t
// numbers them.
enum class LvglColourFormat : std::uint8_t {
    L8 = 0x06,
    I1 = 0x07,
    A8 = 0x0E,
    Rgb888 = 0x0F,
    Argb8888 = 0x10,
    Rgb565 = 0x12,
    Rgb565A8 = 0x14,
};

// One LVGL image: its header's numbers and the bytes its data points at.
struct LvglImage {
    LvglColourFormat cf = LvglColourFormat::I1;
    int nWidth = 0;
    int nHeight = 0;
    std::size_t nStride = 0;         // bytes a row (of the colour plane)
    std::vector<std::uint8_t> data;  // the palette, the rows, the alpha plane
};

// The bytes of lv_image_header_t, little-endian: magic 0x19, cf, flags 0,
// w, h, stride and a reserved 0, 16 bits each but the first two.
inline constexpr std::size_t kLvglImageHeaderBytes = 12;
inline constexpr std::uint8_t kLvglImageMagic = 0x19;
// An lv_image_dsc_t on a 32-bit target: the header, data_size, data and
// two reserved pointers.
inline constexpr std::size_t kLvglImageDscBytes = 28;

// "I1", "RGB565A8", ... as LV_COLOR_FORMAT_ names them after the prefix.
std::string_view LvglColourFormatName(LvglColourFormat cf);

// The format an option value names: "i1", "rgb565a8", ... (lower case);
// false for any other.
bool LvglColourFormatNamed(std::string_view name, LvglColourFormat& cf);

// The format the conversion writes, or the one asked ("" for the
// conversion's own), into cf; the reason when LVGL holds none of it. The
// dots (no conversion given) are I1; 8-bit grey L8, or A8 asked; rgb565
// RGB565, RGB565A8 when a pixel is not opaque or when asked, RGB565 asked;
// rgb888 RGB888; argb8888 ARGB8888, or A8 (its alpha) asked. Swapped
// bytes are refused.
std::string ChooseLvglColourFormat(const PictureConversion* pConversion, const PicturePixels* pPixels,
                                   std::string_view asked, LvglColourFormat& cf);
// Why no LVGL image holds a picture so converted; empty when one does.
std::string LvglImageConversionRefusal(const PictureConversion& conversion);

// The image of the picture's dots, 1-bit rows of the glyph's pitch: a
// palette of white (index 0) then black (1), 32 bits each as B, G, R, A,
// and rows of a byte's multiple, the first dot in the high bit; a lit dot
// is 1, or 0 when inverted.
LvglImage LvglImageOfDots(const Coverage& dots, bool bInvert);

// The image of the pixels in cf, any format but I1. L8: luma of the
// pixels over the background; A8 of grey (no colour in the conversion):
// 255 less that luma, dark opaque as an 8-bit glyph, else the alpha;
// inverted, both grey forms are the other way round. RGB565
// and RGB888 over the background, RGB565A8 and ARGB8888 with the alpha as
// decoded. Multi-byte pixels are little-endian (RGB888 B, G, R; ARGB8888
// B, G, R, A); RGB565A8 is the RGB565 plane then the alpha plane.
LvglImage LvglImageOfPixels(LvglColourFormat cf, const PicturePixels& pixels, const PictureConversion& conversion,
                            bool bInvert);

// Why LVGL 9 cannot hold the image (its header's 16-bit fields); empty
// when it can.
std::string LvglImageRefusal(const LvglImage& image);

// The header as the binary file starts with it.
std::string LvglImageHeader(const LvglImage& image);

// The bytes a row of nWidth pixels takes, with no padding: I1 (w + 7) / 8,
// RGB565 and RGB565A8 (its colour plane) 2w, RGB888 3w, ARGB8888 4w, L8
// and A8 w.
std::size_t LvglImageStride(LvglColourFormat cf, int nWidth);

// The bytes an image of these numbers takes; 0 when the stride is too
// short for the width.
std::size_t LvglImageDataSize(LvglColourFormat cf, int nWidth, int nHeight, std::size_t nStride);

// The image as a display draws it: I1 dark palette colours as ink, L8 its
// darkness and A8 its alpha as 8-bit levels; the colour formats are
// refused, as are data of another size than the numbers state.
DecodedFile DecodedLvglImage(const LvglImage& image);
