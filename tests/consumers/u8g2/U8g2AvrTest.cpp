// A u8g2 font compiled as a file of its own, without u8g2.h, draws on an
// ATmega2560 in simavr: u8g2 reads fonts from flash there, so the array
// must land in flash. The same program on the host gives the dots to expect.
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sources of u8g2 the program needs; the linker drops what it does not call.
constexpr const char* kU8g2Sources[] = {
    "u8g2_buffer.c", "u8g2_font.c",     "u8g2_hvline.c",  "u8g2_ll_hvline.c", "u8g2_intersection.c",
    "u8g2_setup.c",  "u8g2_d_memory.c", "u8g2_d_setup.c", "u8x8_setup.c",     "u8x8_display.c",
    "u8x8_cad.c",    "u8x8_byte.c",     "u8x8_gpio.c",    "u8x8_8x8.c",       "u8x8_d_ssd1306_128x64_noname.c",
};

// The "zell-dots LIT WIDTH" of the output (simavr ends the line its own
// way), or nothing.
std::string DotsLine(const std::string& out)
{
    const std::size_t at = out.find("zell-dots ");
    if (at == std::string::npos)
        return {};
    const std::size_t end = out.find_first_not_of("0123456789 ", at + 10);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

TEST(U8g2Avr, FontCompiledAloneDrawsOnTheAtmega2560)
{
    if (!HasTool("avr-gcc") || !HasTool("simavr"))
        GTEST_SKIP() << "avr-gcc or simavr is not installed (scripts/install-deps installs them)";
    const TestDir dir("zell-u8g2-avr");
    int nStatus = 0;
    std::string out = RunIn(dir, "'" ZELL_CLI "' --text '永和 Hi' --size 16 --format u8g2 --name font -o font.c",
                            nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    const std::string text = " -DTEXT='\"永和 Hi\"' -I'" U8G2_INCLUDE "' ";
    out = RunIn(dir, "'" ZELL_CC "'" + text + "'" U8G2_AVR_DRIVER "' font.c '" U8G2_LIBRARY "' -o host && ./host",
                nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    const std::string expected = DotsLine(out);
    ASSERT_NE(expected, "") << out;
    ASSERT_NE(expected.substr(0, 12), "zell-dots 0 ") << "the host draws the text";

    std::string sources;
    for (const char* pszSource : kU8g2Sources)
        sources += " '" U8G2_INCLUDE "/" + std::string(pszSource) + "'";
    // The font alone first, as a build compiles each file, without u8g2.h.
    out = RunIn(dir, "avr-gcc -mmcu=atmega2560 -Os -c font.c -o font.o", nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    out = RunIn(dir,
                "avr-gcc -mmcu=atmega2560 -Os -ffunction-sections -fdata-sections -Wl,--gc-sections -w" + text +
                    "'" U8G2_AVR_DRIVER "' font.o" + sources + " -o main.elf",
                nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    out = RunIn(dir, "timeout 60 simavr -m atmega2560 -f 16000000 main.elf", nStatus);
    EXPECT_EQ(DotsLine(out), expected) << out;
}
