// A picture's grey levels and colours as zell-cli writes them: C arrays a
// compiler takes, holding the pixels rounded as worked by hand from the
// rules in PixelColour.h and PictureLevels.h; raw bytes in their stated
// order; the toolchains' storage and limits; refusals; the view --png
// draws.
#include "tests/support/CliRun.h"
#include "tests/support/PngFile.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Orange (luma 151) and half-transparent blue, over white (127, 127, 255),
// luma 142.
const std::vector<std::uint8_t> kTwo = {255, 128, 0, 255, 0, 0, 255, 128};

class PictureOutputTest : public testing::Test {
protected:
    void SetUp() override { WriteFile(dir / "logo.png", RgbaPng(2, 1, kTwo)); }

    RunResult Make(const std::string& options) { return RunCli(dir, "logo.png " + options); }

    TestDir dir{"zell-picture-output"};
};

TEST_F(PictureOutputTest, CArraysCompileAndHoldThePixelsRoundedToNearest)
{
    const struct {
        const char* pszOptions;
        const char* pszPrinted;  // WIDTH HEIGHT BYTES, the elements in hex, the element's size
    } kCases[] = {
        // R5 = 31, G6 = (128 * 63 + 127) / 255 = 32, B5 = 0; then 15, 31, 31.
        {"--color rgb565", "2 1 4 fc00 7bff 2"},
        {"--color bgr565", "2 1 4 41f fbef 2"},
        {"--color rgb565 --swap-bytes", "2 1 4 fc 0 7b ff 1"},
        // R3 7, G3 4, B2 0; R3 3, G3 3, B2 3.
        {"--color rgb332", "2 1 2 f0 6f 1"},
        {"--color rgb888", "2 1 6 ff 80 0 7f 7f ff 1"},
        // Alpha kept, the colour not laid over the background.
        {"--color argb8888", "2 1 8 ffff8000 800000ff 4"},
        // Luma levels of 0-15: 9 and 8, ink levels 6 and 7, two a byte.
        {"--bpp 4", "2 1 1 67 1"},
        // Inverted, the luma levels of 0-3 themselves: 2 and 2.
        {"--bpp 2 --invert", "2 1 1 a0 1"},
        // 255 - 151, 255 - 142, one byte a column.
        {"--bpp 8 --scan 2", "2 1 2 68 71 1"},
    };
    WriteFile(dir / "main.c", "#include <stdio.h>\n#include \"logo.h\"\nint main(void)\n{\n"
                              "    printf(\"%d %d %d\", LOGO_WIDTH, LOGO_HEIGHT, LOGO_BYTES);\n"
                              "    for (unsigned i = 0; i < sizeof logo_pixels / sizeof logo_pixels[0]; ++i)\n"
                              "        printf(\" %lx\", (unsigned long)logo_pixels[i]);\n"
                              "    printf(\" %u\\n\", (unsigned)sizeof logo_pixels[0]);\n    return 0;\n}\n");
    for (const auto& c : kCases) {
        const RunResult made = Make(std::string("--format c --name logo -o logo.h ") + c.pszOptions);
        ASSERT_EQ(made.nStatus, 0) << c.pszOptions << ": " << made.strErr;
        int nStatus = 0;
        const std::string built = RunIn(dir, "cc -std=c99 -Wall -Wextra -pedantic -Werror main.c -o main", nStatus);
        ASSERT_EQ(nStatus, 0) << c.pszOptions << ": " << built;
        EXPECT_EQ(RunIn(dir, "./main", nStatus), std::string(c.pszPrinted) + "\n") << c.pszOptions;
    }
    // --decode reads dots, and says these are none.
    const RunResult decoded = RunCli(dir, "--decode logo.h");
    EXPECT_EQ(decoded.nStatus, 1);
    EXPECT_NE(decoded.strErr.find("grey levels or colours, not dots"), std::string::npos) << decoded.strErr;
}

