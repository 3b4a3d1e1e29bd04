// The C reader of flash font images (firmware/zell_font.c), built as
// firmware would build it: it returns what Zell's own reader decodes from
// images zell-cli writes, reads only inside the image and within the
// lookup's bound, refuses damaged images, compiles without warnings for
// Cortex-M0 and AVR and draws the same text on an ATmega2560 in simavr.
#include "document/formats/flash/FlashReader.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The two folder paths are bare and get their shell quotes where they are used, while kCli carries
// its own quotes and ends in a space, so arguments can be appended to it directly.
const std::string kFirmware = ZELL_SOURCE_DIR "/firmware";
const std::string kDrivers = ZELL_SOURCE_DIR "/tests/firmware";
const std::string kCli = "'" ZELL_BINARY_DIR "/zell-cli' ";
// This text goes to the shell between single quotes, so it cannot hold an apostrophe. It must also
// stay free of U+4E00, which the lookup test expects to be absent although it lies between glyphs
// that are present.
constexpr const char* kText = "永和九年，岁在癸丑。Hello, flash! jgpqy|()";

// Builds the host program that dumps an image's glyphs through the reader.
void BuildDump(const TestDir& dir)
{
    int nStatus = 0;
    const std::string out = RunIn(dir,
                                  "cc -std=c99 -Wall -Wextra -Werror -I'" + kFirmware + "' '" + kDrivers +
                                      "/flash_dump.c' '" + kFirmware + "/zell_font.c' -o dump",
                                  nStatus);
    ASSERT_EQ(nStatus, 0) << out;
}

// The dump's lines for the image and code points.
std::string Dump(const TestDir& dir, const std::string& image, const std::vector<char32_t>& codePoints, int& nStatus)
{
    // The image and the code points, one in hex per line, reach the host program as files, so a
    // damaged image takes the same path as a good one. BuildDump must have run in this folder
    // first.
    WriteFile(dir / "image.bin", image);
    std::ostringstream cps;
    for (const char32_t c : codePoints)
        cps << std::hex << static_cast<unsigned>(c) << "\n";
    WriteFile(dir / "cps.txt", cps.str());
    return RunIn(dir, "./dump image.bin cps.txt", nStatus);
}

