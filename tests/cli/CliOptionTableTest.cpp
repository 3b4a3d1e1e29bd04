/*
 * Checks the option table from three sides: the table itself, the parser that reads it, and the
 * man page text made from it. Two tests walk CliOptionTable() and OutputFormats() and compare what
 * they find with FindCliOption and ParseCliOptions, so a new option or format is covered as soon
 * as it is declared. The font test follows the whole path inside this process, from arguments
 * through CliRunner to a file in a temporary folder, and the man page test feeds ManPage a small
 * template and bodies of its own.
 */
#include "cli/CliOptionTable.h"
#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "cli/ManPage.h"
#include "document/ZellDoc.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a run of zell-cli with args writes.
std::string RunOutput(std::vector<std::string> args)
{
    const TestDir dir{"zell-options"};
    // The result goes to a file, so the string returned holds the font source alone. What the
    // runner puts on its streams is left out, apart from the error stream, which is shown when the
    // status is not 0.
    args.insert(args.end(), {"-o", (dir / "out").string()});
    CliOptions options;
    std::string error;
    EXPECT_TRUE(ParseCliOptions(args, options, error)) << error;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CliRunner(in, out, err).Run(options), 0) << err.str();
    return Slurp(dir / "out");
}

}  // namespace

// A flag or a config key shared by two options would leave one of them
// unreachable.
TEST(CliOptionTableTest, FlagsAndKeysNameOneOptionEach)
{
    std::set<std::string> flags;
    std::set<std::string> keys;
    for (const CliOption& option : CliOptionTable()) {
        // Inserting into a set gives second == false for a value already there, so the second
        // option to use a key is the one named in the failure.
        EXPECT_TRUE(keys.insert(option.Key()).second) << option.Key();
        for (const std::string& flag : option.flags) {
            EXPECT_TRUE(flags.insert(flag).second) << flag;
            // The pointers are compared, not the contents: the lookup has to return the table's
            // own entry, and two calls of CliOptionTable() have to give the same objects.
            EXPECT_EQ(FindCliOption(flag), &option) << flag;
        }
        // Comparing the two conditions checks both directions at once: an option without values
        // has no value name, and an option that takes one has a name to show.
        EXPECT_EQ(option.values == OptionValues::None, option.valueName.empty()) << option.Key();
    }
    EXPECT_EQ(FindCliOption("--lv-include")->Key(), "lv-include");
    EXPECT_EQ(FindCliOption("-o")->Key(), "output");
    EXPECT_TRUE(FindCliOption("--fallback")->bRepeats);
    EXPECT_FALSE(FindCliOption("--size")->bRepeats);
}

// Each option a format declares of its own is offered by the command line,
// kept under its name with the formats that declare it and refused, naming
// them, with any other.
TEST(CliOptionTableTest, FormatsOwnOptionsComeFromTheirDescriptions)
{
    for (const FormatDescription* pDeclaring : OutputFormats()) {
        for (const FormatOwnOption& own : pDeclaring->ownOptions) {
            const std::string flag = "--" + std::string(own.name);
            const CliOption* pOption = FindCliOption(flag);
            ASSERT_NE(pOption, nullptr) << flag;
            EXPECT_EQ(pOption->section, HelpSection::Format);
            // A value the option accepts is needed here, or the parse would fail for another
            // reason than the format. An option under a name not listed gets base_font, so one
            // that refuses a C identifier needs a branch of its own.
            const std::string value = own.name == "lv-include" ? "my/lvgl.h"
                                      : own.name == "lv-cf"    ? "rgb565a8"
                                                               : "base_font";
            // Each option is tried with every format, the declaring one included, so an option
            // accepted too widely fails just as one refused too widely does.
            for (const FormatDescription* pFormat : OutputFormats()) {
                CliOptions options;
                std::string error;
                const bool bParsed = ParseCliOptions(
                    {"--text", "永", "--format", std::string(pFormat->name), flag, value}, options, error);
                EXPECT_EQ(bParsed, pFormat->Declares(own.name)) << pFormat->name << " " << flag << ": " << error;
                if (bParsed)
                    EXPECT_EQ(OwnValue(options.exportOptions, own), value);
                else
                    EXPECT_EQ(error, flag + " shapes the file of " + FormatsTaking(*pOption) + " only");
                EXPECT_NE(FormatsTaking(*pOption).find("--format " + std::string(pDeclaring->name)), std::string::npos);
            }
            CliOptions options;
            std::string error;
            // The quote and the backslash must come back in the message exactly as given, without
            // escapes. No --format is named, and the message must still be the one about the
            // value.
            EXPECT_FALSE(ParseCliOptions({"--text", "永", flag, "a\"b\\c"}, options, error));
            EXPECT_TRUE(
                error.starts_with("bad value for " + flag + ": 'a\"b\\c' (takes " + std::string(own.accepted) + ")"))
                << error;
        }
    }
}