TEST_F(PictureOutputTest, RawBytesAreLittleEndianUnlessSwapped)
{
    const struct {
        const char* pszOptions;
        std::string bytes;
    } kCases[] = {
        {"--color rgb565", {'\x00', '\xFC', '\xFF', '\x7B'}},
        {"--color rgb565 --swap-bytes", {'\xFC', '\x00', '\x7B', '\xFF'}},
        {"--color rgb888", {'\xFF', '\x80', '\x00', '\x7F', '\x7F', '\xFF'}},
        {"--color argb8888", {'\x00', '\x80', '\xFF', '\xFF', '\xFF', '\x00', '\x00', '\x80'}},
        {"--bpp 4 --scan 1", {'\x76'}},
    };
    for (const auto& c : kCases) {
        const RunResult made = Make(std::string("--format bin -o logo.bin ") + c.pszOptions);
        ASSERT_EQ(made.nStatus, 0) << c.pszOptions << ": " << made.strErr;
        EXPECT_EQ(Slurp(dir / "logo.bin"), c.bytes) << c.pszOptions;
    }
}

TEST_F(PictureOutputTest, ToolchainsStoreTheArrayTheirWayAndKeepTheirLimits)
{
    const struct {
        const char* pszOptions;
        const char* pszDeclaration;
        const char* pszCompiler;  // compiles the file alone; empty for none
    } kCases[] = {
        {"--toolchain avr --color rgb565", "const uint16_t logo_pixels[2] PROGMEM = {",
         "avr-gcc -mmcu=atmega328p -std=c99 -Wall -Wextra -Werror -c -x c logo.h -o logo.o"},
        {"--toolchain sdcc --color argb8888", "const uint32_t __code logo_pixels[2] = {", "sdcc -c logo.c"},
        {"--toolchain c51 --color argb8888", "const unsigned long code logo_pixels[2] = {", ""},
        {"--toolchain c51 --bpp 2", "const unsigned char code logo_pixels[1] = {", ""},
    };
    for (const auto& c : kCases) {
        const RunResult made = Make(std::string("--format c --name logo -o logo.h ") + c.pszOptions);
        ASSERT_EQ(made.nStatus, 0) << c.pszOptions << ": " << made.strErr;
        const std::string source = Slurp(dir / "logo.h");
        EXPECT_NE(source.find(c.pszDeclaration), std::string::npos) << c.pszOptions << "\n" << source;
        const std::string compiler = c.pszCompiler;
        if (compiler.empty() || !HasTool(compiler.substr(0, compiler.find(' '))))
            continue;
        WriteFile(dir / "logo.c", source);
        int nStatus = 0;
        const std::string built = RunIn(dir, compiler, nStatus);
        EXPECT_EQ(nStatus, 0) << c.pszOptions << ": " << built;
    }
    // 200 x 100 RGB565 pixels take 40000 bytes: more than an avr-gcc array,
    // and 200 x 200 more than the 8051's code space.
    std::vector<std::uint8_t> big(4 * 200 * 200, 255);
    WriteFile(dir / "big.png", RgbaPng(200, 200, big));
    WriteFile(dir / "logo.h", "kept");
    const RunResult avr = RunCli(dir, "big.png --format c --toolchain avr --color rgb565 --resize 200x100 -o logo.h");
    EXPECT_EQ(avr.nStatus, 1);
    EXPECT_NE(avr.strErr.find("avr-gcc takes arrays of up to 32767 bytes, and the picture's take 40000"),
              std::string::npos)
        << avr.strErr;
    const RunResult sdcc = RunCli(dir, "big.png --format c --toolchain sdcc --color rgb565 -o logo.h");
    EXPECT_EQ(sdcc.nStatus, 1);
    EXPECT_NE(sdcc.strErr.find("64 KiB"), std::string::npos) << sdcc.strErr;
    EXPECT_EQ(Slurp(dir / "logo.h"), "kept");
}

