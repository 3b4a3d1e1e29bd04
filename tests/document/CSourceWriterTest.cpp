/*
 * Checks the C source that WriteCSource makes from glyphs and options, first as text and then by
 * compiling and running it. Glyphs and WithAscii build glyphs with predictable bytes, Options and
 * AsciiOptions the matching settings, and Source joins them into the text the tests search or
 * write to font.c. Double-byte glyphs come first in ascending order and the ASCII ones after them,
 * with nAsciiCount saying how many glyphs at the end are ASCII. Tests that need a compiler are
 * skipped where it is not installed.
 */
#include "document/formats/CSourceWriter.h"
#include "tests/support/CaseName.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Three 16 x 16 glyphs; 815C ends in a backslash byte, which a GBK comment
// must not turn into a line splice.
std::vector<CSourceGlyph> Glyphs()
{
    // The codes ascend, as the writer demands; the refusal cases are made by disturbing this list.
    std::vector<CSourceGlyph> glyphs;
    const std::pair<std::uint16_t, const char*> kChars[] = {{0x815C, "乗"}, {0xB0A1, "啊"}, {0xD3C0, "永"}};
    for (const auto& [code, text] : kChars) {
        Bytes bytes(32);
        // Truncated to a byte, this gives each glyph its own pattern. For 0xB0A1 the first byte is
        // 0x67, the low byte of 0xA1 * 7 = 0x467, and the next is 37 more, 0x8C; the text search
        // below looks for these two.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(code * 7 + i * 37);
        glyphs.push_back({code, text, bytes});
    }
    return glyphs;
}

// The glyphs, then half-width 8 x 16 ones of ASCII characters, as a run
// with ASCII gives them.
std::vector<CSourceGlyph> WithAscii(std::vector<CSourceGlyph> glyphs, std::string_view ascii)
{
    // Characters are appended in the order given and not sorted or checked, which lets the refusal
    // cases pass BA.
    for (const char c : ascii) {
        Bytes bytes(16);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(c * 13 + i * 5);
        glyphs.push_back({static_cast<std::uint16_t>(c), std::string(1, c), bytes});
    }
    return glyphs;
}

// Six characters in ascending order, which is the count the callers give to AsciiOptions. The star
// and the backslash are among them because they can upset a C comment that names the glyph.
const char* const kAscii = " *5A\\~";

CSourceOptions Options(Toolchain toolchain = Toolchain::Generic)
{
    CSourceOptions options;
    options.strName = "zell_16x16";
    options.nWidth = 16;
    options.nHeight = 16;
    // 16 rows of 16 dots at 8 dots a byte make 32 bytes; a glyph of another length is refused.
    options.nBytesPerGlyph = 32;
    // The second line holds the end mark of a comment, which the writer has to break up with a
    // space or the rest would be read as code.
    options.vecHeader = {"字体 宋体 16", "a */ inside"};
    options.toolchain = toolchain;
    options.bGbkComments = toolchain == Toolchain::C51;
    return options;
}

CSourceOptions AsciiOptions(std::size_t nAscii, Toolchain toolchain = Toolchain::Generic)
{
    CSourceOptions options = Options(toolchain);
    options.nAsciiCount = nAscii;
    options.nAsciiWidth = 8;
    // 16 rows of 8 dots, one byte each.
    options.nAsciiBytes = 16;
    return options;
}

std::string Source(const CSourceOptions& options, const std::vector<CSourceGlyph>& glyphs = Glyphs())
{
    const CSourceResult result = WriteCSource(options, glyphs);
    // EXPECT is used because ASSERT cannot return from a function that gives back a value; after a
    // failure the caller goes on with whatever source there is.
    EXPECT_TRUE(result.Ok()) << result.strError;
    return result.strSource;
}