// Pads to four digits and lets longer values grow: 1 gives U+0001 and 0x10FFFF gives U+10FFFF.
// Eight hex digits, the prefix and the terminator still fit the buffer.
std::string Hex(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// The dump's line for a glyph as Zell's reader decodes it.
std::string ExpectedLine(const DecodedGlyph& g)
{
    // The fifth number is inkTop less the cell height, so a top of 12 and a height of 14 give -2.
    std::string line = Hex(g.codePoint) + " " + std::to_string(g.cell.nWidth) + " " + std::to_string(g.cell.nHeight) +
                       " " + std::to_string(g.inkLeft) + " " + std::to_string(g.inkTop - g.cell.nHeight) + " " +
                       std::to_string(g.advance);
    // Levels are stretched to 0-255 so that every depth compares alike: level 2 at 2 bits gives 2
    // * 255 / 3 = 170. The division is exact for 1, 2, 4 and 8 bits.
    for (const std::uint8_t level : g.dots)
        line += " " + std::to_string(level * 255 / ((1 << g.bpp) - 1));
    return line;
}

struct ImageCase {
    const char* pszFlags;
};

class FlashReader : public testing::TestWithParam<ImageCase> {};

// Zell's own decoding of the image supplies both the glyphs to ask for and the lines the C reader
// has to print for them.
TEST_P(FlashReader, ReturnsWhatZellDecodesWithinTheLookupBound)
{
    const TestDir dir("zell-flash-reader");
    BuildDump(dir);
    int nStatus = 0;
    std::string out = RunIn(dir, kCli + "--text '" + kText + "' --format flash " + GetParam().pszFlags + " -o font.bin",
                            nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    const std::string image = Slurp(dir / "font.bin");
    const DecodedFile decoded = ReadFlashImage(image, {});
    ASSERT_TRUE(decoded.Ok()) << decoded.strError;
    std::vector<char32_t> codePoints;
    std::string expected = "open 0 count " + std::to_string(decoded.glyphs.size());
    for (const DecodedGlyph& g : decoded.glyphs)
        codePoints.push_back(g.codePoint);
    // Absent ones below, between and above the glyphs.
    codePoints.insert(codePoints.end(), {1, 0x4E00, 0xFFFF, 0x10FFFF, 0x7FFFFFFF});
    out = Dump(dir, image, codePoints, nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    EXPECT_EQ(out.substr(0, expected.size()), expected) << out;
    // The newlines on both sides make this match a whole line, so a glyph with extra dots after
    // the expected ones does not pass.
    for (const DecodedGlyph& g : decoded.glyphs)
        EXPECT_NE(out.find("\n" + ExpectedLine(g) + "\n"), std::string::npos) << Hex(g.codePoint) << "\n" << out;
    for (const char32_t c : {1, 0x4E00, 0xFFFF, 0x10FFFF})
        EXPECT_NE(out.find("\n" + Hex(c) + " absent\n"), std::string::npos) << out;
    const std::size_t at = out.rfind("reads ");
    ASSERT_NE(at, std::string::npos) << out;
    // The limit grows with the logarithm of the glyph count, so a scan of the table would exceed
    // it: 29 glyphs allow ceil(4.86) + 3 = 8 reads.
    const int nBound = static_cast<int>(std::ceil(std::log2(static_cast<double>(decoded.glyphs.size())))) + 3;
    EXPECT_LE(std::stoi(out.substr(at + 6)), nBound);
}

INSTANTIATE_TEST_SUITE_P(Depths, FlashReader,
                         testing::Values(ImageCase{"--bpp 1"}, ImageCase{"--bpp 2 --compress"}, ImageCase{"--bpp 4"},
                                         ImageCase{"--bpp 4 --compress --size 32"},
                                         ImageCase{"--bpp 8 --compress --size 24"},
                                         ImageCase{"--bpp 1 --compress --size 48 --cell 48x48"}));

// Overwrites nBytes bytes in place, lowest first: 0x10000000 over four bytes becomes 00 00 00 10.
// The bytes must already exist, and nBytes may be at most 4, the width of v.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t v, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        bytes[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

std::uint32_t GetLe(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended where char
    // is signed.
    for (int k = 0; k < 4; ++k)
        v |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
    return v;
}

// A damage done to an image and what the reader then says.
struct Damage {
    // pszSays is searched for anywhere in the dump, and its first word tells which step has to
    // refuse the image: open, glyph or bitmap.
    const char* pszName;
    void (*damage)(std::string& image);
    const char* pszSays;
};

// Entry i of the table, which follows the 32-byte header.
constexpr std::size_t Entry(std::size_t i)
{
    // Entry 1 starts at byte 50, so its bitmap offset, four bytes in, is at byte 54.
    return 32 + 18 * i;
}

// The edits rely on the glyph count being at byte 8 and on the top bit of an entry's bitmap offset
// marking run-coded data, with the low 31 bits as the position. A change of the image layout has
// to be followed here.
const Damage kDamages[] = {
    {"cut in the header", [](std::string& s) { s.resize(20); }, "open -2 "},
    {"another magic", [](std::string& s) { s[0] = 'X'; }, "open -2 "},
    {"a later version", [](std::string& s) { s[4] = 2; }, "open -2 "},
    {"3 bits a dot", [](std::string& s) { s[6] = 3; }, "open -2 "},
    {"a table past the end", [](std::string& s) { PutLe(s, 8, 0x10000000, 4); }, "open -2 "},
    {"a table inside the header", [](std::string& s) { PutLe(s, 24, 8, 4); }, "open -2 "},
    {"cut short of its stated size", [](std::string& s) { s.pop_back(); }, "open -2 "},
    {"a bitmap past the end", [](std::string& s) { PutLe(s, Entry(1) + 4, 0x7FFFFFF0, 4); }, " glyph -2\n"},
    {"a box taller than its bitmap", [](std::string& s) { PutLe(s, Entry(GetLe(s, 8) - 1) + 10, 200, 2); },
     " bitmap -2\n"},
    {"a run wider than its row",
     [](std::string& s) {
         for (std::size_t i = 0; i < GetLe(s, 8); ++i) {
             if (GetLe(s, Entry(i) + 4) & 0x80000000u) {
                 // Replaces the first byte of the first run-coded bitmap. Without such an entry
                 // the image would stay intact and the expected error would not appear, which is
                 // why the test writes its image with --compress.
                 s[GetLe(s, Entry(i) + 4) & 0x7FFFFFFF] = 0x3F;
                 return;
             }
         }
     },
     " bitmap -2\n"},
    {"runs that end past the image",
     [](std::string& s) {
         const std::size_t nLast = GetLe(s, 8) - 1;
         // Points the last glyph at the image's final byte and marks it as run-coded, so decoding
         // has one byte left: in a 500-byte image the offset becomes 499.
         PutLe(s, Entry(nLast) + 4, 0x80000000u | static_cast<std::uint32_t>(s.size() - 1), 4);
         s.back() = 0;
     },
     " bitmap -2\n"},
};

TEST(FlashReaderDamage, DamagedImagesGiveErrorsAndNoReadLeavesThem)
{
    const TestDir dir("zell-flash-damage");
    BuildDump(dir);
    int nStatus = 0;
    std::string out = RunIn(dir, kCli + "--text '永和九年' --size 32 --format flash --bpp 4 --compress -o font.bin",
                            nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    const std::string image = Slurp(dir / "font.bin");
    // These are the four characters of the text, so each table entry is looked up and damage to
    // any one of them is reached.
    const std::vector<char32_t> codePoints = {0x4E5D, 0x548C, 0x5E74, 0x6C38};
    out = Dump(dir, image, codePoints, nStatus);
    ASSERT_EQ(out.find("-2"), std::string::npos) << "the image as written reads\n" << out;
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.pszName);
        std::string damaged = image;
        d.damage(damaged);
        out = Dump(dir, damaged, codePoints, nStatus);
        // The dump reports a refused image in its output and still exits with 0; another status
        // means that the program itself failed.
        EXPECT_EQ(nStatus, 0) << out;
        EXPECT_NE(out.find(d.pszSays), std::string::npos) << out;
    }
}

TEST(FlashReaderTargets, CompilesWithoutWarningsForCortexM0AndAvr)
{
    const TestDir dir("zell-flash-targets");
    // With -c nothing is linked, so the reader needs no main or startup code for either target.
    const std::string flags = " -std=c99 -Wall -Wextra -Werror -Os -c '" + kFirmware + "/zell_font.c'";
    for (const std::string& cc :
         {std::string("arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb"), std::string("avr-gcc -mmcu=atmega328p")}) {
        SCOPED_TRACE(cc);
        if (!HasTool(cc.substr(0, cc.find(' '))))
            GTEST_SKIP() << cc << " is not installed (scripts/install-deps installs it)";
        int nStatus = 0;
        const std::string out = RunIn(dir, cc + flags + " -o zell_font.o", nStatus);
        EXPECT_EQ(nStatus, 0) << out;
    }
}

// "zell-font SUM WIDTH" of the output (simavr ends the line its own way).
std::string FontLine(const std::string& out)
{
    const std::size_t at = out.find("zell-font ");
    if (at == std::string::npos)
        return {};
    // Stops at the first character that is neither a digit nor a space, which drops whatever line
    // ending follows. The 10 is the length of the searched prefix.
    const std::size_t end = out.find_first_not_of("0123456789 ", at + 10);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A host build of the same sources gives the reference line that the simulated chip must repeat.
// The sed step also turns the array length into an unsigned long, because unsigned int has 16 bits
// on AVR.
TEST(FlashReaderTargets, DrawsFromProgramMemoryOnTheAtmega2560)
{
    if (!HasTool("avr-gcc") || !HasTool("simavr") || !HasTool("xxd"))
        GTEST_SKIP() << "avr-gcc, simavr or xxd is not installed (scripts/install-deps installs them)";
    const TestDir dir("zell-flash-avr");
    int nStatus = 0;
    std::string out = RunIn(dir, kCli + "--text '永和 Hi' --format flash --bpp 4 --compress -o font.bin", nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    // The image as a C array in program memory.
    out = RunIn(dir,
                "xxd -i font.bin | sed -e 's/^unsigned char/static const unsigned char FONT_SECTION/' "
                "-e 's/^unsigned int/static const unsigned long/' | tee font_image.h",
                nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    // TEXT has to repeat the string given to zell-cli above. Its inner double quotes survive the
    // shell's single quotes and make it a C string literal.
    const std::string sources = " -Wall -Wextra -Werror -I. -I'" + kFirmware + "' -DTEXT='\"永和 Hi\"' '" + kDrivers +
                                "/flash_avr.c' '" + kFirmware + "/zell_font.c'";
    out = RunIn(dir, "cc" + sources + " -o host && ./host", nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    const std::string expected = FontLine(out);
    ASSERT_NE(expected, "") << out;
    // This sum is taken to mean that no dots were drawn; without the check, two blank drawings
    // would count as agreement.
    ASSERT_EQ(expected.find("zell-font 2166136261 "), std::string::npos) << "the host draws dots";
    out = RunIn(dir, "avr-gcc -mmcu=atmega2560 -Os" + sources + " -o main.elf", nStatus);
    ASSERT_EQ(nStatus, 0) << out;
    // The time limit ends a simulation that does not stop by itself. The exit status is not
    // compared, only the printed line, and a missing line differs from the non-empty reference.
    out = RunIn(dir, "timeout 60 simavr -m atmega2560 -f 16000000 main.elf", nStatus);
    EXPECT_EQ(FontLine(out), expected) << out;
}

}  // namespace
