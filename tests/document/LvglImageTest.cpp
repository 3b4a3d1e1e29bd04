// A picture as an LVGL image: each colour format's bytes worked by hand
// for a small swatch, the choice of format from the conversion, LVGL 9's
// limits, and the files the document writes and reads back.
#include "document/formats/lvgl/LvglImage.h"
#include "document/GlyphFileReader.h"
#include "document/PixelColour.h"
#include "document/ZellDoc.h"
#include "document/formats/FormatReading.h"
#include "tests/support/LvglSwatch.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four by two pixels, row by row: red, green, blue and (16,32,48), then black, white, the orange
// (200,100,50) at alpha 128, and (10,20,30) at alpha 0. The last two tell apart the formats that
// blend over the background from those that keep the alpha.
PicturePixels Swatch()
{
    return {kSwatchWidth, kSwatchHeight, kSwatchRgba};
}

// The depth matters here for PixelColour::None, where 8 gives grey and 1 the dots; the colour
// cases leave it at 1. The background defaults to white.
PictureConversion Converted(PixelColour colour, int nBpp = 1, std::uint32_t nBackground = 0xFFFFFF)
{
    PictureConversion conversion;
    conversion.colour = colour;
    conversion.nBpp = nBpp;
    conversion.nBackground = nBackground;
    return conversion;
}

// Luma over white, BT.601 rounded: red 76, green 150, blue 29, (16,32,48)
// 29, black 0, white 255; the orange at alpha 128 over white is (227,177,
// 152), luma 189; the transparent pixel is white.
const Bytes kLuma = {76, 150, 29, 29, 0, 255, 189, 255};
// 255 less the luma, pixel by pixel: red's 76 becomes 179.
const Bytes kDarkness = {179, 105, 226, 226, 255, 0, 66, 0};
// Its address marks a case whose colours are not read back as levels, which a null pointer cannot
// do, as that stands for the dots.
const Bytes kNone;

TEST(LvglImageTest, EachColourFormatHoldsTheHandWorkedBytes)
{
    // The channels of RGB565 are scaled and rounded, not shifted: blue 152 * 31 / 255 is 18.5
    // before rounding and gives 18, where a shift by three would give 19. Formats without alpha
    // blend over the background first; RGB565A8 and ARGB8888 keep the colour even of the
    // transparent pixel, so the black background given to ARGB8888 changes nothing.
    const struct {
        const char* what;
        LvglColourFormat cf;
        PictureConversion conversion;
        bool bInvert;
        // Bytes in a row of the main plane. For RGB565A8 that is the colour alone, 8; its alpha
        // plane follows with rows of 4, so the data is 2 * 8 + 2 * 4 = 24 bytes.
        std::size_t nStride;
        Bytes data;
    } kCases[] = {
        {"L8 is the luma over the background", LvglColourFormat::L8, Converted(PixelColour::None, 8), false, 4, kLuma},
        {"L8 inverted", LvglColourFormat::L8, Converted(PixelColour::None, 8), true, 4, kDarkness},
        {"A8 of grey is the darkness", LvglColourFormat::A8, Converted(PixelColour::None, 8), false, 4, kDarkness},
        {"A8 of grey inverted", LvglColourFormat::A8, Converted(PixelColour::None, 8), true, 4, kLuma},
        {"A8 of colour is the alpha",
         LvglColourFormat::A8,
         Converted(PixelColour::Argb8888),
         false,
         4,
         {255, 255, 255, 255, 255, 255, 128, 0}},
        // (227,177,152) is R5 28, G6 44, B5 18: 0xE592.
        {"RGB565 over white, low byte first",
         LvglColourFormat::Rgb565,
         Converted(PixelColour::Rgb565),
         false,
         8,
         {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x06, 0x11, 0x00, 0x00, 0xFF, 0xFF, 0x92, 0xE5, 0xFF, 0xFF}},
        // The colours as decoded, (200,100,50) 0xC326 and (10,20,30) 0x08A4,
        // then the alpha plane.
        {"RGB565A8 keeps colour and alpha apart",
         LvglColourFormat::Rgb565A8,
         Converted(PixelColour::Rgb565),
         false,
         8,
         {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x06, 0x11, 0x00, 0x00, 0xFF, 0xFF,
          0x26, 0xC3, 0xA4, 0x08, 255,  255,  255,  255,  255,  255,  128,  0}},
        {"RGB888 is B, G, R over white",
         LvglColourFormat::Rgb888,
         Converted(PixelColour::Rgb888),
         false,
         12,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 48, 32, 16, 0, 0, 0, 255, 255, 255, 152, 177, 227, 255, 255, 255}},
        // Over black the orange is (100,50,25) and the transparent pixel black.
        {"RGB888 over black",
         LvglColourFormat::Rgb888,
         Converted(PixelColour::Rgb888, 1, 0),
         false,
         12,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 48, 32, 16, 0, 0, 0, 255, 255, 255, 25, 50, 100, 0, 0, 0}},
        {"ARGB8888 is B, G, R, A as decoded",
         LvglColourFormat::Argb8888,
         Converted(PixelColour::Argb8888, 1, 0),
         false,
         16,
         {0, 0, 255, 255, 0,   255, 0,   255, 255, 0,   0,   255, 48, 32, 16, 255,
          0, 0, 0,   255, 255, 255, 255, 255, 50,  100, 200, 128, 30, 20, 10, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const LvglImage image = LvglImageOfPixels(c.cf, Swatch(), c.conversion, c.bInvert);
        EXPECT_EQ(image.cf, c.cf);
        EXPECT_EQ(image.nWidth, kSwatchWidth);
        EXPECT_EQ(image.nHeight, kSwatchHeight);
        EXPECT_EQ(image.nStride, c.nStride);
        EXPECT_EQ(image.data, c.data);
        // The size worked out from format, sides and stride alone has to agree with the bytes
        // made, including the alpha plane that the stride does not show.
        EXPECT_EQ(LvglImageDataSize(c.cf, image.nWidth, image.nHeight, image.nStride), c.data.size());
    }
}