TEST(CSourceWriter, DeclaresMacrosTablesAndLookup)
{
    // The name zell_16x16 keeps its case in the tables and the function but is put in capitals for
    // the macros.
    const std::string src = Source(Options());
    for (const char* part : {"/* 字体 宋体 16 */\n/* a * / inside */\n", "#include <stdint.h>\n",
                             "#define ZELL_16X16_WIDTH 16\n#define ZELL_16X16_HEIGHT 16\n"
                             "#define ZELL_16X16_BYTES 32\n#define ZELL_16X16_COUNT 3\n",
                             "const uint16_t zell_16x16_codes[ZELL_16X16_COUNT] = {\n    0x815C, 0xB0A1, 0xD3C0,\n};",
                             "const uint8_t zell_16x16_glyphs[ZELL_16X16_COUNT][ZELL_16X16_BYTES] = {\n",
                             "    /* 啊 B0A1 */\n    {0x67, 0x8C,", "const uint8_t *zell_16x16_find(uint16_t gbk)\n"})
        EXPECT_NE(src.find(part), std::string::npos) << part << "\n" << src;
}

TEST(CSourceWriter, C51NamesGlyphsInGbkWithoutStdint)
{
    const std::string src = Source(Options(Toolchain::C51));
    // The character is named by its two GBK bytes, the second a backslash, so more text has to
    // follow it before the line ends.
    EXPECT_NE(src.find("/* \x81\x5C 815C */"), std::string::npos);
    EXPECT_NE(src.find("/* \xB0\xA1 B0A1 */"), std::string::npos);
    EXPECT_EQ(src.find("啊"), std::string::npos);
    EXPECT_EQ(src.find("stdint"), std::string::npos);
    EXPECT_NE(src.find("const unsigned char code zell_16x16_glyphs["), std::string::npos);
    EXPECT_NE(src.find("const unsigned char *zell_16x16_find(unsigned int gbk)"), std::string::npos);
}

TEST(CSourceWriter, AvrLookupReadsCodesFromFlashWhateverTheNameLength)
{
    CSourceOptions options = Options(Toolchain::Avr);
    // Long enough to show that no piece of the source is cut to a fixed length; the name recurs in
    // the macros, the tables and the lookup.
    options.strName = std::string(200, 'f');
    const std::string src = Source(options);
    EXPECT_NE(src.find("#include <avr/pgmspace.h>\n"), std::string::npos);
    EXPECT_NE(src.find("[" + std::string(200, 'F') + "_COUNT] PROGMEM = {"), std::string::npos);
    // PROGMEM data lies in flash, which a plain array read on AVR does not reach, so the code has
    // to be fetched with pgm_read_word.
    EXPECT_NE(src.find("= pgm_read_word(&" + options.strName + "_codes[mid]);"), std::string::npos);
}

struct RefusedCase {
    const char* name;
    std::string strName;
    std::vector<CSourceGlyph> glyphs;
    // Left at 0, every glyph of the case counts as double-byte.
    std::size_t nAscii = 0;
};

std::vector<RefusedCase> Refusals()
{
    std::vector<CSourceGlyph> shortGlyph = Glyphs();
    // The glyph is left with 31 bytes where the options call for 32.
    shortGlyph[1].bytes.pop_back();
    std::vector<CSourceGlyph> unordered = Glyphs();
    // The codes now run 0xD3C0, 0xB0A1, 0x815C.
    std::swap(unordered[0], unordered[2]);
    std::vector<CSourceGlyph> twice = Glyphs();
    // Equal neighbours are refused as well, so the codes must rise strictly.
    twice[1].nCode = twice[0].nCode;
    std::vector<CSourceGlyph> fullWidthAscii = WithAscii(Glyphs(), "A");
    // 32 bytes suit a full-width glyph, but the glyph is counted as ASCII, where 16 are expected.
    fullWidthAscii.back().bytes.resize(32);
    // The first names are not C identifiers. In AsciiCountTakesADoubleByteGlyph a count of 2 over
    // three double-byte glyphs and one A reaches back to 0xD3C0. In AsciiOutOfOrder the step down
    // from 0xD3C0 to the ASCII codes is allowed; what is refused is 0x42 before 0x41 within the
    // ASCII part.
    return {
        {"LeadingDigit", "16x16", Glyphs()},
        {"Hyphen", "zell-16", Glyphs()},
        {"Empty", "", Glyphs()},
        {"NonAscii", "字体", Glyphs()},
        {"NoGlyphs", "font", {}},
        {"ShortGlyph", "font", shortGlyph},
        {"CodesOutOfOrder", "font", unordered},
        {"CodeTwice", "font", twice},
        {"MoreAsciiThanGlyphs", "font", WithAscii({}, "AB"), 3},
        {"AsciiCountTakesADoubleByteGlyph", "font", WithAscii(Glyphs(), "A"), 2},
        {"AsciiOutOfOrder", "font", WithAscii(Glyphs(), "BA"), 2},
        {"FullWidthAsciiGlyph", "font", fullWidthAscii, 1},
    };
}