TEST(CliOptionTableTest, LvglFontTakesItsIncludeAndFallback)
{
    const std::vector<std::string> base = {"--text", "永", "--format", "lvgl", "--size", "12"};
    const std::string plain = RunOutput(base);
    EXPECT_NE(plain.find("#include \"lvgl.h\"\n"), std::string::npos);
    EXPECT_NE(plain.find(".fallback = NULL,"), std::string::npos);

    // The arguments are a copy of the plain run's, so the two options added are the only cause of
    // the different include line and fallback.
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--lv-include", "ui/lvgl.h", "--lv-fallback", "base_font"});
    const std::string linked = RunOutput(args);
    EXPECT_NE(linked.find("#include \"ui/lvgl.h\"\n"), std::string::npos);
    EXPECT_NE(linked.find(".fallback = &base_font,"), std::string::npos);
}

// The man page's option entries: tags from the table, bodies from the
// bodies file or else the --help text, the formats listed; a body for no
// option or a template without a section's place fails.
TEST(CliOptionTableTest, ManPageSectionsComeFromTheTable)
{
    // Bodies are given for --size and --output only; the entries of --font, --fit and the others
    // therefore have to show the --help text. The comment line that names no option must be passed
    // over.
    const std::string strTemplate = ".TH Z 1 \"Zell @PROJECT_VERSION@\"\n.SH S\n@ZELL_SETTINGS@\n.SH F\n"
                                    "@ZELL_FORMAT_OPTIONS@\n.SH O\n@ZELL_OTHER_OPTIONS@\n.SH END\n";
    const std::string bodies = ".\\\" a comment\n.\\\" --size\nThe size, from the bodies.\n.\\\" --output\nWhere.\n";
    std::string page;
    std::string error;
    ASSERT_TRUE(ManPage(strTemplate, bodies, "9.9", page, error)) << error;
    const char* const kExpected[] = {
        ".TH Z 1 \"Zell 9.9\"\n.SH S\n.TP\n.BI \\-\\-font \" FACE\"\nFace name (default 宋体); an unknown name",
        ".TP\n.BI \\-\\-size \" N\"\nThe size, from the bodies.\n.TP\n",
        ".TP\n.B \\-\\-fit\nPlace the whole set by one offset",
        ".TP\n.BI \\-o \", \" \\-\\-output \" OUTPUT\"\nWhere.\n",
        ".TP\n.BR \\-h \", \" \\-\\-help\nShow this text.\n.SH END\n",
        ".B ssd1306\nSSD1306 OLED",
        ".B lvgl\nA C source defining the LVGL font lv_font_t NAME, glyphs by code point, grey with \\-\\-bpp;",
        "; takes \\-\\-name, \\-\\-bpp, \\-\\-compress, \\-\\-lv\\-include, \\-\\-lv\\-fallback.\n",
        "with NAME_print(gfx, utf8), NAME_width(utf8), NAME_code(cp); takes \\-\\-name, \\-\\-toolchain",
        ".TP\n.BI \\-\\-lv\\-include \" PATH\"\nThe header an LVGL font includes (default lvgl.h).\n",
    };
    for (const char* expected : kExpected)
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    EXPECT_EQ(page.find("@ZELL_"), std::string::npos);

    // The same page and error are used again for the failing calls, so the whole message is
    // compared: each call has to replace what the last one left.
    EXPECT_FALSE(ManPage(strTemplate, ".\\\" --sise\nA typo.\n", "9.9", page, error));
    EXPECT_EQ(error, "a body for --sise, which is no option");
    EXPECT_FALSE(ManPage(".SH S\n@ZELL_SETTINGS@\n", "", "9.9", page, error));
    EXPECT_EQ(error, "the template has no @PROJECT_VERSION@");
}
