// C sources for AVR whose tables pass what one avr-gcc array holds, and
// whose data passes 64 KiB: built for the ATmega2560 and run in simavr,
// every glyph read back through the lookup matches the bin format's bytes,
// and each half-width ASCII glyph those of the font library's ASCII block.
#include "tests/support/Hanzi.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::uint32_t Fnv1a(const std::string& bytes, std::uint32_t h = 2166136261u)
{
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Looks every code up, hashes its glyph's bytes in code order, then those
// of the ASCII characters, checks codes outside the set find nothing, and
// prints the result on UART 0. bFar: the lookup gives far flash addresses,
// else near pointers.
std::string Firmware(int nCount, bool bFar, const std::string& ascii)
{
    const std::string read = bFar ? "pgm_read_byte_far(g + i)" : "pgm_read_byte(g + i)";
    return "#include \"font.c\"\n#include <avr/interrupt.h>\n#include <avr/sleep.h>\n"
           "static void put(char c) { while (!(UCSR0A & (1 << UDRE0))) {} UDR0 = c; }\n"
           "static void put_hex(uint32_t v) { for (int s = 28; s >= 0; s -= 4) put(\"0123456789abcdef\"[(v >> s) & "
           "15]); }\n"
           "int main(void)\n{\n    UCSR0B = 1 << TXEN0;\n    uint32_t h = 2166136261UL;\n    uint16_t missing = 0;\n"
           "    for (uint16_t n = 0; n < " +
           std::to_string(nCount) +
           "; ++n) {\n"
           "        " +
           (bFar ? "uint_farptr_t" : "const uint8_t *") +
           " g = font16_find((uint16_t)((0xB0 + n / 94) << 8 | (0xA1 + n % 94)));\n"
           "        if (!g) { ++missing; continue; }\n"
           "        for (uint16_t i = 0; i < FONT16_BYTES; ++i)\n"
           "            h = (h ^ " +
           read + ") * 16777619UL;\n    }\n" +
           (ascii.empty() ? std::string()
                          : "    for (const char *c = \"" + ascii + "\"; *c; ++c) {\n        " +
                                (bFar ? "uint_farptr_t" : "const uint8_t *") +
                                " g = font16_find((uint8_t)*c);\n        if (!g) { ++missing; continue; }\n"
                                "        for (uint16_t i = 0; i < FONT16_ASCII_BYTES; ++i)\n"
                                "            h = (h ^ " +
                                read + ") * 16777619UL;\n    }\n    if (font16_find('~'))\n        ++missing;\n") +
           "    if (font16_find(0xA1A1) || font16_find(0xF7FE) || font16_find(0xB0A0))\n        ++missing;\n"
           "    for (const char *s = \"zell-check \"; *s; ++s) put(*s);\n"
           "    put_hex(h); put(' '); put_hex(missing); put('\\n');\n"
           "    while (!(UCSR0A & (1 << TXC0))) {}\n    cli();\n    sleep_mode();\n    return 0;\n}\n";
}

}  // namespace

TEST(AvrFarFlash, EveryGlyphReadsBackOnTheAtmega2560)
{
    if (!HasTool("avr-gcc") || !HasTool("simavr"))
        GTEST_SKIP() << "avr-gcc or simavr is not installed (scripts/install-deps installs them)";
    const struct {
        int nCount;
        bool bFar;  // 3000 glyphs of 32 bytes: 102,000 bytes; 1500: 51,000
        const char* pszAscii;
    } cases[] = {{3000, true, ""}, {1500, false, ""}, {3000, true, "#1A"}, {1500, false, "09z"}};
    for (const auto& c : cases) {
        const TestDir dir("zell-avr");
        const std::string ascii = c.pszAscii;
        WriteFile(dir / "chars.txt", Hanzi(c.nCount) + ascii);
        const std::string cli = "'" ZELL_BINARY_DIR "/zell-cli' chars.txt --encoding gbk --size 16 ";
        int nStatus = 0;
        const std::string strAscii = ascii.empty() ? "" : "--ascii ";
        std::string out = RunIn(dir, cli + strAscii + "--format c --toolchain avr --name font16 -o font.c", nStatus);
        ASSERT_EQ(nStatus, 0) << out;
        out = RunIn(dir, cli + "--format bin -o font.bin", nStatus);
        ASSERT_EQ(nStatus, 0) << out;
        const std::string bytes = Slurp(dir / "font.bin");
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.nCount) * 32);
        // The library's ASCII block follows its 8178 slots, 16 bytes a glyph.
        out = RunIn(dir, cli + "--format library --ascii -o font.lib", nStatus);
        ASSERT_EQ(nStatus, 0) << out;
        const std::string library = Slurp(dir / "font.lib");
        ASSERT_EQ(library.size(), 8178u * 32 + 95 * 16);
        std::uint32_t hash = Fnv1a(bytes);
        for (const char ch : ascii)
            hash = Fnv1a(library.substr(8178u * 32 + static_cast<std::size_t>(ch - 0x20) * 16, 16), hash);

        WriteFile(dir / "main.c", Firmware(c.nCount, c.bFar, ascii));
        out = RunIn(dir, "avr-gcc -mmcu=atmega2560 -Os -std=c99 -Wall -Wextra -pedantic main.c -o main.elf", nStatus);
        ASSERT_EQ(nStatus, 0) << out;
        EXPECT_EQ(out, "") << "no warnings";
        out = RunIn(dir, "timeout 60 simavr -m atmega2560 -f 16000000 main.elf", nStatus);
        ASSERT_EQ(nStatus, 0) << out;
        char expected[32];
        std::snprintf(expected, sizeof expected, "zell-check %08x 00000000", static_cast<unsigned>(hash));
        EXPECT_NE(out.find(expected), std::string::npos) << c.nCount << " glyphs, expected " << expected << '\n' << out;
    }
}