class RefusedCases : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCases, WriteNothing)
{
    CSourceOptions options = AsciiOptions(GetParam().nAscii);
    options.strName = GetParam().strName;
    const CSourceResult result = WriteCSource(options, GetParam().glyphs);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.strSource.empty());
}

INSTANTIATE_TEST_SUITE_P(CSourceWriter, RefusedCases, testing::ValuesIn(Refusals()), CaseName());

TEST(CSourceWriter, ToolchainNames)
{
    Toolchain toolchain = Toolchain::Generic;
    EXPECT_TRUE(ToolchainFromName("c51", toolchain));
    EXPECT_EQ(toolchain, Toolchain::C51);
    // The toolchain is called c51; the name of its vendor is not taken as another spelling.
    EXPECT_FALSE(ToolchainFromName("keil", toolchain));
}

// Runs a shell command in the folder; its output, compiler warnings
// included, must be empty.
void ExpectClean(const TestDir& dir, const std::string& cmd)
{
    const std::string full = "cd '" + dir.String() + "' && " + cmd + " > out.txt 2>&1";
    EXPECT_EQ(std::system(full.c_str()), 0) << cmd << "\n" << Slurp(dir / "out.txt");
    // Checked besides the exit status, because a compiler that only warns still exits with 0.
    EXPECT_EQ(Slurp(dir / "out.txt"), "") << cmd;
}

void WriteFile(const TestDir& dir, const std::string& strName, const std::string& text)
{
    // Binary mode keeps GBK bytes and line ends as they are. The stream is a temporary, so the
    // file is closed when the statement ends and a compiler run next sees all of it.
    std::ofstream(dir / strName, std::ios::binary) << text;
}

struct CompileCase {
    const char* name;
    Toolchain toolchain;
    // The program HasTool looks for; the case is skipped without it.
    const char* pszTool;
    const char* pszCommand;
};

// Plain C has no storage keyword named code, so the last row defines it as nothing. The commands
// name font.c without a folder, as ExpectClean changes into the test's folder first.
const CompileCase kCompilers[] = {
    {"GenericGcc", Toolchain::Generic, "gcc", "gcc -std=c99 -Wall -Wextra -pedantic -c font.c"},
    {"GenericGxx", Toolchain::Generic, "g++", "g++ -x c++ -Wall -Wextra -pedantic -c font.c"},
    {"GenericArm", Toolchain::Generic, "arm-none-eabi-gcc",
     "arm-none-eabi-gcc -mthumb -mcpu=cortex-m3 -std=c99 -Wall -Wextra -pedantic -c font.c"},
    {"AvrGcc", Toolchain::Avr, "avr-gcc", "avr-gcc -mmcu=atmega328p -Os -std=c99 -Wall -Wextra -pedantic -c font.c"},
    {"Sdcc", Toolchain::Sdcc, "sdcc", "sdcc -mmcs51 -c font.c"},
    // SDCC 4 spells Keil's storage keyword with underscores.
    {"C51OnSdcc", Toolchain::C51, "sdcc", "sdcc -mmcs51 -Dcode=__code -c font.c"},
    {"C51AsPlainC", Toolchain::C51, "gcc", "gcc -std=c99 -Wall -Wextra -pedantic -Dcode= -c font.c"},
};

class CompileCases : public testing::TestWithParam<CompileCase> {};

