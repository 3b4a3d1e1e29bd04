// The sizes zell-cli notes for the library fonts are what the target
// stores: each font compiled with the cross compiler holds, by its
// symbols' sizes, the bytes the note says; --budget of that many takes the
// font, and one byte less refuses it and leaves the file as it was.
#include "platform/Cp936.h"
#include "tests/support/Hanzi.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The first nCount of Hanzi(nAmong) in code point order, the order of the
// fonts' glyphs, as UTF-8.
std::string HanziByCodePoint(int nAmong, std::size_t nCount)
{
    std::u32string codePoints = Cp936ToCodePoints(Hanzi(nAmong));
    // The whole set is sorted before it is cut, so a smaller nCount with the same nAmong gives a
    // prefix of the longer text.
    std::sort(codePoints.begin(), codePoints.end());
    std::string text;
    for (std::size_t i = 0; i < nCount && i < codePoints.size(); ++i)
        text += CodePointToUtf8(codePoints[i]);
    return text;
}

// The K of "the first K characters fit".
std::size_t FitCount(const std::string& err)
{
    const std::size_t at = err.find("the first ");
    // The 10 is the length of "the first ", and std::stoul stops at the first character that is no
    // digit. A message without the phrase gives 0, which the caller's ASSERT_GT turns into a
    // failure.
    return at == std::string::npos ? 0 : std::stoul(err.substr(at + 10));
}

// The "N bytes in all" of the last note.
std::size_t NotedTotal(const std::string& err)
{
    const std::size_t end = err.rfind(" bytes in all");
    if (end == std::string::npos)
        return 0;
    // The search runs backwards from the end of the number to the space before it. If the number
    // opens the text, npos + 1 wraps to 0 and the number is still read from its start.
    const std::size_t begin = err.rfind(' ', end - 1) + 1;
    return std::stoul(err.substr(begin, end - begin));
}

// The sizes of the object's data symbols, as `nm -S` lists them.
std::size_t DataBytes(const std::string& nm)
{
    std::istringstream lines(nm);
    std::string line;
    std::size_t nTotal = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, size, type;
        // A line counts only with an address, a size and a one-letter type: "00000000 00000010 R
        // font" adds 0x10 = 16 bytes. An undefined symbol has neither address nor size, so its
        // line runs out of fields and is skipped. The letters stand for read-only data,
        // initialised data and bss; code is left out.
        if (fields >> address >> size >> type && type.size() == 1 &&
            std::string("rRdDbB").find(type) != std::string::npos)
            nTotal += std::stoul(size, nullptr, 16);
    }
    return nTotal;
}

// The platform text comes first because font.h may need its PROGMEM and pgm_read macros. The two
// functions use the font and its code lookup: in C++ a const object has internal linkage by
// default, and an unused one may be dropped from the object file, which would make the measured
// size too small.
std::string GfxUnit(const char* pszPlatform)
{
    return std::string(pszPlatform) + "#include \"gfxfont.h\"\n#include \"font.h\"\n"
                                      "const GFXfont *zell_font() { return &font; }\n"
                                      "uint8_t zell_code(uint32_t c) { return font_code(c); }\n";
}

struct TargetCase {
    const char* pszOptions;  // after the input; the output is OUT
    const char* pszOut;
    const char* pszCompiler;  // compiles unit to unit.o; empty: the file is the data
    const char* pszNeeds;     // "lvgl" or "gfx": the library headers it includes
    int nHanzi;               // beside the ASCII; GFX's 8-bit codes hold some 150
};

#ifdef ZELL_LVGL_DIR
#define ZELL_LVGL_FLAGS "-I'" ZELL_LVGL_DIR "' -I'" ZELL_LVGL_CONF "' "
#else
// The empty string keeps the literal concatenation in StoredBytes valid when the headers are not
// configured; HasHeaders skips those cases.
#define ZELL_LVGL_FLAGS ""
#endif
#ifdef ZELL_GFX_DIR
#define ZELL_GFX_FLAGS "-I'" ZELL_GFX_DIR "' "
#else
#define ZELL_GFX_FLAGS ""
#endif

// Each of these commands ends in a space because the flags and the unit's name are appended
// directly. They compile without linking, so no startup code or C library adds to the size.
constexpr const char* kArm = "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -ffreestanding -Os -c -I. ";
constexpr const char* kArmXx = "arm-none-eabi-g++ -mcpu=cortex-m4 -mthumb -ffreestanding -Os -c -I. ";
constexpr const char* kAvr = "avr-gcc -mmcu=atmega2560 -Os -c ";
constexpr const char* kAvrXx = "avr-g++ -mmcu=atmega2560 -Os -c -I. ";

// Where the output is unit.c the font file is itself the unit compiled; font.h is instead included
// by the unit from GfxUnit.
const TargetCase kCases[] = {
    {"--format u8g2 --name font", "unit.c", kArm, "", 300},
    {"--format u8g2 --name font --toolchain avr", "unit.c", kAvr, "", 300},
    {"--format gfx --name font", "font.h", kArmXx, "gfx", 100},
    {"--format gfx --name font --toolchain avr", "font.h", kAvrXx, "gfx", 100},
    {"--format lvgl --name font --bpp 4", "unit.c", kArm, "lvgl", 300},
    {"--format lvgl --name font --bpp 2 --compress", "unit.c", kArm, "lvgl", 300},
    {"--format lvgl-bin --bpp 4", "font.bin", "", "", 300},
};