// Ten dots a row in rows of two bytes: a white and a black palette entry,
// then the rows with the six bits past the width 0, inverted or not.
TEST(LvglImageTest, DotsAreOneBitRowsAfterAWhiteAndBlackPalette)
{
    // The first row is 1011000011 and the second 0000000101, each followed by six unused bits.
    const Bytes rows = {0b10110000, 0b11000000, 0b00000001, 0b01000000};
    const Coverage dots{rows, 10, 2, 2, 1};
    // Two entries of B, G, R, A, both opaque: index 0 is white and index 1 black, so a set bit
    // draws dark.
    const Bytes palette = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF};
    for (const bool bInvert : {false, true}) {
        SCOPED_TRACE(bInvert);
        const LvglImage image = LvglImageOfDots(dots, bInvert);
        EXPECT_EQ(image.cf, LvglColourFormat::I1);
        EXPECT_EQ(image.nStride, 2u);
        Bytes expected = palette;
        // Inverting flips the bits and leaves the palette as it is. The unused bits must stay 0:
        // the second row's last byte 01000000 becomes 10000000, not 10111111.
        const Bytes body = bInvert ? Bytes{0b01001111, 0b00000000, 0b11111110, 0b10000000} : rows;
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(image.data, expected);
        // As the display draws it: the lit dots are the black entry's.
        const DecodedFile file = DecodedLvglImage(image);
        ASSERT_TRUE(file.Ok()) << file.strError;
        ASSERT_EQ(file.glyphs.size(), 1u);
        // The same two rows, one byte a dot and without the unused bits: 20 dots.
        const Bytes drawn = {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
        Bytes ink = drawn;
        if (bInvert) {
            for (std::uint8_t& dot : ink)
                dot ^= 1;
        }
        EXPECT_EQ(file.glyphs[0].dots, ink);
    }
}

