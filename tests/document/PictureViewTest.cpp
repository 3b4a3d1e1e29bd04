// The picture as the display shows what is written: the levels and
// colours widened back, worked by hand from the rules in PixelColour.h and
// PictureLevels.h.
#include "document/PictureView.h"
#include "document/ZellDoc.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rgba = std::vector<std::uint8_t>;

TEST(PictureView, ColoursAndLevelsAreWidenedBackAsADisplayShowsThem)
{
    // Grey 128, orange (255, 128, 0), and a transparent pixel of its own colour.
    const PicturePixels pixels{3, 1, {128, 128, 128, 255, 255, 128, 0, 255, 10, 20, 30, 0}};
    const struct {
        const char* pszName;
        PixelColour colour;
        int nBpp;
        bool bInvert;
        Rgba shown;
    } kCases[] = {
        // R5 = (128 * 31 + 127) / 255 = 16, widened (16 * 255 + 15) / 31 = 132;
        // G6 = 32, widened 130. The transparent pixel is the white background.
        {"rgb565", PixelColour::Rgb565, 1, false, {132, 130, 132, 255, 255, 130, 0, 255, 255, 255, 255, 255}},
        // The same channels; blue and red swap fields and come back in place.
        {"bgr565", PixelColour::Bgr565, 1, false, {132, 130, 132, 255, 255, 130, 0, 255, 255, 255, 255, 255}},
        // R3 = G3 = 4, widened 146; B2 = (128 * 3 + 127) / 255 = 2 of 3, 170.
        {"rgb332", PixelColour::Rgb332, 1, false, {146, 146, 170, 255, 255, 146, 0, 255, 255, 255, 255, 255}},
        {"rgb888", PixelColour::Rgb888, 1, false, {128, 128, 128, 255, 255, 128, 0, 255, 255, 255, 255, 255}},
        // Alpha and the colour under it kept.
        {"argb8888", PixelColour::Argb8888, 1, false, {128, 128, 128, 255, 255, 128, 0, 255, 10, 20, 30, 0}},
        // Luma 128 is level 2 of 0-3, ink level 1, shown as luma 170; orange's
        // luma 151 the same; white none.
        {"2-bit grey", PixelColour::None, 2, false, {170, 170, 170, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        // Inverted, the written level is 2: shown as 85, and white as black.
        {"2-bit grey inverted", PixelColour::None, 2, true, {85, 85, 85, 255, 85, 85, 85, 255, 0, 0, 0, 255}},
    };
    for (const auto& c : kCases) {
        PictureConversion conversion;
        conversion.colour = c.colour;
        conversion.nBpp = c.nBpp;
        const PictureView view = ViewOfPixels(pixels, conversion, c.bInvert);
        EXPECT_EQ(view.nWidth, 3) << c.pszName;
        EXPECT_EQ(view.rgba, c.shown) << c.pszName;
    }
    EXPECT_EQ(ViewOfDots(Rgba{1, 0}, {2, 1}, false).rgba, (Rgba{0, 0, 0, 255, 255, 255, 255, 255}));
    EXPECT_EQ(ViewOfDots(Rgba{1, 0}, {2, 1}, true).rgba, (Rgba{255, 255, 255, 255, 0, 0, 0, 255}));
}

TEST(PictureView, TheDocumentShowsItsPictureAfterResizeAndPolarity)
{
    TestDir dir{"zell-picture-view"};
    // Black and white, doubled by the resize.
    WriteFile(dir / "two.png", RgbaPng(2, 1, {0, 0, 0, 255, 255, 255, 255, 255}));
    CZellDoc doc;
    PictureConversion conversion;
    conversion.nResizeWidth = 4;
    conversion.nResizeHeight = 2;
    conversion.resizeMode = ResizeMode::Stretch;
    doc.SetPictureConversion(conversion);
    EXPECT_TRUE(doc.GetPictureView({}).rgba.empty());
    ASSERT_TRUE(doc.OnFileOpen((dir / "two.png").string()).Ok());
    for (const bool bInvert : {false, true}) {
        GlyphSettings settings;
        settings.bInvert = bInvert;
        const PictureView view = doc.GetPictureView(settings);
        ASSERT_EQ(view.nWidth, 4);
        ASSERT_EQ(view.nHeight, 2);
        // The view is the dots the run writes, read back as the document packs them.
        const std::span<const std::uint8_t> dots = doc.GetBitmapMatrix();
        for (std::size_t i = 0; i < dots.size(); ++i)
            EXPECT_EQ(view.rgba[4 * i], (dots[i] != 0) != bInvert ? 0 : 255) << i;
        EXPECT_EQ(view.rgba[0], bInvert ? 255 : 0);
    }
    conversion.colour = PixelColour::Rgb565;
    doc.SetPictureConversion(conversion);
    const PictureView colour = doc.GetPictureView({});
    ASSERT_EQ(colour.rgba.size(), 4u * 4 * 2);
    EXPECT_EQ(colour.rgba[0], 0);
    EXPECT_EQ(colour.rgba[4 * 3], 255);
}

}  // namespace
