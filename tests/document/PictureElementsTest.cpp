// A picture's grey levels and colours written a piece at a time: the C
// array and the raw bytes of a picture larger than one piece, and wider
// than a line of hex literals, are those of the whole array made at once.
#include "document/PictureArray.h"
#include "document/PictureSource.h"
#include "document/ZellDoc.h"
#include "document/formats/CText.h"
#include "document/formats/FormatTable.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 83 x 61: odd against every line of literals, and 5063 pixels, more grey
// bytes than one piece holds.
constexpr int kWidth = 83;
constexpr int kHeight = 61;

std::vector<std::uint8_t> Noise()
{
    std::vector<std::uint8_t> rgba(4u * kWidth * kHeight);
    std::uint32_t n = 99;
    for (std::uint8_t& v : rgba) {
        n = n * 1103515245 + 12345;
        v = static_cast<std::uint8_t>(n >> 24);
    }
    return rgba;
}

// What AppendHexRows lays out of the whole array: the rows between the
// array's opening and its end.
std::string WholeRows(const PictureArray& array)
{
    const std::size_t nPerRow = array.nElementBits == 32 ? 8 : array.nElementBits == 16 ? 12 : 16;
    std::string rows;
    AppendHexRows(rows, array.elements, {array.nElementBits / 4}, nPerRow);
    return rows;
}

std::string ArrayRows(const std::string& source)
{
    const std::size_t nOpen = source.find("_pixels[");
    const std::size_t nFirst = source.find("{\n", nOpen);
    const std::size_t nEnd = source.rfind("};\n");
    if (nOpen == std::string::npos || nFirst == std::string::npos || nEnd == std::string::npos || nEnd < nFirst)
        return {};
    return source.substr(nFirst + 2, nEnd - nFirst - 2);
}

TEST(PictureElements, WrittenInPiecesTheyAreTheWholeArray)
{
    TestDir dir{"zell-picture-elements"};
    const std::vector<std::uint8_t> rgba = Noise();
    const std::string png = RgbaPng(kWidth, kHeight, rgba);
    WriteFile(dir / "noise.png", png);
    CPictureSource picture;
    ASSERT_EQ(picture.Load({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}), "");
    const struct {
        PixelColour colour;
        bool bSwap;
        int nBpp;
        ScanOrder order;
        bool bInvert;
    } kCases[] = {
        {PixelColour::Rgb565, false, 1, ScanOrder::RowsHighLeft, false},
        {PixelColour::Rgb565, true, 1, ScanOrder::RowsHighLeft, false},
        {PixelColour::Rgb888, false, 1, ScanOrder::RowsHighLeft, false},
        {PixelColour::Argb8888, false, 1, ScanOrder::RowsHighLeft, false},
        {PixelColour::None, false, 8, ScanOrder::ColumnsHighTop, false},
        {PixelColour::None, false, 4, ScanOrder::RowsHighLeft, true},
        {PixelColour::None, false, 2, ScanOrder::WholeColumnsHighBottom, false},
    };
    for (const auto& c : kCases) {
        PictureConversion conversion;
        conversion.colour = c.colour;
        conversion.bSwapBytes = c.bSwap;
        conversion.nBpp = c.nBpp;
        conversion.dither = Dither::FloydSteinberg;
        GlyphSettings settings;
        settings.scanOrder = c.order;
        settings.bInvert = c.bInvert;
        const PictureArray whole = MakePictureArray(*picture.Pixels(conversion), conversion, c.order, c.bInvert);
        ASSERT_EQ(whole.elements.size() * whole.nElementBits / 8,
                  PictureArrayBytes({kWidth, kHeight}, conversion, c.order));
        CZellDoc doc;
        doc.SetPictureConversion(conversion);
        ASSERT_TRUE(doc.OnFileOpen((dir / "noise.png").string()).Ok());
        ExportOptions options;
        options.format = FindFormat("c");
        ASSERT_TRUE(doc.Export(settings, options, (dir / "out.h").string()).Ok());
        EXPECT_EQ(ArrayRows(Slurp(dir / "out.h")), WholeRows(whole)) << whole.strLayout;
        options.format = FindFormat("bin");
        ASSERT_TRUE(doc.Export(settings, options, (dir / "out.bin").string()).Ok());
        EXPECT_EQ(Slurp(dir / "out.bin"), LittleEndianBytes(whole)) << whole.strLayout;
    }
}

}  // namespace
