/*
 * Builds RGBA previews from dots, grey levels or colours, and writes one as a PNG. Dots and levels
 * go through AddGrey as opaque greys; colours are packed to their format and widened again by
 * AddShown, so the preview shows the precision lost. Both helpers append four bytes, so pixels
 * have to be added in row order.
 */
#include "document/PictureView.h"

#include "document/PictureArray.h"
#include "document/PictureLevels.h"
#include "document/PixelColour.h"
#include "files/OutputFile.h"
#include "platform/PngWriter.h"

#include <utility>

namespace {

void AddGrey(PictureView& view, int nLuma)
{
    const auto v = static_cast<std::uint8_t>(nLuma);
    view.rgba.insert(view.rgba.end(), {v, v, v, 255});
}

// The colour a display makes of a packed pixel: each channel widened back.
void AddShown(PictureView& view, PixelColour colour, std::uint32_t p)
{
    // Opaque black to start with; only ARGB8888 replaces the alpha.
    unsigned r = 0, g = 0, b = 0, a = 255;
    switch (colour) {
    case PixelColour::Rgb565:
    case PixelColour::Bgr565:
        // Both 16-bit formats have the same 5-6-5 fields, read as if red were on top: 0xF800 gives
        // 31, widened to (31 * 255 + 15) / 31 = 255.
        r = WidenedChannel(p >> 11 & 31, 31);
        g = WidenedChannel(p >> 5 & 63, 63);
        b = WidenedChannel(p & 31, 31);
        // BGR565 holds blue in the top field, so the two are exchanged after widening; both are 5
        // bits wide, so the result is the same.
        if (colour == PixelColour::Bgr565)
            std::swap(r, b);
        break;
    case PixelColour::Rgb332:
        r = WidenedChannel(p >> 5 & 7, 7);
        g = WidenedChannel(p >> 2 & 7, 7);
        // Blue has two bits only: 2 widens to (2 * 255 + 1) / 3 = 170.
        b = WidenedChannel(p & 3, 3);
        break;
    case PixelColour::Argb8888:
        a = p >> 24;
        // The colour bytes lie where RGB888 has them, so only the alpha needs its own step.
        [[fallthrough]];
    case PixelColour::Rgb888:
        r = p >> 16 & 0xFF;
        g = p >> 8 & 0xFF;
        b = p & 0xFF;
        break;
    case PixelColour::None:
        break;
    }
    view.rgba.insert(view.rgba.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                       static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)});
}

}  // namespace

PictureView ViewOfDots(std::span<const std::uint8_t> dots, Cell size, bool bInvert)
{
    PictureView view{size.nWidth, size.nHeight, {}};
    view.rgba.reserve(4 * dots.size());
    for (const std::uint8_t dot : dots)
        AddGrey(view, (dot != 0) != bInvert ? 0 : 255);
    return view;
}

PictureView ViewOfPixels(const PicturePixels& pixels, const PictureConversion& conversion, bool bInvert)
{
    PictureView view{pixels.nWidth, pixels.nHeight, {}};
    view.rgba.reserve(pixels.rgba.size());
    if (conversion.colour == PixelColour::None) {
        const auto nMax = static_cast<unsigned>((1 << conversion.nBpp) - 1);
        // GreyLevels has already applied bInvert, so it must not be applied again here. At 2 bits
        // the levels 0 to 3 show as 255, 170, 85 and 0.
        for (const std::uint8_t level : GreyLevels(pixels, conversion, bInvert))
            AddGrey(view, LumaOfInkLevel(level, nMax));
        return view;
    }
    // Takes whole groups of four bytes only. bInvert has no effect on colours.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        AddShown(view, conversion.colour, PackedPicturePixel(conversion, pixels.rgba.data() + i));
    return view;
}

Outcome WritePictureView(OutputFile& file, const std::string& strPath, const PictureView& view)
{
    std::vector<std::uint8_t> png;
    std::string strError;
    // Encoding comes first, into memory, so a picture that can't be encoded never reaches the
    // file.
    if (!EncodeRgbaPng(view.nWidth, view.nHeight, view.rgba, png, strError))
        return {Outcome::Unwritable, strPath, strError};
    return file.Write(strPath, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}
