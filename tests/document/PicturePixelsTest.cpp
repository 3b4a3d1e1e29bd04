// A decoded picture's own pixels and conversion reach a format that writes
// a picture's colours, and only when the conversion asks for them; any
// other format is refused such a conversion.
#include "document/PicturePixels.h"
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Seen {
    bool bBitmap = false;
    std::optional<PicturePixels> pixels;
    std::optional<PictureConversion> conversion;
};

Seen g_seen;

class PixelRecorder : public GlyphFormatOf<std::string> {
public:
    bool Begin(const GlyphFileSource& source) override
    {
        g_seen.bBitmap = source.bBitmap;
        if (source.pPixels)
            g_seen.pixels = *source.pPixels;
        if (source.pConversion)
            g_seen.conversion = *source.pConversion;
        return true;
    }
    void PrepareGlyph(int, const Glyph&, std::string&) const override {}
    bool AddGlyph(const Glyph&, std::string&) override { return true; }
    std::string Finish() override { return {}; }
};

std::unique_ptr<IGlyphFormat> MakeRecorder(const ExportOptions&, const GlyphSettings&, GlyphFileWriter&)
{
    return std::make_unique<PixelRecorder>();
}

constexpr FormatDescription kPixelRecorder = {
    .name = "pixel-recorder",
    .label = "pixel-recorder",
    .summary = "records the pixels it is given",
    .fileFilter = "*",
    .makeWriter = MakeRecorder,
    .bPictureColours = true,
};

// Two pixels: opaque red, half-transparent blue.
const std::vector<std::uint8_t> kRgba = {255, 0, 0, 255, 0, 0, 255, 128};

class PicturePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen = {};
        WriteFile(dir / "two.png", RgbaPng(2, 1, kRgba));
    }

    Outcome ExportWith(const PictureConversion& conversion, const FormatDescription& format)
    {
        doc.SetPictureConversion(conversion);
        EXPECT_TRUE(doc.OnFileOpen((dir / "two.png").string()).Ok());
        ExportOptions options;
        options.format = &format;
        return doc.Export({}, options, (dir / "out").string());
    }

    TestDir dir{"zell-picture-pixels"};
    CZellDoc doc;
};

TEST_F(PicturePixelsTest, APictureFormatGetsThePixelsOnlyWhenTheConversionAsksForThem)
{
    PictureConversion colour;
    colour.colour = PixelColour::Rgb565;
    PictureConversion grey;
    grey.nBpp = 4;
    grey.nResizeWidth = 4;
    grey.nResizeHeight = 2;
    for (const PictureConversion& conversion : {colour, grey}) {
        g_seen = {};
        ASSERT_TRUE(ExportWith(conversion, kPixelRecorder).Ok());
        EXPECT_TRUE(g_seen.bBitmap);
        ASSERT_TRUE(g_seen.pixels && g_seen.conversion);
        EXPECT_EQ(*g_seen.conversion, conversion);
        // Resized as the conversion says, alpha as decoded.
        const int nWidth = conversion.nResizeWidth ? conversion.nResizeWidth : 2;
        EXPECT_EQ(g_seen.pixels->nWidth, nWidth);
        EXPECT_EQ(g_seen.pixels->rgba.size(), 4u * nWidth * g_seen.pixels->nHeight);
        if (conversion.nResizeWidth == 0) {
            EXPECT_EQ(g_seen.pixels->rgba, kRgba);
        }
    }
    g_seen = {};
    PictureConversion dots;
    dots.nThreshold = 100;
    ASSERT_TRUE(ExportWith(dots, kPixelRecorder).Ok());
    EXPECT_TRUE(g_seen.bBitmap);
    EXPECT_FALSE(g_seen.pixels || g_seen.conversion);
}

// The plan counts what the format writes of the pixels: two bytes a pixel
// of RGB565, one at 8 bits, where the dots of the two pixels take a byte.
TEST_F(PicturePixelsTest, ThePlanCountsThePixelsBytes)
{
    ExportOptions options;
    options.format = FindFormat("bin");
    PictureConversion colour;
    colour.colour = PixelColour::Rgb565;
    colour.nResizeWidth = 4;
    colour.nResizeHeight = 2;
    PictureConversion grey;
    grey.nBpp = 8;
    const std::pair<PictureConversion, std::size_t> kCases[] = {{colour, 16}, {grey, 2}, {{}, 1}};
    for (const auto& [conversion, nBytes] : kCases) {
        doc.SetPictureConversion(conversion);
        ASSERT_TRUE(doc.OnFileOpen((dir / "two.png").string()).Ok());
        EXPECT_EQ(doc.PlanSizes({}, options).nGlyphBytes, nBytes) << nBytes;
        ASSERT_TRUE(doc.Export({}, options, (dir / "out").string()).Ok());
        EXPECT_EQ(Slurp(dir / "out").size(), nBytes);
    }
}

// A document that lets the pixels go once the dots are made (and makes no
// dots of a conversion that writes colours) reads the file again for a
// conversion that writes them, and writes what one that kept them writes.
TEST_F(PicturePixelsTest, PixelsLetGoAreReadAgainForColours)
{
    ExportOptions options;
    options.format = FindFormat("bin");
    PictureConversion colour;
    colour.colour = PixelColour::Argb8888;
    ASSERT_TRUE(ExportWith(colour, *options.format).Ok());
    const std::string kept = Slurp(dir / "out");
    CZellDoc once;
    once.SetKeepPicturePixels(false);
    PictureConversion dots;
    dots.nThreshold = 140;
    once.SetPictureConversion(dots);
    ASSERT_TRUE(once.OnFileOpen((dir / "two.png").string()).Ok());
    ASSERT_TRUE(once.Export({}, options, (dir / "dots").string()).Ok());
    EXPECT_EQ(Slurp(dir / "dots").size(), 1u);
    once.SetPictureConversion(colour);
    ASSERT_TRUE(once.Export({}, options, (dir / "colour").string()).Ok());
    EXPECT_EQ(Slurp(dir / "colour"), kept);
    EXPECT_EQ(kept.size(), 8u);
    EXPECT_EQ(once.GetPictureView({}).rgba, doc.GetPictureView({}).rgba);
    // Back to dots, which the colours did not make.
    once.SetPictureConversion(dots);
    ASSERT_TRUE(once.Export({}, options, (dir / "again").string()).Ok());
    EXPECT_EQ(Slurp(dir / "again"), Slurp(dir / "dots"));
}

TEST_F(PicturePixelsTest, AFormatOfDotsIsRefusedGreyAndColour)
{
    WriteFile(dir / "out", "kept");
    PictureConversion grey;
    grey.nBpp = 2;
    const Outcome refused = ExportWith(grey, DefaultFormat());
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.strReason.find("grey levels (2 bits a dot)"), std::string::npos) << refused.strReason;
    EXPECT_EQ(Slurp(dir / "out"), "kept");
    PictureConversion colour;
    colour.colour = PixelColour::Argb8888;
    EXPECT_NE(ExportWith(colour, DefaultFormat()).strReason.find("colours (argb8888)"), std::string::npos);
}

}  // namespace
