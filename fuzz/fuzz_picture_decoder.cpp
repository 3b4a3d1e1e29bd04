// Feeds arbitrary bytes to the picture source as PNG, JPEG, GIF or BMP:
// it must take or refuse them, and a taken picture must convert to dots,
// dithered, whole.
#include "document/PictureSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CPictureSource picture;
    if (!picture.Load({pData, nSize}).empty())
        return 0;
    PictureConversion conversion;
    conversion.dither = Dither::FloydSteinberg;
    picture.Convert(conversion);
    const std::span<const std::uint8_t> dots = picture.GetDots();
    if (dots.size() != static_cast<std::size_t>(picture.GetDotsWidth()) * picture.GetDotsHeight() || dots.empty())
        std::abort();
    for (const std::uint8_t dot : dots) {
        if (dot > 1)
            std::abort();
    }
    return 0;
}
