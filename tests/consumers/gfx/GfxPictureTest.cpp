// Adafruit GFX draws the arrays Zell writes for a picture: the one-bit C
// source's glyph with drawBitmap (rows, left dot in bit 7, each row whole
// bytes), the X bitmap with drawXBitmap and the RGB565 source with
// drawRGBBitmap, into RAM canvases holding the picture's own dots and
// colours.
#include "document/ZellDoc.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    std::uint8_t r, g, b;
    bool bInk;           // luma below 128
    const char* pszRgb;  // its RGB565, as the pure colours are known to be
};

// Ten columns, so that each row of dots takes two bytes, the second padded.
const Colour kRows[3][5] = {
    {{255, 0, 0, true, "f800"},
     {0, 255, 0, false, "07e0"},
     {0, 0, 255, true, "001f"},
     {255, 255, 255, false, "ffff"},
     {0, 0, 0, true, "0000"}},
    {{0, 0, 0, true, "0000"},
     {255, 255, 255, false, "ffff"},
     {0, 0, 0, true, "0000"},
     {255, 255, 255, false, "ffff"},
     {0, 0, 0, true, "0000"}},
    {{255, 255, 0, false, "ffe0"},
     {0, 255, 255, false, "07ff"},
     {255, 0, 255, true, "f81f"},
     {128, 128, 128, false, "8410"},
     {0, 0, 0, true, "0000"}},
};
constexpr int kWidth = 10;
constexpr int kHeight = 3;

const Colour& At(int x, int y)
{
    return kRows[y][x % 5];
}

std::string Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0 ? std::string() : "failed: " + command;
}

TEST(GfxPicture, GfxDrawsTheBitmapsZellWroteForAPicture)
{
    TestDir dir{"zell-gfx-picture"};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgba.insert(rgba.end(), {At(x, y).r, At(x, y).g, At(x, y).b, 255});
    WriteFile(dir / "logo.png", RgbaPng(kWidth, kHeight, rgba));

    const struct {
        const char* pszFile;
        const char* pszName;
        PixelColour colour;
        bool bXbm;
    } kSources[] = {
        {"mono.h", "mono", PixelColour::None, false},
        {"xbm.h", "logo", PixelColour::None, true},
        {"colour.h", "colour", PixelColour::Rgb565, false},
    };
    for (const auto& source : kSources) {
        CZellDoc doc;
        PictureConversion conversion;
        conversion.colour = source.colour;
        doc.SetPictureConversion(conversion);
        ASSERT_TRUE(doc.OnFileOpen((dir / "logo.png").string()).Ok());
        GlyphSettings settings;
        settings.scanOrder = source.bXbm ? ScanOrder::RowsHighRight : ScanOrder::RowsHighLeft;
        ExportOptions options;
        options.format = FindFormat("c");
        options.strName = source.pszName;
        options.bXbm = source.bXbm;
        const Outcome written = doc.Export(settings, options, (dir / source.pszFile).string());
        ASSERT_TRUE(written.Ok()) << source.pszFile << ": " << written.strReason;
    }
    const std::string flags = " -std=c++20 -DARDUINO=100 -Wall -Wextra -Werror -Wno-unused-variable";
    const std::string built = Shell(std::string(ZELL_CXX) + flags +
                                    " -isystem " ZELL_GFX_SHIM " -isystem " ZELL_GFX_DIR " -I " + dir.String() +
                                    " " ZELL_GFX_PICTURE_DRIVER " " ZELL_GFX_LIB " -o " + (dir / "driver").string());
    ASSERT_TRUE(built.empty()) << built;
    ASSERT_TRUE(Shell((dir / "driver").string() + " > " + (dir / "drawn").string()).empty());

    // The dots framed by a blank dot each side, twice; then the colours.
    std::string expected;
    for (int copy = 0; copy < 2; ++copy) {
        const std::string blank(kWidth + 2, '0');
        expected += blank + "\n";
        for (int y = 0; y < kHeight; ++y) {
            expected += "0";
            for (int x = 0; x < kWidth; ++x)
                expected += At(x, y).bInk ? '1' : '0';
            expected += "0\n";
        }
        expected += blank + "\n";
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            expected += std::string(x ? " " : "") + At(x, y).pszRgb;
        expected += "\n";
    }
    EXPECT_EQ(Slurp(dir / "drawn"), expected);
}

}  // namespace
