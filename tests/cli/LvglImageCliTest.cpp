// zell-cli writes a picture as an LVGL image, reads its dots back as the
// glyph data file holds them, and refuses what no LVGL image holds.
#include "tests/support/LvglSwatch.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// The arguments are pasted unquoted into a shell line, so the shell splits them, and one that
// holds a space needs its own quotes. The program runs inside dir, which lets the cases name their
// files without a path. Each run overwrites the stdout and stderr files there.
RunResult RunCli(const TestDir& dir, const std::string& args)
{
    const std::string cmd = "cd '" + dir.String() + "' && '" ZELL_BINARY_DIR "/zell-cli' " + args + " >'" +
                            (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code, so the code has to be unpacked. A shell
    // ended by a signal gives -1, which matches no status the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
}

TEST(LvglImageCli, APictureBecomesAnImageWhoseDotsReadBackAsTheGlyphFilesDo)
{
    const TestDir dir("zell-lvgl-image-cli");
    WriteFile(dir / "swatch.png", RgbaPng(kSwatchWidth, kSwatchHeight, kSwatchRgba));
    const RunResult colour = RunCli(dir, "swatch.png --format lvgl-image --color rgb565 --name logo -o logo.c");
    ASSERT_EQ(colour.nStatus, 0) << colour.strErr;
    const std::string source = Slurp(dir / "logo.c");
    EXPECT_NE(source.find("const lv_image_dsc_t logo = {"), std::string::npos);
    EXPECT_NE(source.find(".cf = LV_COLOR_FORMAT_RGB565A8,"), std::string::npos) << "the swatch is not opaque";
    // The picture is four dots by two, and RGB565A8 takes 3 bytes a pixel, two of colour and one
    // of alpha: 8 * 3 = 24.
    EXPECT_NE(colour.strErr.find("24 glyph bytes, 28 index bytes"), std::string::npos) << colour.strErr;

    for (const char* dither : {"", " --dither atkinson"}) {
        SCOPED_TRACE(dither);
        ASSERT_EQ(RunCli(dir, std::string("swatch.png --format lvgl-image-bin -o dots.bin") + dither).nStatus, 0);
        ASSERT_EQ(RunCli(dir, std::string("swatch.png -o dots.txt") + dither).nStatus, 0);
        const RunResult image = RunCli(dir, "--decode dots.bin");
        const RunResult glyphs = RunCli(dir, "--decode dots.txt");
        ASSERT_EQ(image.nStatus, 0) << image.strErr;
        EXPECT_EQ(image.strOut, glyphs.strOut);
        // Luma below 128 is ink: red, blue and the grey-blue; black.
        if (*dither == '\0') {
            // Only the plain threshold is held to a fixed pattern. Atkinson spreads its rounding
            // errors to other dots, so there the two formats are compared with each other alone.
            EXPECT_NE(image.strOut.find("#.##\n#...\n"), std::string::npos) << image.strOut;
        }
    }
}

TEST(LvglImageCli, TextAndSwappedBytesAreRefusedAndNothingWritten)
{
    const TestDir dir("zell-lvgl-image-refused");
    WriteFile(dir / "swatch.png", RgbaPng(kSwatchWidth, kSwatchHeight, kSwatchRgba));
    const struct {
        const char* args;
        const char* why;
    } kCases[] = {
        {"--text 永 --format lvgl-image -o out", "lvgl-image takes a picture; for text use lvgl"},
        {"swatch.png --format lvgl-image-bin --color rgb565 --swap-bytes -o out", "leave out --swap-bytes"},
        {"swatch.png --format lvgl-image-bin --bpp 8 -o out", "reads no L8 image"},
    };
    for (const auto& c : kCases) {
        const RunResult r = RunCli(dir, c.args);
        EXPECT_EQ(r.nStatus, 1) << c.args;
        EXPECT_NE(r.strErr.find(c.why), std::string::npos) << r.strErr;
        // The cases share one directory and one output name, so a file written by one of them
        // fails the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir / "out")) << c.args;
    }
}

}  // namespace
