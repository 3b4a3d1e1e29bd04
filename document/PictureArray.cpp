/*
 * Converts a picture into the sequence of array elements a writer prints, together with their
 * width and a description of their layout. Grey pictures are reduced to levels and packed in the
 * scan order; colour pictures are packed pixel by pixel, row after row. The conversion to pieces
 * is the core, and building the whole array just collects those pieces. Element width, byte count
 * and layout text are worked out separately from the conversion settings, so a change to how
 * pixels are emitted has to be matched in all of them.
 */
#include "document/PictureArray.h"

#include "document/GreyPlane.h"
#include "document/PictureLevels.h"
#include "document/PixelColour.h"
#include "engine/ScanOrder.h"

#include <algorithm>

namespace {

// How the levels of a byte are ordered, for the comment.
std::string LevelPacking(ScanOrder order, int nBpp)
{
    // The wording depends on the walk because the pixels sharing a byte lie side by side in one
    // order and below each other in the others. At 2 bits a level, a byte holds 8 / 2 = 4 of them.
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
    // The highest level is all bits set: 4 bits give (1 << 4) - 1 = 15.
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

// Only 16-bit pixels have their bytes swapped.
bool SwapsBytes(const PictureConversion& conversion)
{
    // The swap flag is ignored for other widths. Element width and pixel output both ask here, so
    // they agree on when a pixel becomes two bytes.
    return conversion.bSwapBytes && PixelBits(conversion.colour) == 16;
}

void AddColourPixel(std::vector<std::uint32_t>& elements, const PictureConversion& conversion, const std::uint8_t* p)
{
    const std::uint32_t packed = PackedPicturePixel(conversion, p);
    if (conversion.colour == PixelColour::Rgb888) {
        // The top part is not masked, so this counts on the packed value staying within 24 bits.
        elements.insert(elements.end(), {packed >> 16, packed >> 8 & 0xFF, packed & 0xFF});
    } else if (SwapsBytes(conversion)) {
        // High byte first: 0xF800 becomes the elements 0xF8 and 0x00.
        elements.insert(elements.end(), {packed >> 8, packed & 0xFF});
    } else {
        elements.push_back(packed);
    }
}

bool ForEachGreyElements(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                         bool bInvert, const PictureElementsSink& add)
{
    // A column order reaches the last row for a byte of the first column,
    // so the levels are packed whole; they are handed on a piece at a time.
    constexpr std::size_t kPiece = 4096;
    const std::vector<std::uint8_t> bytes = PackLevelsInOrder(GreyLevels(pixels, conversion, bInvert),
                                                              {pixels.nWidth, pixels.nHeight}, order, conversion.nBpp);
    std::vector<std::uint32_t> piece;
    for (std::size_t i = 0; i < bytes.size(); i += kPiece) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(i);
        // The last piece takes what is left: 10000 bytes go out as 4096, 4096 and 1808. The buffer
        // is reused, so a sink has to copy whatever it wants to keep.
        piece.assign(first, first + static_cast<std::ptrdiff_t>(std::min(kPiece, bytes.size() - i)));
        if (!add(piece))
            return false;
    }
    return true;
}

}  // namespace

int PictureElementBits(const PictureConversion& conversion)
{
    // Has to match what is emitted: grey bytes, RGB888 channels and swapped halves are each
    // single-byte elements, while other colours use one element a pixel.
    if (conversion.colour == PixelColour::None || conversion.colour == PixelColour::Rgb888 || SwapsBytes(conversion))
        return 8;
    return PixelBits(conversion.colour);
}

std::string PictureElementLayout(const PictureConversion& conversion, ScanOrder order, bool bInvert)
{
    if (conversion.colour == PixelColour::None)
        return GreyLayout(order, conversion.nBpp, bInvert);
    return ColourLayout(conversion) + "; row by row from the top";
}