TEST_F(PictureOutputTest, OptionsThatDoNotFitThePictureOrTheFormatAreRefused)
{
    WriteFile(dir / "a.txt", "永");
    const struct {
        const char* pszArgs;
        int nStatus;
        const char* pszMessage;
    } kCases[] = {
        {"logo.png --color rgb565", 1,
         "--format zell writes a picture's dots only; its colours (rgb565) are written by --format c, --format bin"},
        {"logo.png --format u8g2 --bpp 4", 2,
         "(of a picture INPUT, also --format c, --format bin, --format lvgl-image"},
        {"logo.png --format c --swap-bytes", 2, "--swap-bytes orders the bytes of 16-bit pixels"},
        {"logo.png --format c --color rgb888 --swap-bytes", 2, "--swap-bytes orders the bytes of 16-bit pixels"},
        {"logo.png --format c --color rgb565 --bpp 4", 2, "give --color or --bpp, not both"},
        {"logo.png --format c --bpp 4 --threshold 100", 2, "--threshold makes dots"},
        {"logo.png --format c --color rgb565 --dither atkinson", 2, "colours are rounded to nearest, not dithered"},
        {"logo.png --format c --color rgb565 --invert", 2, "--invert flips dots and grey levels, not colours"},
        {"logo.png --format c --color rgb666", 2, "bad value for --color: 'rgb666'"},
        // The pixels' own 4 bytes count, not the dots'.
        {"logo.png --format bin --color rgb565 --budget 3", 1, "4 bytes"},
        {"--text 永 --format c --color rgb565", 2, "--color and --swap-bytes convert a picture INPUT"},
        {"a.txt --format c --color rgb565", 1, "--color and --swap-bytes convert a picture INPUT, not text"},
        {"a.txt --format c --bpp 4", 1, "--bpp shapes the file of"},
        {"a.txt --png a.png", 2, "--png draws what --decode reads"},
    };
    for (const auto& c : kCases) {
        WriteFile(dir / "out", "kept");
        const RunResult r = RunCli(dir, std::string(c.pszArgs) + " -o out");
        EXPECT_EQ(r.nStatus, c.nStatus) << c.pszArgs << ": " << r.strErr;
        EXPECT_NE(r.strErr.find(c.pszMessage), std::string::npos) << c.pszArgs << ": " << r.strErr;
        EXPECT_EQ(Slurp(dir / "out"), "kept") << c.pszArgs;
    }
}

TEST_F(PictureOutputTest, PngDrawsThePictureAsTheDisplayShowsIt)
{
    const struct {
        const char* pszOptions;
        std::vector<std::uint8_t> rgba;
    } kCases[] = {
        // R3 7, G3 4, B2 0 widened: 255, 146, 0; R3 = G3 = 3, B2 3: 109, 109, 255.
        {"--format c --color rgb332", {255, 146, 0, 255, 109, 109, 255, 255}},
        // Ink levels 6 and 7 of 15 as the lumas they stand for: 153 and 136.
        {"--format bin --bpp 4", {153, 153, 153, 255, 136, 136, 136, 255}},
        // At threshold 150 orange (luma 151) is blank, the blue (142) ink.
        {"--threshold 150", {255, 255, 255, 255, 0, 0, 0, 255}},
        {"--threshold 150 --invert", {0, 0, 0, 255, 255, 255, 255, 255}},
    };
    for (const auto& c : kCases) {
        const RunResult made = Make(std::string("-o out --png view.png ") + c.pszOptions);
        ASSERT_EQ(made.nStatus, 0) << c.pszOptions << ": " << made.strErr;
        const RgbaPicture view = ReadRgbaPng(Slurp(dir / "view.png"));
        EXPECT_EQ(view.nWidth, 2) << c.pszOptions;
        EXPECT_EQ(view.rgba, c.rgba) << c.pszOptions;
    }
}