TEST(LvglImageTest, TheConversionChoosesTheFormatAndLvCfAnotherOfItsForms)
{
    // The same colours with each alpha set to 255, so a different choice for the two pictures can
    // come from the alpha alone.
    PicturePixels opaque = Swatch();
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4)
        opaque.rgba[i] = 255;
    const PicturePixels translucent = Swatch();
    using enum LvglColourFormat;
    // Rgb565 is the one conversion here whose default depends on the pixels: transparency turns it
    // into RGB565A8 unless rgb565 is asked for. Rgb888 stays as it is for the translucent picture,
    // and the alpha is blended away. An empty asked leaves the choice to the conversion. The I1 in
    // the refused rows is a filler that is not compared.
    const struct {
        PictureConversion conversion;
        const PicturePixels* pPixels;
        const char* asked;
        LvglColourFormat cf;
        const char* refusal;  // a part of it; null when taken
    } kCases[] = {
        {Converted(PixelColour::None, 8), &opaque, "", L8, nullptr},
        {Converted(PixelColour::None, 8), &opaque, "a8", A8, nullptr},
        {Converted(PixelColour::Rgb565), &opaque, "", Rgb565, nullptr},
        {Converted(PixelColour::Rgb565), &translucent, "", Rgb565A8, nullptr},
        {Converted(PixelColour::Rgb565), &translucent, "rgb565", Rgb565, nullptr},
        {Converted(PixelColour::Rgb565), &opaque, "rgb565a8", Rgb565A8, nullptr},
        {Converted(PixelColour::Rgb888), &translucent, "", Rgb888, nullptr},
        {Converted(PixelColour::Argb8888), &opaque, "", Argb8888, nullptr},
        {Converted(PixelColour::Argb8888), &translucent, "a8", A8, nullptr},
        {Converted(PixelColour::None, 4), &opaque, "", I1, "--bpp 4 has no LVGL image format"},
        {Converted(PixelColour::Bgr565), &opaque, "", I1, "--color bgr565 has no LVGL image format"},
        {Converted(PixelColour::Rgb332), &opaque, "", I1, "--color rgb332 has no LVGL image format"},
        {Converted(PixelColour::Rgb888), &opaque, "a8", I1, "--lv-cf a8 is not a form of --color rgb888"},
        {Converted(PixelColour::Rgb565), &opaque, "l8", I1, "which LVGL holds as RGB565 or RGB565A8"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << PixelColourName(c.conversion.colour) << " " << c.conversion.nBpp << " "
                                        << c.asked);
        // Starts at a format that no accepted row expects, so a call that reports success without
        // setting cf fails the comparison.
        LvglColourFormat cf = I1;
        const std::string refusal = ChooseLvglColourFormat(&c.conversion, c.pPixels, c.asked, cf);
        if (c.refusal) {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        } else {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(cf, c.cf);
        }
    }
    // The dots alone are I1, and I1 is the only form of them.
    LvglColourFormat cf = A8;
    // A null conversion means the dots. cf starts at A8 here, so finding I1 afterwards shows that
    // the call set it.
    EXPECT_EQ(ChooseLvglColourFormat(nullptr, nullptr, "", cf), "");
    EXPECT_EQ(cf, I1);
    EXPECT_NE(ChooseLvglColourFormat(nullptr, nullptr, "rgb565", cf).find("the picture's dots"), std::string::npos);
    // The opaque picture as Rgb565 is taken in the table above, so the swapped bytes alone cause
    // this refusal.
    PictureConversion swapped = Converted(PixelColour::Rgb565);
    swapped.bSwapBytes = true;
    EXPECT_NE(ChooseLvglColourFormat(&swapped, &opaque, "", cf).find("--swap-bytes"), std::string::npos);
}

// LVGL 9's header holds each side and the bytes of a row in 16 bits.
TEST(LvglImageTest, LvglRefusesSidesAndRowsPastSixteenBits)
{
    // The cases sit on either side of each limit: 16383 ARGB pixels make a row of 65532 bytes, and
    // 16384 make 65536. The I1 image 65536 wide has rows of just 8192 bytes, so it is the side
    // that refuses it.
    const struct {
        LvglColourFormat cf;
        int nWidth;
        int nHeight;
        const char* refusal;
    } kCases[] = {
        {LvglColourFormat::L8, 65535, 1, nullptr},
        {LvglColourFormat::L8, 1, 65536, "at most 65535 pixels a side"},
        {LvglColourFormat::I1, 65536, 1, "at most 65535 pixels a side"},
        {LvglColourFormat::Argb8888, 16383, 1, nullptr},
        {LvglColourFormat::Argb8888, 16384, 1, "rows hold at most 65535 bytes"},
        {LvglColourFormat::Rgb565, 0, 0, "at least one pixel"},
    };
    for (const auto& c : kCases) {
        // The data stays empty: the refusal is judged by the sides and the stride, so no picture
        // of these sizes has to be built. The I1 stride rounds up to whole bytes.
        const LvglImage image{c.cf,
                              c.nWidth,
                              c.nHeight,
                              c.cf == LvglColourFormat::I1         ? (static_cast<std::size_t>(c.nWidth) + 7) / 8
                              : c.cf == LvglColourFormat::Argb8888 ? 4u * c.nWidth
                              : c.cf == LvglColourFormat::Rgb565   ? 2u * c.nWidth
                                                                   : static_cast<std::size_t>(c.nWidth),
                              {}};
        const std::string refusal = LvglImageRefusal(image);
        if (c.refusal)
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.nWidth << "x" << c.nHeight << ": " << refusal;
        else
            EXPECT_EQ(refusal, "") << c.nWidth << "x" << c.nHeight;
    }
}