std::uint32_t PackedPicturePixel(const PictureConversion& conversion, const std::uint8_t* rgba)
{
    // ARGB8888 carries its alpha along, so its channels stay as they are. The others are blended
    // first: 200 at alpha 128 over white gives (25600 + 32385 + 127) / 255 = 227.
    const bool bOpaque = conversion.colour != PixelColour::Argb8888;
    const std::uint32_t bg = conversion.nBackground;
    const unsigned r = bOpaque ? ChannelOver(rgba[0], rgba[3], bg >> 16 & 0xFF) : rgba[0];
    const unsigned g = bOpaque ? ChannelOver(rgba[1], rgba[3], bg >> 8 & 0xFF) : rgba[1];
    const unsigned b = bOpaque ? ChannelOver(rgba[2], rgba[3], bg & 0xFF) : rgba[2];
    return PackedPixel(conversion.colour, r, g, b, rgba[3]);
}

bool ForEachPictureElements(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                            bool bInvert, const PictureElementsSink& add)
{
    if (conversion.colour == PixelColour::None)
        return ForEachGreyElements(pixels, conversion, order, bInvert, add);
    const std::size_t nRowBytes = 4 * static_cast<std::size_t>(std::max(pixels.nWidth, 0));
    std::vector<std::uint32_t> row;
    // Only whole rows are passed on; leftover bytes are dropped. Without the check for a zero row
    // size, a picture of no width would never advance i and the loop would not end.
    for (std::size_t i = 0; nRowBytes > 0 && i + nRowBytes <= pixels.rgba.size(); i += nRowBytes) {
        row.clear();
        for (std::size_t k = 0; k < nRowBytes; k += 4)
            AddColourPixel(row, conversion, pixels.rgba.data() + i + k);
        if (!add(row))
            return false;
    }
    return true;
}

PictureArray MakePictureArray(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                              bool bInvert)
{
    PictureArray array;
    array.nElementBits = PictureElementBits(conversion);
    array.strLayout = PictureElementLayout(conversion, order, bInvert);
    // Bytes are turned into an element count, so the width has to be set before this. A 10 x 10
    // RGB565 picture takes 200 bytes: 100 elements of 16 bits, or 200 of 8 when the bytes are
    // swapped.
    array.elements.reserve(PictureArrayBytes({pixels.nWidth, pixels.nHeight}, conversion, order) * 8 /
                           static_cast<std::size_t>(array.nElementBits));
    // This sink never stops the run, so the returned flag carries no news.
    ForEachPictureElements(pixels, conversion, order, bInvert, [&array](std::span<const std::uint32_t> elements) {
        array.elements.insert(array.elements.end(), elements.begin(), elements.end());
        return true;
    });
    return array;
}

std::size_t PictureArrayBytes(Cell size, const PictureConversion& conversion, ScanOrder order)
{
    if (conversion.colour == PixelColour::None)
        return LevelByteCount(size, order, conversion.nBpp);
    // A negative side would turn into a huge size_t below, so it counts as an empty picture.
    if (size.nWidth <= 0 || size.nHeight <= 0)
        return 0;
    return static_cast<std::size_t>(size.nWidth) * static_cast<std::size_t>(size.nHeight) *
           static_cast<std::size_t>(PixelBits(conversion.colour) / 8);
}

std::string LittleEndianBytes(const PictureArray& array)
{
    return LittleEndianBytes(array.elements, array.nElementBits);
}

std::string LittleEndianBytes(std::span<const std::uint32_t> elements, int nElementBits)
{
    const int nBytes = nElementBits / 8;
    std::string bytes;
    bytes.reserve(elements.size() * static_cast<std::size_t>(nBytes));
    for (const std::uint32_t element : elements) {
        // The lowest byte goes first: a 16-bit 0xF800 is stored as 00 F8. Bits above the element
        // width are dropped.
        for (int i = 0; i < nBytes; ++i)
            bytes += static_cast<char>(element >> (8 * i) & 0xFF);
    }
    return bytes;
}