// With both library directories defined neither check is compiled and needs goes unused, hence the
// attribute.
bool HasHeaders([[maybe_unused]] const std::string& needs)
{
#ifndef ZELL_LVGL_DIR
    if (needs == "lvgl")
        return false;
#endif
#ifndef ZELL_GFX_DIR
    if (needs == "gfx")
        return false;
#endif
    return true;
}

// The object's data bytes, or the file's for a binary format.
std::size_t StoredBytes(const TestDir& dir, const TargetCase& c)
{
    if (*c.pszCompiler == '\0')
        return Slurp(dir / c.pszOut).size();
    const std::string compiler(c.pszCompiler);
    const bool bAvr = compiler.starts_with("avr");
    if (std::string(c.pszNeeds) == "gfx")
        WriteFile(dir / "unit.cpp", GfxUnit(bAvr ? "#include <avr/pgmspace.h>\n"
                                                 : "#include <stdint.h>\n#define PROGMEM\n"
                                                   "#define pgm_read_dword(a) (*(const uint32_t *)(a))\n"
                                                   "#define pgm_read_word(a) (*(const uint16_t *)(a))\n"
                                                   "#define pgm_read_byte(a) (*(const uint8_t *)(a))\n"));
    // LVGL includes <inttypes.h>, which a compiler without its C library lacks.
    std::filesystem::create_directory(dir / "libc");
    WriteFile(dir / "libc/inttypes.h", "#include <stdint.h>\n");
    const std::string unit = std::string(c.pszNeeds) == "gfx" ? "unit.cpp" : "unit.c";
    // LV_CONF_INCLUDE_SIMPLE makes LVGL include lv_conf.h by its plain name, found through the
    // include path. Only the LVGL cases get -Ilibc, so the small inttypes.h does not hide a
    // toolchain's own header in the others.
    const std::string flags = std::string(c.pszNeeds) == "lvgl"  ? ZELL_LVGL_FLAGS "-Ilibc -DLV_CONF_INCLUDE_SIMPLE "
                              : std::string(c.pszNeeds) == "gfx" ? ZELL_GFX_FLAGS
                                                                 : "";
    int nStatus = 0;
    const std::string out = RunIn(dir, compiler + flags + unit + " -o unit.o", nStatus);
    EXPECT_EQ(nStatus, 0) << c.pszOptions << '\n' << out;
    return DataBytes(RunIn(dir, std::string(bAvr ? "avr-nm" : "arm-none-eabi-nm") + " -S unit.o", nStatus));
}

}  // namespace

TEST(TargetSizes, NoteAndBudgetCountWhatTheCompilerStores)
{
    if (!HasTool("arm-none-eabi-gcc") || !HasTool("avr-gcc"))
        GTEST_SKIP() << "arm-none-eabi-gcc or avr-gcc is not installed (scripts/install-deps installs them)";
    for (const TargetCase& c : kCases) {
        if (!HasHeaders(c.pszNeeds)) {
            // GTEST_SKIP would end the whole test, so a case without its headers is passed over by
            // hand and the rest still run.
            std::cout << "skipped " << c.pszOptions << ": no " << c.pszNeeds << " headers (ZELL_CONSUMERS_DIR)\n";
            continue;
        }
        const TestDir dir("zell-sizes");
        // Hanzi gives CP936 bytes, which is why the run says --encoding gbk; the ASCII characters
        // have the same bytes there and can simply be appended.
        WriteFile(dir / "chars.txt", Hanzi(c.nHanzi) + " Hello, 12:30 (ok)");
        const std::string cli = "'" ZELL_BINARY_DIR "/zell-cli' chars.txt --encoding gbk --size 16 " +
                                std::string(c.pszOptions) + " -o " + c.pszOut;
        int nStatus = 0;
        const std::string err = RunIn(dir, cli, nStatus);
        ASSERT_EQ(nStatus, 0) << err;
        const std::size_t nNoted = NotedTotal(err);
        // Kept for the comparison after the refused run. The run with the accepted budget writes
        // the same path in between, so it has to produce the same bytes too.
        const std::string written = Slurp(dir / c.pszOut);
        const std::size_t nStored = StoredBytes(dir, c);
        ASSERT_GT(nStored, 0u) << c.pszOptions;
        // The note may differ from the compiler's count by 3 percent, but by at least 64 bytes:
        // 10000 stored bytes allow 300, while 2000 would allow 60 and get 64.
        const std::size_t nSlack = std::max<std::size_t>(64, nStored * 3 / 100);
        EXPECT_LE(nNoted, nStored + nSlack) << c.pszOptions << ": " << err;
        // The slack is added to the left side, not taken from the right, because the sizes are
        // unsigned and a small nStored less the slack would wrap round.
        EXPECT_GE(nNoted + nSlack, nStored) << c.pszOptions << ": " << err;

        // The comma operator finishes the run before nStatus is read, and the extra parentheses
        // keep the macro from taking the comma as one between its arguments. This budget is the
        // compiler's count; the refused one below is the note's, less one.
        EXPECT_EQ((RunIn(dir, cli + " --budget " + std::to_string(nStored), nStatus), nStatus), 0)
            << c.pszOptions << " --budget " << nStored;
        const std::string refused = RunIn(dir, cli + " --budget " + std::to_string(nNoted - 1), nStatus);
        EXPECT_NE(nStatus, 0) << c.pszOptions << " --budget " << nNoted - 1;
        EXPECT_NE(refused.find("--budget"), std::string::npos) << refused;
        EXPECT_EQ(Slurp(dir / c.pszOut), written) << "a refused run leaves the file as it was";
        // Cutting at the last " -o " works because the output option ends cli. The message goes to
        // /dev/null inside the parentheses, since the text RunIn returns also holds the notes, and
        // only standard output should be compared.
        const std::string streamed = cli.substr(0, cli.rfind(" -o ")) + " --budget " + std::to_string(nNoted - 1);
        EXPECT_EQ(RunIn(dir, "(" + streamed + " 2>/dev/null)", nStatus), "") << "nor anything on standard output";
    }
}