class LvglImageExport : public testing::Test {
protected:
    // The swatch goes through a real PNG file, so these tests cover the document's own opening and
    // converting as well as the image code.
    void SetUp() override { WriteFile(dir / "swatch.png", RgbaPng(kSwatchWidth, kSwatchHeight, kSwatchRgba)); }

    // The file of the format for the swatch converted so; the outcome in outcome.
    std::string Exported(const char* format, const PictureConversion& conversion, const char* cf = nullptr,
                         bool bInvert = false)
    {
        doc.SetPictureConversion(conversion);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // method returns a string.
        EXPECT_TRUE(doc.OnFileOpen((dir / "swatch.png").string()).Ok());
        ExportOptions options;
        options.format = FindFormat(format);
        // Without a format the key is left out altogether, so the conversion makes the choice.
        if (cf)
            options.formatValues["lv-cf"] = cf;
        GlyphSettings settings;
        settings.bInvert = bInvert;
        const std::filesystem::path path = dir / "out";
        // A file left by an earlier call must not be there to be taken for this one's.
        std::filesystem::remove(path);
        outcome = doc.Export(settings, options, path.string());
        // A refused export gives an empty string; the reason stays in outcome until the next call
        // replaces it, so callers look at it before exporting again.
        return outcome.Ok() ? Slurp(path) : std::string();
    }

    TestDir dir{"zell-lvgl-image"};
    CZellDoc doc;
    Outcome outcome;
};

// The C source and the binary file hold the same data; the binary's header
// is lv_image_header_t's 12 bytes; each is told by its bytes and read back
// as the display draws it: the dots, or the levels of darkness or alpha.
TEST_F(LvglImageExport, TheSourceAndTheBinaryHoldTheSameImage)
{
    const Bytes kAlpha = {255, 255, 255, 255, 255, 255, 128, 0};
    // The last row asks for Rgb565 and expects 0x14, RGB565A8, because the swatch has pixels that
    // are not opaque. The strides are those of a picture 4 wide: 1 byte of dots, 4 of levels, 8 of
    // RGB565.
    const struct {
        PictureConversion conversion;
        const char* cf;
        std::uint8_t nCf;
        std::uint8_t nStride;
        // Both grey rows expect the darkness: L8 stores the luma, and reading turns 76 back into
        // 179, while A8 stores 179 already.
        const Bytes* pLevels;  // null: the dots; empty: colours, not read back
        bool bBin;             // also a binary file: LVGL's file decoder reads no L8
    } kCases[] = {
        {Converted(PixelColour::None), nullptr, 0x07, 1, nullptr, true},
        {Converted(PixelColour::None, 8), nullptr, 0x06, 4, &kDarkness, false},
        {Converted(PixelColour::None, 8), "a8", 0x0E, 4, &kDarkness, true},
        {Converted(PixelColour::Argb8888), "a8", 0x0E, 4, &kAlpha, true},
        {Converted(PixelColour::Rgb565), nullptr, 0x14, 8, &kNone, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.nCf) << " " << PixelColourName(c.conversion.colour));
        const std::string source = Exported("lvgl-image", c.conversion, c.cf);
        ASSERT_TRUE(outcome.Ok()) << outcome.strReason;
        EXPECT_NE(source.find(".stride = " + std::to_string(c.nStride) + ","), std::string::npos);
        std::vector<std::string> files = {source};
        // Run for L8 too, whose refusal is checked below. It replaces outcome, so the source's
        // outcome had to be checked before this.
        const std::string bin = Exported("lvgl-image-bin", c.conversion, c.cf);
        if (c.bBin) {
            ASSERT_TRUE(outcome.Ok()) << outcome.strReason;
            // Magic byte, colour format, two bytes of flags, then width 4, height 2 and the stride
            // as 16-bit values, low byte first, and two reserved bytes. A list of characters keeps
            // the zeros, at which a string made from a literal would end.
            const std::string header = {0x19, static_cast<char>(c.nCf),     0, 0, 4, 0, 2,
                                        0,    static_cast<char>(c.nStride), 0, 0, 0};
            EXPECT_EQ(bin.substr(0, 12), header);
            Bytes sourceData;
            const std::size_t open = source.find("zell_4x2_map[] = {");
            ASSERT_NE(open, std::string::npos) << source;
            // 18 is the length of the text searched for, so parsing starts just after the opening
            // brace and stops before the closing one. The array's name carries the picture's size
            // and changes with the swatch.
            AppendHexBytes(source.substr(open + 18, source.find("};", open) - open - 18), sourceData);
            EXPECT_EQ(std::string(sourceData.begin(), sourceData.end()), bin.substr(12));
            files.push_back(bin);
            // What the run was planned to take is what it wrote.
            ExportOptions options;
            options.format = FindFormat("lvgl-image-bin");
            if (c.cf)
                options.formatValues["lv-cf"] = c.cf;
            // Planned with default settings, which match the export above as it was not inverted.
            // The two counts together must cover the whole file, its 12 header bytes included.
            const DataSizes planned = doc.PlanSizes({}, options);
            EXPECT_TRUE(planned.bCounted);
            EXPECT_EQ(planned.nGlyphBytes + planned.nIndexBytes, bin.size());
        } else {
            EXPECT_NE(outcome.strReason.find("file system image decoder reads no L8"), std::string::npos)
                << outcome.strReason;
        }
        // The bytes alone are handed over, without the name of the format, so each file has to be
        // told by its content.
        for (const std::string& bytes : files) {
            const DecodedFile file = DecodeGlyphFile(bytes, {});
            // Colours do not become a glyph: the reader has to name the format it found and point
            // to --decode instead.
            if (c.pLevels && c.pLevels->empty()) {
                EXPECT_NE(file.strError.find("RGB565A8: --decode shows"), std::string::npos) << file.strError;
                continue;
            }
            ASSERT_TRUE(file.Ok()) << file.strError;
            ASSERT_EQ(file.glyphs.size(), 1u);
            EXPECT_EQ(file.cell, (Cell{kSwatchWidth, kSwatchHeight}));
            // The document still holds the swatch as converted for this case, so its own dots are
            // what a one-bit image must give back.
            const std::span<const std::uint8_t> dots = doc.GetBitmapMatrix();
            EXPECT_EQ(file.glyphs[0].bpp, c.pLevels ? 8 : 1);
            EXPECT_EQ(file.glyphs[0].dots, c.pLevels ? *c.pLevels : Bytes(dots.begin(), dots.end()));
        }
    }
}

