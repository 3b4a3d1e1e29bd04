// The array of a picture's colours: byte swapping is for 16-bit pixels
// only, whatever else a conversion carries.
#include "document/PictureArray.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureArray, OnlySixteenBitPixelsHaveTheirBytesSwapped)
{
    // One pixel will do, and its four bytes all differ, so a swap that reached the wider colours
    // would change the elements compared below.
    const PicturePixels pixels{1, 1, {0x12, 0x34, 0x56, 0x78}};
    for (const PixelColour colour : {PixelColour::Rgb332, PixelColour::Rgb888, PixelColour::Argb8888}) {
        PictureConversion plain;
        plain.colour = colour;
        PictureConversion swapped = plain;
        swapped.bSwapBytes = true;
        const PictureArray a = MakePictureArray(pixels, plain, ScanOrder::RowsHighLeft, false);
        const PictureArray b = MakePictureArray(pixels, swapped, ScanOrder::RowsHighLeft, false);
        EXPECT_EQ(a.nElementBits, b.nElementBits) << int(colour);
        EXPECT_EQ(a.elements, b.elements) << int(colour);
    }
    PictureConversion rgb565;
    rgb565.colour = PixelColour::Rgb565;
    rgb565.bSwapBytes = true;
    const PictureArray swapped = MakePictureArray(pixels, rgb565, ScanOrder::RowsHighLeft, false);
    // With the swap, a 16-bit pixel is held as separate bytes: the element width falls from 16
    // bits to 8, and the single pixel still comes to two bytes, now as two elements.
    EXPECT_EQ(swapped.nElementBits, 8);
    EXPECT_EQ(LittleEndianBytes(swapped).size(), 2u);
}

}  // namespace