TEST(TargetSizes, FontsTheToolchainCannotHoldAreRefusedNamingWhatFits)
{
    const struct {
        const char* pszOptions;
        int nHanzi;
        const char* pszLimit;  // named in the refusal
        std::size_t nLimit;    // what the noted bytes of the fitting font stay within
        bool bGlyphBytes;      // the limit holds the glyph bytes alone (one array of several)
    } cases[] = {
        {"--format u8g2 --size 16 --toolchain avr", 2000, "32767", 32767, false},
        {"--format u8g2 --size 16 --toolchain sdcc", 4000, "64 KiB", 65536, false},
        {"--format gfx --size 48 --toolchain avr", 150, "32767", 32767, true},
    };
    for (const auto& c : cases) {
        const TestDir dir("zell-limits");
        const std::string cli = "'" ZELL_BINARY_DIR "/zell-cli' chars.txt --encoding utf-8 -o font.c ";
        WriteFile(dir / "chars.txt", HanziByCodePoint(c.nHanzi, c.nHanzi));
        int nStatus = 0;
        std::string err = RunIn(dir, cli + c.pszOptions, nStatus);
        EXPECT_NE(nStatus, 0) << c.pszOptions;
        EXPECT_NE(err.find(c.pszLimit), std::string::npos) << err;
        // This has to be checked before the later runs, which succeed and write font.c.
        EXPECT_FALSE(std::filesystem::exists(dir / "font.c")) << "nothing is written";
        const std::size_t nFit = FitCount(err);
        ASSERT_GT(nFit, 0u) << err;
        ASSERT_LT(nFit, static_cast<std::size_t>(c.nHanzi)) << err;

        std::string options = c.pszOptions;
        // Cutting here drops the toolchain only because it is the last option in each case:
        // "--format u8g2 --size 16" remains. The same characters must then fit.
        err = RunIn(dir, cli + options.substr(0, options.find(" --toolchain")), nStatus);
        EXPECT_EQ(nStatus, 0) << "the limit is the toolchain's: " << err;
        // The pool stays c.nHanzi and only the count shrinks, so these are the very characters the
        // message counted. Hanzi(nFit) sorted could be a different set with glyphs of other sizes.
        WriteFile(dir / "chars.txt", HanziByCodePoint(c.nHanzi, nFit));
        err = RunIn(dir, cli + c.pszOptions, nStatus);
        ASSERT_EQ(nStatus, 0) << c.pszOptions << ", the " << nFit << " characters named: " << err;
        // The 8 is the length of "glyphs, ", and the number right after its last occurrence is the
        // size of the glyph bytes.
        const std::size_t nGlyphBytes = std::stoul(err.substr(err.rfind("glyphs, ") + 8));
        EXPECT_LE(c.bGlyphBytes ? nGlyphBytes : NotedTotal(err), c.nLimit) << err;
    }
    // Toolchains that cannot build the library's font at all.
    const struct {
        const char* pszOptions;
        const char* pszWhy;
    } refused[] = {
        {"--format gfx --toolchain sdcc", "C++"},
        {"--format gfx --toolchain c51", "C++"},
        {"--format u8g2 --toolchain c51", "--toolchain sdcc"},
    };
    // Two characters are far from any size limit, so a refusal here comes from the pairing of
    // format and toolchain, and its message must give the reason or the toolchain to use instead.
    for (const auto& r : refused) {
        const TestDir dir("zell-limits");
        int nStatus = 0;
        const std::string err = RunIn(
            dir, "'" ZELL_BINARY_DIR "/zell-cli' --text 永和 -o font.c " + std::string(r.pszOptions), nStatus);
        EXPECT_NE(nStatus, 0) << r.pszOptions;
        EXPECT_NE(err.find(r.pszWhy), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "font.c")) << r.pszOptions;
    }
}