TEST_P(CompileCases, CompileWithoutWarnings)
{
    const CompileCase& c = GetParam();
    if (!HasTool(c.pszTool))
        GTEST_SKIP() << c.pszTool << " is not installed (scripts/install-deps installs it)";
    const TestDir dir("zell-csource");
    WriteFile(dir, "font.c", Source(Options(c.toolchain)));
    ExpectClean(dir, c.pszCommand);
    // With ASCII glyphs after the others, and with ASCII alone.
    WriteFile(dir, "font.c", Source(AsciiOptions(6, c.toolchain), WithAscii(Glyphs(), kAscii)));
    ExpectClean(dir, c.pszCommand);
    // ASCII alone leaves no double-byte glyphs. ISO C has no arrays of length zero, so an empty
    // table would draw a warning under -pedantic.
    WriteFile(dir, "font.c", Source(AsciiOptions(6, c.toolchain), WithAscii({}, kAscii)));
    ExpectClean(dir, c.pszCommand);
}

INSTANTIATE_TEST_SUITE_P(CSourceWriter, CompileCases, testing::ValuesIn(kCompilers), CaseName());

// A firmware-like caller: looks every glyph up by code and compares its
// bytes, and finds nothing for codes before, between and after them.
std::string HostProgram(const std::vector<CSourceGlyph>& glyphs)
{
    // With INCLUDE_FONT the program takes in font.c itself; without it, it declares the lookup and
    // has to be linked with font.c. The function name is fixed, so the options must keep the name
    // zell_16x16.
    std::string out = "#include <stdint.h>\n#include <string.h>\n#ifdef INCLUDE_FONT\n#include \"font.c\"\n#else\n"
                      "const uint8_t *zell_16x16_find(uint16_t gbk);\n#endif\nint main(void)\n{\n";
    for (const CSourceGlyph& glyph : glyphs) {
        out += "    {\n        static const uint8_t expected[] = {";
        for (std::uint8_t b : glyph.bytes)
            out += std::to_string(b) + ",";
        out += "};\n        const uint8_t *p = zell_16x16_find(" + std::to_string(glyph.nCode) + ");\n";
        // Exit code 1 means a glyph was missing or had other bytes, 2 that an absent code was
        // found. The length compared is that of the expected array, 32 bytes for a double-byte
        // glyph and 16 for an ASCII one.
        out += "        if (!p || memcmp(p, expected, sizeof expected) != 0)\n            return 1;\n    }\n";
    }
    // 0x8140 lies before 0x815C, 0xB0A2 just after 0xB0A1 and 0xFEFE past the last code. Among the
    // ASCII codes 0x21 follows the space, 0x42 follows A and 0x7F follows the tilde, so near
    // misses on both sides are covered.
    for (unsigned absent : {0x8140u, 0xB0A2u, 0xFEFEu, 0x21u, 0x42u, 0x7Fu})
        out += "    if (zell_16x16_find(" + std::to_string(absent) + "))\n        return 2;\n";
    return out + "    return 0;\n}\n";
}

TEST(CSourceWriter, HostProgramFindsEachGlyph)
{
    if (!HasTool("gcc") || !HasTool("g++"))
        GTEST_SKIP() << "no host C compiler";
    const TestDir dir("zell-csource");
    // Double-byte glyphs alone, both kinds, and ASCII alone, so that the lookup is run with either
    // part absent.
    const struct {
        CSourceOptions options;
        std::vector<CSourceGlyph> glyphs;
    } cases[] = {
        {Options(), Glyphs()},
        {AsciiOptions(6), WithAscii(Glyphs(), kAscii)},
        {AsciiOptions(6), WithAscii({}, kAscii)},
    };
    for (const auto& c : cases) {
        WriteFile(dir, "font.c", Source(c.options, c.glyphs));
        WriteFile(dir, "host.c", HostProgram(c.glyphs));
        // Linked as two C files first, then compiled as a single C++ unit, the two ways a program
        // can take in the font.
        ExpectClean(dir, "gcc -std=c99 -Wall -Wextra -pedantic host.c font.c -o linked && ./linked");
        ExpectClean(dir, "g++ -x c++ -Wall -Wextra -pedantic -DINCLUDE_FONT host.c -o included && ./included");
    }
}

}  // namespace