// The glyph data file of a picture is the brace list of its bytes: a C
// array's initializer, included where the array is defined.
TEST_F(PictureOutputTest, ADitheredLogoForAPagedOledIsAnArrayInitializer)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const auto v = static_cast<std::uint8_t>(x * 12 + y * 3);
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    WriteFile(dir / "ramp.png", RgbaPng(20, 12, rgba));
    const std::string options = "ramp.png --dither floyd-steinberg --target ssd1306";
    const RunResult made = RunCli(dir, options + " -o logo.h");
    ASSERT_EQ(made.nStatus, 0) << made.strErr;
    ASSERT_EQ(RunCli(dir, options + " --format bin -o logo.bin").nStatus, 0);
    const std::string bin = Slurp(dir / "logo.bin");
    // Pages of 8 rows: 20 columns in each of two pages.
    ASSERT_EQ(bin.size(), 40u);
    WriteFile(dir / "main.c", "#include <stdio.h>\nstatic const unsigned char logo[] =\n#include \"logo.h\"\n"
                              "int main(void)\n{\n    fwrite(logo, 1, sizeof logo, stdout);\n    return 0;\n}\n");
    int nStatus = 0;
    const std::string built = RunIn(dir, "cc -std=c99 -Wall -Wextra -Werror main.c -o main", nStatus);
    ASSERT_EQ(nStatus, 0) << built;
    EXPECT_EQ(RunIn(dir, "./main", nStatus), bin);
}

// netpbm's own reader takes the X bitmap back: the picture's dots, 1 for
// black, rows with the left dot in bit 0 whatever --scan the target's
// preset gave way to.
TEST_F(PictureOutputTest, AnXbmIsReadBackByNetpbm)
{
    if (!HasTool("xbmtopbm"))
        GTEST_SKIP() << "xbmtopbm is not installed (netpbm; scripts/install-deps installs it)";
    // 10 x 2: a pattern across the byte boundary, dark where the bit is 1.
    const std::string rows[] = {"1011001110", "0100110001"};
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows)
        for (const char c : row) {
            const std::uint8_t v = c == '1' ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    WriteFile(dir / "mark.png", RgbaPng(10, 2, rgba));
    for (const char* pszOptions : {"", " --scan 2", " --toolchain avr"}) {
        const RunResult made = RunCli(dir, std::string("mark.png --format c --target xbm --name mark -o mark.xbm") +
                                               pszOptions);
        ASSERT_EQ(made.nStatus, 0) << pszOptions << ": " << made.strErr;
        const std::string xbm = Slurp(dir / "mark.xbm");
        EXPECT_TRUE(xbm.starts_with("#define mark_width 10\n#define mark_height 2\n")) << xbm;
        if (std::string(pszOptions).find("avr") != std::string::npos) {
            EXPECT_NE(xbm.find("static const unsigned char mark_bits[] PROGMEM = {"), std::string::npos) << xbm;
            continue;
        }
        int nStatus = 0;
        const std::string pbm = RunIn(dir, "xbmtopbm mark.xbm | pnmtoplainpnm", nStatus);
        ASSERT_EQ(nStatus, 0) << pbm;
        std::string bits;
        for (const char c : pbm.substr(pbm.find("10 2") + 4))
            if (c == '0' || c == '1')
                bits += c;
        EXPECT_EQ(bits, rows[0] + rows[1]) << pszOptions << "\n" << xbm;
    }
}

// Without --name a picture's arrays are named by its size, as its LVGL
// image is, not by the text settings' cell.
TEST_F(PictureOutputTest, APicturesArraysAreNamedByItsSize)
{
    WriteFile(dir / "wide.png", RgbaPng(10, 2, std::vector<std::uint8_t>(10 * 2 * 4, 0)));
    const struct {
        const char* pszOptions;
        const char* pszName;
    } kCases[] = {
        {"--format c --color rgb565", "zell_10x2_pixels["},
        {"--format c --bpp 4", "zell_10x2_pixels["},
        {"--format c --target xbm", "#define zell_10x2_width 10"},
        {"--format lvgl-image", "const lv_image_dsc_t zell_10x2 = {"},
    };
    for (const auto& c : kCases) {
        const RunResult made = RunCli(dir, std::string("wide.png -o wide.c ") + c.pszOptions);
        ASSERT_EQ(made.nStatus, 0) << c.pszOptions << ": " << made.strErr;
        EXPECT_NE(Slurp(dir / "wide.c").find(c.pszName), std::string::npos) << c.pszOptions;
    }
}

}  // namespace
