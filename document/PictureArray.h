#pragma once

#include "document/PictureConversion.h"
#include "document/PicturePixels.h"
#include "engine/GlyphSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// A picture's grey levels or colours as the array a format writes: its
// elements, each nElementBits wide, in order.
//   grey (nBpp 2, 4, 8): bytes of levels packed in the scan order (see
//     PackLevelsInOrder), 0 white to the top level black, or the other way
//     with bInvert;
//   RGB565, BGR565: a 16-bit element a pixel; with bSwapBytes two bytes a
//     pixel, high byte first;
//   RGB332: a byte a pixel; RGB888: three bytes a pixel, R, G, B;
//   ARGB8888: a 32-bit element a pixel, 0xAARRGGBB, alpha as decoded.
// Pixels run row by row from the top; the formats without alpha lay each
// pixel over the background first.
struct PictureArray {
    int nElementBits = 8;
    std::vector<std::uint32_t> elements;
    std::string strLayout;  // what an element holds, for a comment
};

PictureArray MakePictureArray(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                              bool bInvert);

// The same elements in pieces, in order, so that a writer need not hold
// them all: a colour picture's a pixel row at a time, the packed grey
// bytes a few thousand at a time. Stops, false, as soon as add does.
using PictureElementsSink = std::function<bool(std::span<const std::uint32_t> elements)>;
bool ForEachPictureElements(const PicturePixels& pixels, const PictureConversion& conversion, ScanOrder order,
                            bool bInvert, const PictureElementsSink& add);

// How wide MakePictureArray's elements are, and what one holds.
int PictureElementBits(const PictureConversion& conversion);
std::string PictureElementLayout(const PictureConversion& conversion, ScanOrder order, bool bInvert);

// One RGBA pixel packed in the conversion's colour (see PackedPixel), laid
// over the background unless the colour keeps alpha.
std::uint32_t PackedPicturePixel(const PictureConversion& conversion, const std::uint8_t* rgba);

// The bytes MakePictureArray's elements take for a picture of that size.
std::size_t PictureArrayBytes(Cell size, const PictureConversion& conversion, ScanOrder order);

// The elements' bytes as a little-endian processor stores them.
std::string LittleEndianBytes(const PictureArray& array);
std::string LittleEndianBytes(std::span<const std::uint32_t> elements, int nElementBits);