TEST_F(LvglImageExport, WhatLvglCannotHoldIsRefusedAndNothingWritten)
{
    for (const char* format : {"lvgl-image", "lvgl-image-bin"}) {
        SCOPED_TRACE(format);
        // A file with known content stands at the target, which shows that a refused export
        // neither empties nor replaces it.
        WriteFile(dir / "out", "kept");
        WriteFile(dir / "text.txt", "A");
        ASSERT_TRUE(doc.OnFileOpen((dir / "text.txt").string()).Ok());
        ExportOptions options;
        options.format = FindFormat(format);
        GlyphSettings settings;
        // The document holds text at this point, and an image format has to turn it away and name
        // the format that takes text.
        const Outcome text = doc.Export(settings, options, (dir / "out").string());
        EXPECT_NE(text.strReason.find(std::string(format) + " takes a picture; for text use lvgl"), std::string::npos)
            << text.strReason;
        EXPECT_EQ(Slurp(dir / "out"), "kept");
        // Exported removes the target before it exports, so the check for the kept content has to
        // come before this call. The returned string is empty on refusal and is not needed.
        Exported(format, Converted(PixelColour::Rgb332));
        EXPECT_NE(outcome.strReason.find("--color rgb332 has no LVGL image format"), std::string::npos)
            << outcome.strReason;
    }
}

// A binary file cut short, or of a colour format Zell does not write, is
// not taken for an image; read as one, it is refused saying why.
TEST(LvglImageReading, ABrokenBinaryIsRefused)
{
    // Put together from header and data by hand, since the export refuses a binary L8 file; the
    // reader accepts one. The whole is 12 + 8 = 20 bytes.
    const LvglImage image = LvglImageOfPixels(LvglColourFormat::L8, Swatch(), Converted(PixelColour::None, 8), false);
    const std::string whole = LvglImageHeader(image) + std::string(image.data.begin(), image.data.end());
    const FormatDescription& bin = *FindFormat("lvgl-image-bin");
    ASSERT_TRUE(bin.recognises(whole));
    // One byte short: the header still promises 4 * 2 = 8 bytes of data and 7 are left.
    // Recognising compares the two, and reading directly has to report both numbers.
    const std::string cut = whole.substr(0, whole.size() - 1);
    EXPECT_FALSE(bin.recognises(cut));
    EXPECT_NE(bin.read(cut, {}).strError.find("holds 7 bytes, not the 8"), std::string::npos);
    std::string unknown = whole;
    // The colour format is the header's second byte. The length and the other fields stay right,
    // so this byte alone decides the refusal.
    unknown[1] = 0x0A;  // I8
    EXPECT_FALSE(bin.recognises(unknown));
    EXPECT_NE(bin.read(unknown, {}).strError.find("not an LVGL image"), std::string::npos);
}

}  // namespace
