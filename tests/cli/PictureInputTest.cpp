/*
 * Runs zell-cli on small PNG and BMP pictures built in memory and checks the dots it makes of
 * them, or the exit status and message when it refuses. A picture that should work takes two runs:
 * the first converts it to out.h, the second decodes that file into rows of # and . for the
 * comparison. The runs of a test share one temporary directory, so out.h is overwritten from case
 * to case.
 */
#include "tests/support/BmpFile.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

RunResult RunCli(const TestDir& dir, const std::string& args)
{
    const std::string cmd = "cd '" + dir.String() + "' && '" ZELL_BINARY_DIR "/zell-cli' " + args + " >'" +
                            (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
}

// Red, green and blue are equal and alpha is full, so the luma is nLevel itself and no background
// shows through.
std::string Grey(int nWidth, int nHeight, std::uint8_t nLevel)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < nWidth * nHeight; ++i)
        rgba.insert(rgba.end(), {nLevel, nLevel, nLevel, 255});
    return RgbaPng(nWidth, nHeight, rgba);
}

// The dot rows --decode prints for the picture file with the options.
std::string Dots(const TestDir& dir, const std::string& strInput, const std::string& strOptions)
{
    const RunResult made = RunCli(dir, strInput + " " + strOptions + " -o out.h");
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed conversion is
    // recorded and the decoding still runs.
    EXPECT_EQ(made.nStatus, 0) << strInput << " " << strOptions << ": " << made.strErr;
    const RunResult decoded = RunCli(dir, "--decode out.h");
    EXPECT_EQ(decoded.nStatus, 0) << decoded.strErr;
    // The first line names the glyph; the dot rows follow.
    return decoded.strOut.substr(decoded.strOut.find('\n') + 1);
}

// A file is a picture by its bytes, whatever its name, and the picture
// options shape its dots.
TEST(PictureInput, PicturesByContentBecomeDotsAsTheOptionsSay)
{
    const TestDir dir("zell-picture");
    WriteFile(dir / "stripe.dat", RgbaPng(2, 1, {0, 0, 0, 255, 255, 255, 255, 255}));
    // These pixels are black with alpha 0, so the background alone decides their dots: blank by
    // default, ink over 000000.
    WriteFile(dir / "clear", RgbaPng(2, 1, {0, 0, 0, 0, 0, 0, 0, 0}));
    WriteFile(dir / "grey.png", Grey(2, 2, 128));
    WriteFile(dir / "dark.png", Grey(2, 2, 100));
    BmpFile bmp24;
    bmp24.nBitCount = 24;
    bmp24.nWidth = 2;
    bmp24.nHeight = 1;
    bmp24.palette.clear();
    bmp24.nOffBits = 54;
    // A BMP row is padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, and two zeros fill
    // it to 8.
    bmp24.bits = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};  // white, black
    WriteBmpTo(bmp24, (dir / "picture.img").string());
    // Ink is luma strictly below the threshold: level 100 is blank at --threshold 100, and 128
    // becomes ink at 129. Without stretch the 2x1 stripe keeps its proportions, so in 4x4 it grows
    // to 4x2 and leaves (4 - 2) / 2 = 1 blank row above and below.
    const struct {
        const char* pszInput;
        const char* pszOptions;
        const char* pszDots;
    } kCases[] = {
        {"stripe.dat", "", "#.\n"},
        {"picture.img", "", ".#\n"},
        {"clear", "", "..\n"},
        {"clear", "--background 000000", "##\n"},
        {"grey.png", "", "..\n..\n"},
        {"grey.png", "--threshold 129", "##\n##\n"},
        {"dark.png", "", "##\n##\n"},
        {"dark.png", "--threshold 100", "..\n..\n"},
        // Worked by hand in the README's rules: the first dot, 128, is not
        // ink and gives -127; its shares make the next two ink.
        {"grey.png", "--dither floyd-steinberg", ".#\n#.\n"},
        {"grey.png", "--dither bayer4", ".#\n#.\n"},
        {"stripe.dat", "--resize 4x2 --resize-mode stretch", "##..\n##..\n"},
        {"stripe.dat", "--resize 4x4", "....\n##..\n##..\n....\n"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Dots(dir, c.pszInput, c.pszOptions), c.pszDots) << c.pszInput << " " << c.pszOptions;
}

TEST(PictureInput, RefusalsNameTheirReason)
{
    const TestDir dir("zell-picture-bad");
    const std::string png = Grey(4, 4, 0);
    // The IEND chunk that ends a PNG is 12 bytes long, so losing 20 also damages the chunk before
    // it, while the signature at the start stays.
    WriteFile(dir / "cut.png", png.substr(0, png.size() - 20));
    WriteFile(dir / "png.txt", png);
    // A broken cut.png gives status 1 by itself, so status 2 shows that a bad option value is
    // reported ahead of the broken file.
    const struct {
        std::string args;
        int nStatus;
        const char* pszMessage;
    } kCases[] = {
        {"cut.png -o out.h", 1, "cut.png: not a picture Zell can use: a broken PNG"},
        {"png.txt -o out.h", 1, "png.txt: not a text file"},  // a .txt name is text
        {"cut.png --threshold 256 -o out.h", 2, "bad value for --threshold: '256'"},
        {"cut.png --dither sideways -o out.h", 2, "bad value for --dither: 'sideways'"},
        {"cut.png --resize 0x4 -o out.h", 2, "bad value for --resize: '0x4'"},
        {"cut.png --resize-mode crop -o out.h", 2, "bad value for --resize-mode: 'crop'"},
        {"cut.png --background red -o out.h", 2, "bad value for --background: 'red'"},
    };
    for (const auto& c : kCases) {
        const RunResult r = RunCli(dir, c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.args;
        EXPECT_NE(r.strErr.find(c.pszMessage), std::string::npos) << c.args << ": " << r.strErr;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.h"));
}

}  // namespace
