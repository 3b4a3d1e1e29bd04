#include "document/PictureArray.h"

#include "document/GreyPlane.h"
#include "document/PictureLevels.h"
#include "document/PixelColour.h"
#include "engine/ScanOrder.h"

namespace {

// How the levels of a byte are ordered, for the comment.
std::string LevelPacking(ScanOrder order, int nBpp)
{
    const ScanLayout layout = ScanLayoutOf(order);
    const std::string perByte = std::to_string(8 / nBpp);
    const std::string high = layout.bFirstHigh ? "high" : "low";
    switch (layout.walk) {
    case ScanWalk::Rows:
        return "rows from the top, " + perByte + " pixels a byte, the left one in the " + high + " bits";
    case ScanWalk::BandColumns:
        return "columns in bands of " + perByte + " rows, the top pixel of a byte in the " + high + " bits";
    case ScanWalk::Columns:
        return "whole columns from the left, " + perByte + " pixels a byte, the top one in the " + high + " bits";
    }
    return {};
}

std::string GreyLayout(ScanOrder order, int nBpp, bool bInvert)
{
    const std::string top = std::to_string((1 << nBpp) - 1);
    return std::to_string(nBpp) + "-bit grey levels, 0 " +
           (bInvert ? "black to " + top + " white" : "white to " + top + " black") + "; " + LevelPacking(order, nBpp);
}

std::string ColourLayout(const PictureConversion& conversion)
{
    switch (conversion.colour) {
    case PixelColour::Rgb565:
    case PixelColour::Bgr565: {
        const bool bRgb = conversion.colour == PixelColour::Rgb565;
        const std::string name = bRgb ? "RGB565" : "BGR565";
        const std::string top = bRgb ? "red" : "blue";
        const std::string low = bRgb ? "blue" : "red";
        if (conversion.bSwapBytes)
            return name + ", two bytes a pixel, high byte first: " + top + " in bits 7-3 of the first, " + low +
                   " in bits 4-0 of the second";
        return name + ", 16 bits a pixel: " + top + " in bits 15-11, green in 10-5, " + low + " in 4-0";
    }
    case PixelColour::Rgb332:
        return "RGB332, a byte a pixel: red in bits 7-5, green in 4-2, blue in 1-0";
    case PixelColour::Rgb888:
        return "RGB888, three bytes a pixel: red, green, blue";
    case PixelColour::Argb8888:
        return "ARGB8888, 32 bits a pixel: 0xAARRGGBB, alpha 255 opaque";
    case PixelColour::None:
        break;
    }
    return {};
}

void AddColourPixel(PictureArray& array, const PictureConversion& conversion, const std::uint8_t* p)
{
    const std::uint32_t packed = PackedPicturePixel(conversion, p);
    if (conversion.colour == PixelColour::Rgb888) {
        array.elements.insert(array.elements.end(), {packed >> 16, packed >> 8 & 0xFF, packed & 0xFF});
    } else if (conversion.bSwapBytes) {
        array.elements.insert(array.elements.end(), {packed >> 8, packed & 0xFF});
    } else {
        array.elements.push_back(packed);
    }
}

int ElementBits(const PictureConversion& conversion)
{
    if (conversion.colour == PixelColour::None || conversion.colour == PixelColour::Rgb888 || conversion.bSwapBytes)
        return 8;
    return PixelBits(conversion.colour);
}

}  // namespace

std::uint32_t PackedPicturePixel(const PictureConversion& conversion, const std::uint8_t* rgba)
{
    const bool bOpaque = conversion.colour != PixelColour::Argb8888;
    const std::uint32_t bg = conversion.nBackground;
    const unsigned r = bOpaque ? ChannelOver(rgba[0], rgba[3], bg >> 16 & 0xFF) : rgba[0];
    const unsigned g = bOpaque ? ChannelOver(rgba[1], rgba[3], bg >> 8 & 0xFF) : rgba[1];
    const unsigned b = bOpaque ? ChannelOver(rgba[2], rgba[3], bg & 0xFF) : rgba[2];
    return PackedPixel(conversion.colour, r, g, b, rgba[3]);
}

PictureArray MakePictureArray(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                              bool bInvert)
{
    PictureArray array;
    array.nElementBits = ElementBits(conversion);
    const Cell size{pixels.nWidth, pixels.nHeight};
    if (conversion.colour == PixelColour::None) {
        const std::vector<std::uint8_t> bytes = PackLevelsInOrder(GreyLevels(pixels, conversion, bInvert), size, order,
                                                                  conversion.nBpp);
        array.elements.assign(bytes.begin(), bytes.end());
        array.strLayout = GreyLayout(order, conversion.nBpp, bInvert);
        return array;
    }
    array.elements.reserve(PictureArrayBytes(size, conversion, order) * 8 / array.nElementBits);
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        AddColourPixel(array, conversion, pixels.rgba.data() + i);
    array.strLayout = ColourLayout(conversion);
    return array;
}

std::size_t PictureArrayBytes(Cell size, const PictureConversion& conversion, ScanOrder order)
{
    if (conversion.colour == PixelColour::None)
        return LevelByteCount(size, order, conversion.nBpp);
    if (size.nWidth <= 0 || size.nHeight <= 0)
        return 0;
    return static_cast<std::size_t>(size.nWidth) * static_cast<std::size_t>(size.nHeight) *
           static_cast<std::size_t>(PixelBits(conversion.colour) / 8);
}

std::string LittleEndianBytes(const PictureArray& array)
{
    const int nBytes = array.nElementBits / 8;
    std::string bytes;
    bytes.reserve(array.elements.size() * static_cast<std::size_t>(nBytes));
    for (const std::uint32_t element : array.elements) {
        for (int i = 0; i < nBytes; ++i)
            bytes += static_cast<char>(element >> (8 * i) & 0xFF);
    }
    return bytes;
}
