// zell-cli's smooth fonts and BDF fonts as the tools around them take
// them: the grey of --bpp, the C array of --vlw-array (the file's bytes, in
// flash on the AVR), and a BDF font that bdftopcf converts and that Zell,
// reading it back with --font-file, writes again byte for byte.
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

int Shell(const std::string& cmd)
{
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// zell-cli with the arguments in dir; stderr in err.txt.
int Zell(const TestDir& dir, const std::string& args)
{
    return Shell("cd '" + dir.String() + "' && '" ZELL_BINARY_DIR "/zell-cli' " + args + " 2> err.txt");
}

const std::string kText = "--text '永和九年，岁在癸丑。Temp 25°C！' --font 'WenQuanYi Zen Hei' --size 16";

std::uint32_t Int32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The alpha values of a .vlw file's bitmaps.
std::set<int> Alphas(const std::string& vlw)
{
    const std::size_t nGlyphs = Int32At(vlw, 0);
    std::set<int> alphas;
    for (std::size_t i = 24 + 28 * nGlyphs; i < vlw.size(); ++i)
        alphas.insert(static_cast<unsigned char>(vlw[i]));
    return alphas;
}

TEST(SmoothFont, GreyByDefaultAndOnlyFullAlphaAtOneBit)
{
    TestDir dir("zell-vlw-bpp");
    ASSERT_EQ(Zell(dir, kText + " --format vlw -o grey.vlw"), 0) << Slurp(dir / "err.txt");
    ASSERT_EQ(Zell(dir, kText + " --format vlw --bpp 1 -o mono.vlw"), 0) << Slurp(dir / "err.txt");
    EXPECT_GT(Alphas(Slurp(dir / "grey.vlw")).size(), 16u) << "the default draws 8-bit grey";
    EXPECT_EQ(Alphas(Slurp(dir / "mono.vlw")), (std::set<int>{0, 255}));
}

// The array's literals are the file's bytes; it compiles clean as C and
// C++, and avr-gcc puts it in flash, where loadFont reads it with
// pgm_read_byte.
TEST(SmoothFont, ArrayHoldsTheFilesBytesInFlash)
{
    TestDir dir("zell-vlw-array");
    ASSERT_EQ(Zell(dir, kText + " --format vlw -o font.vlw"), 0) << Slurp(dir / "err.txt");
    ASSERT_EQ(Zell(dir, kText + " --format vlw --vlw-array zell_font -o zell_font.h"), 0) << Slurp(dir / "err.txt");
    const std::string header = Slurp(dir / "zell_font.h");
    const std::size_t open = header.find("zell_font[] PROGMEM = {");
    ASSERT_NE(open, std::string::npos) << header.substr(0, 400);
    std::string bytes;
    for (std::size_t at = header.find("0x", open); at != std::string::npos; at = header.find("0x", at + 4))
        bytes += static_cast<char>(std::stoi(header.substr(at + 2, 2), nullptr, 16));
    EXPECT_EQ(bytes, Slurp(dir / "font.vlw"));

    WriteFile(dir / "use.c", "#include \"zell_font.h\"\nconst uint8_t* font(void) { return zell_font; }\n");
    const std::string warnings = " -Wall -Wextra -Wpedantic -Werror -c use.c";
    EXPECT_EQ(Shell("cd '" + dir.String() + "' && cc -std=c99" + warnings + " -o host.o"), 0);
    EXPECT_EQ(Shell("cd '" + dir.String() + "' && c++ -x c++ -std=c++17" + warnings + " -o host.o"), 0);
    if (!HasTool("avr-gcc"))
        GTEST_SKIP() << "avr-gcc is not installed (scripts/install-deps installs it)";
    ASSERT_EQ(Shell("cd '" + dir.String() + "' && avr-gcc -mmcu=atmega2560 -Os" + warnings +
                    " -o avr.o && avr-objdump -t avr.o > symbols.txt"),
              0);
    const std::string symbols = Slurp(dir / "symbols.txt");
    const std::size_t at = symbols.find(" zell_font\n");
    ASSERT_NE(at, std::string::npos) << symbols;
    const std::size_t line = symbols.rfind('\n', at) + 1;
    EXPECT_NE(symbols.substr(line, at - line).find(".progmem.data"), std::string::npos) << symbols;
}

TEST(SmoothFont, ArrayOptionIsTheFormatsOwn)
{
    TestDir dir("zell-vlw-option");
    EXPECT_EQ(Zell(dir, kText + " --format c --vlw-array zell_font -o font.c"), 2);
    EXPECT_NE(Slurp(dir / "err.txt").find("--format vlw"), std::string::npos) << Slurp(dir / "err.txt");
    EXPECT_EQ(Zell(dir, kText + " --format vlw --vlw-array 9font -o font.h"), 2);
    EXPECT_NE(Slurp(dir / "err.txt").find("bad value for --vlw-array"), std::string::npos) << Slurp(dir / "err.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "font.h"));
}

struct BdfCase {
    const char* name;
    std::string source;  // the characters
    int size;
};

class BdfRoundTrip : public testing::TestWithParam<BdfCase> {};

// The BDF drawn again through FreeType (--font-file) at its own size gives
// the same glyphs, boxes and advances: the same file; bdftopcf takes it.
TEST_P(BdfRoundTrip, ReadBackWritesTheSameFont)
{
    const BdfCase& c = GetParam();
    TestDir dir("zell-bdf-round-trip");
    const std::string size = " --size " + std::to_string(c.size);
    ASSERT_EQ(Zell(dir, c.source + " --font 'AR PL SungtiL GB'" + size + " --format bdf -o a.bdf"), 0)
        << Slurp(dir / "err.txt");
    ASSERT_EQ(Zell(dir, c.source + " --font-file a.bdf" + size + " --format bdf -o b.bdf"), 0)
        << Slurp(dir / "err.txt");
    const std::string a = Slurp(dir / "a.bdf");
    ASSERT_NE(a.find("\nENDFONT\n"), std::string::npos);
    EXPECT_EQ(a, Slurp(dir / "b.bdf"));
    if (!HasTool("bdftopcf"))
        GTEST_SKIP() << "bdftopcf is not installed (xfonts-utils; scripts/install-deps installs it)";
    EXPECT_EQ(Shell("cd '" + dir.String() + "' && bdftopcf -o a.pcf a.bdf 2> pcf.txt"), 0) << Slurp(dir / "pcf.txt");
    EXPECT_EQ(Slurp(dir / "pcf.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, BdfRoundTrip,
                         testing::Values(BdfCase{"Phrase", "--text '永和九年，岁在癸丑。Temp 25°C！gj'", 16},
                                         BdfCase{"Gb2312", "--charset gb2312", 24}),
                         [](const testing::TestParamInfo<BdfCase>& param) { return std::string(param.param.name); });

}  // namespace
