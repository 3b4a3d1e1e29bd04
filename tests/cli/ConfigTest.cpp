#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// A project folder with strings to draw, a font file and a config file,
// and zell-cli run on it from the folder above.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "proj/src/ui");
        fs::create_directories(dir / "proj/out");
        fs::create_directories(dir / "cmd/out");
        WriteFile(dir / "proj/src/main.c", "const char *title = \"设置\";\n");
        WriteFile(dir / "proj/src/ui/menu.c", "const char *items[] = {\"亮度\", \"Wi-Fi\"};\n");
        fs::copy_file(std::string(ZELL_FIXTURES) + "/fonts/zelltest-outline.ttf", dir / "proj/latin.ttf");
    }

    RunResult Run(const std::string& args, const std::string& strFolder = ".") const
    {
        const std::string cmd = "cd '" + (dir / strFolder).string() + "' && '" ZELL_BINARY_DIR "/zell-cli' " + args +
                                " >'" + (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
    }

    void WriteConfig(const std::string& text) const { WriteFile(dir / "proj/fonts.toml", text); }

    TestDir dir{"zell-config"};
};

// An output's keys and the command line they stand for, run in the
// config's folder with the strings of src.
struct OutputCase {
    const char* keys;
    const char* args;
};

const OutputCase kOutputCases[] = {
    {"", ""},
    {"format = \"lvgl\"\nbpp = 4\nname = \"ui_font_16\"\nlv-include = \"ui/lvgl.h\"",
     "--format lvgl --bpp 4 --name ui_font_16 --lv-include ui/lvgl.h"},
    {"format = \"c\"\nsize = 12\nrange = [\"0x41-0x43\", \"U+4E00\"]\nascii = true",
     "--format c --size 12 --range 0x41-0x43 --range U+4E00 --ascii"},
    {"cell = \"16x16\"\nscan = 2\ninvert = true\nfit = false", "--cell 16x16 --scan 2 --invert"},
    {"format = \"u8g2\"\nfont-file = \"latin.ttf\"\ntext = \"Zell\"",
     "--format u8g2 --font-file latin.ttf --text Zell"},
    {"format = \"gfx\"\nfallback = [\"./latin.ttf\"]\nsize = \"14\"", "--format gfx --fallback ./latin.ttf --size 14"},
    {"format = \"lvgl\"\ntext = \"永\"\nrange-face = [\"0x6C38=./latin.ttf\"]",
     "--format lvgl --text 永 --range-face 0x6C38=./latin.ttf"},
};

// Each output a config writes is the file its command line writes, byte
// for byte, and so is what --print shows it as, and the config
// --dump-config gives for that command line.
TEST_F(ConfigTest, EachOutputIsTheFileOfItsCommandLine)
{
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.keys);
        WriteConfig(std::string("[defaults]\nstrings-of = [\"src\"]\n\n[[output]]\n") + c.keys +
                    "\noutput = \"out/font.c\"\n\n[[output]]\nsize = 24\noutput = \"out/big.bin\"\n");
        ASSERT_EQ(Run("--config proj/fonts.toml").nStatus, 0) << Slurp(dir / "stderr");
        const std::string font = Slurp(dir / "proj/out/font.c");
        ASSERT_FALSE(font.empty());

        ASSERT_EQ(Run(std::string(c.args) + " --strings-of src -o ../cmd/out/font.c", "proj").nStatus, 0)
            << Slurp(dir / "stderr");
        EXPECT_EQ(Slurp(dir / "cmd/out/font.c"), font);
        ASSERT_EQ(Run("--size 24 --strings-of src -o ../cmd/out/big.bin", "proj").nStatus, 0);
        EXPECT_EQ(Slurp(dir / "cmd/out/big.bin"), Slurp(dir / "proj/out/big.bin"));

        const RunResult printed = Run("--config proj/fonts.toml --print");
        ASSERT_EQ(printed.nStatus, 0);
        const std::string first = printed.strOut.substr(0, printed.strOut.find('\n'));
        ASSERT_TRUE(first.starts_with("zell-cli ")) << first;
        fs::remove(dir / "proj/out/font.c");
        ASSERT_EQ(Run(first.substr(9)).nStatus, 0) << first << Slurp(dir / "stderr");
        EXPECT_EQ(Slurp(dir / "proj/out/font.c"), font) << first;

        const RunResult dumped = Run(std::string(c.args) + " --strings-of src -o out/font.c --dump-config", "proj");
        ASSERT_EQ(dumped.nStatus, 0);
        WriteFile(dir / "proj/dumped.toml", dumped.strOut);
        fs::remove(dir / "proj/out/font.c");
        ASSERT_EQ(Run("--config proj/dumped.toml").nStatus, 0) << dumped.strOut << Slurp(dir / "stderr");
        EXPECT_EQ(Slurp(dir / "proj/out/font.c"), font) << dumped.strOut;
    }
}

// A config that cannot be used is named by file, line and key; nothing is
// written, and an output already there keeps its bytes.
TEST_F(ConfigTest, ABadConfigNamesItsLineAndChangesNothing)
{
    const struct {
        const char* text;
        int nStatus;
        const char* message;
    } kCases[] = {
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\nsise = 16\n", 2,
         "zell-cli: proj/fonts.toml:4: unknown key 'sise'\n"},
        {"[defaults]\nsize = \"big\"\n[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\n", 2,
         "zell-cli: proj/fonts.toml:2: size: bad value 'big' (takes 1-400)\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\nstrict = true\n", 2,
         "zell-cli: proj/fonts.toml:4: 'strict' is an option of the run: give --strict on the command line\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = [\"永\"]\n", 2,
         "zell-cli: proj/fonts.toml:3: text: takes one value, not a list\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\ninvert = 1\n", 2,
         "zell-cli: proj/fonts.toml:4: invert: takes true or false\n"},
        {"[[output]]\ntext = \"永\"\n", 2, "zell-cli: proj/fonts.toml:1: this [[output]] table names no output\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\n\n[[output]]\noutput = \"out/../out/a.c\"\ntext = \"A\"\n",
         2, "zell-cli: proj/fonts.toml:5: two [[output]] tables write proj/out/../out/a.c\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\nfont = \"x\"\nfont-file = \"latin.ttf\"\n", 2,
         "zell-cli: proj/fonts.toml:1: give --font or --font-file, not both\n"},
        {"[output]\noutput = \"out/a.c\"\n", 2,
         "zell-cli: proj/fonts.toml:1: unknown key 'output' (a config holds [defaults] and [[output]] tables)\n"},
        {"[[output]]\noutput = \"out/a.c\"\ntext = \n", 2, nullptr},
        // The second output fails once the first is drawn: neither is written.
        {"[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\n\n[[output]]\noutput = \"out/b.c\"\ntext = \"永\"\n"
         "font-file = \"missing.ttf\"\n",
         1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        WriteFile(dir / "proj/out/a.c", "old");
        WriteConfig(c.text);
        const RunResult run = Run("--config proj/fonts.toml");
        EXPECT_EQ(run.nStatus, c.nStatus) << run.strErr;
        if (c.message)
            EXPECT_EQ(run.strErr, c.message);
        else
            EXPECT_TRUE(run.strErr.starts_with("zell-cli: proj/")) << run.strErr;
        EXPECT_EQ(Slurp(dir / "proj/out/a.c"), "old");
        EXPECT_FALSE(fs::exists(dir / "proj/out/b.c"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "proj/out"), fs::directory_iterator()), 1)
            << "a temporary file is left";
    }
}

// An output never replaces a file the run reads: the config itself, or a
// source an earlier output of the same config read.
TEST_F(ConfigTest, AnOutputNeverReplacesAnInputOfTheRun)
{
    WriteFile(dir / "proj/ui.c", "const char* s = \"永\";\n");
    for (const char* text : {"[[output]]\noutput = \"fonts.toml\"\ntext = \"永\"\n",
                             "[[output]]\noutput = \"out/a.c\"\nstrings-of = [\"ui.c\"]\n\n"
                             "[[output]]\noutput = \"ui.c\"\ntext = \"和\"\n"}) {
        SCOPED_TRACE(text);
        WriteConfig(text);
        const RunResult run = Run("--config proj/fonts.toml");
        EXPECT_EQ(run.nStatus, 2) << run.strErr;
        EXPECT_NE(run.strErr.find("is an input of this run"), std::string::npos) << run.strErr;
        EXPECT_EQ(Slurp(dir / "proj/fonts.toml"), text);
        EXPECT_EQ(Slurp(dir / "proj/ui.c"), "const char* s = \"永\";\n");
    }
}

// The command line of a config run gives only the run's options.
TEST_F(ConfigTest, TheCommandLineOfAConfigRunTakesOnlyTheRunsOptions)
{
    WriteConfig("[[output]]\noutput = \"out/a.c\"\ntext = \"永\"\n");
    const struct {
        const char* args;
        const char* message;
    } kCases[] = {
        {"--config proj/fonts.toml --size 12", "zell-cli: --config takes --size from the file, as the key 'size'\n"},
        {"--config proj/fonts.toml a.txt", "zell-cli: --config takes the characters from the file, not from INPUT\n"},
        {"--text 永 --print", "zell-cli: --print shows the outputs of --config\n"},
        {"--text 永 --depfile a.d", "zell-cli: --depfile names the files written: give -o\n"},
    };
    for (const auto& c : kCases) {
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.nStatus, 2) << c.args;
        EXPECT_EQ(run.strErr, c.message) << c.args;
    }
}

// --strict fails a run that left a character out or cut one, and changes
// no output; without it the same run succeeds with notes.
TEST_F(ConfigTest, StrictFailsOnWhatWasLeftOutOrCut)
{
    const struct {
        const char* args;
        bool bFails;
    } kCases[] = {
        {"--text 永", false},
        {"--text 永A --format c", true},                                      // ASCII left out
        {"--text 永 --cell 6x6", true},                                       // ink cut by the cell
        {"--range 0xE000 --format lvgl", true},                               // drawn by no face
        {"--text 永 --format library --layout gb2312 --range 0x4E02", true},  // outside the layout
        {"--text 永 --budget 8", true},                                       // over the budget, strict or not
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        WriteFile(dir / "out.bin", "old");
        const RunResult strict = Run(std::string(c.args) + " --strict -o out.bin");
        EXPECT_EQ(strict.nStatus, c.bFails ? 1 : 0) << strict.strErr;
        EXPECT_EQ(Slurp(dir / "out.bin") == "old", c.bFails);
        const bool bOverBudget = std::string(c.args).find("--budget") != std::string::npos;
        EXPECT_EQ(Run(std::string(c.args) + " -o out.bin").nStatus, bOverBudget ? 1 : 0);
    }
}

// --depfile names the outputs and every file read, as a Make rule, each
// path as the run reached it: the config, the font file, each source file
// and folder.
TEST_F(ConfigTest, DepfileNamesEveryFileRead)
{
    WriteConfig("[defaults]\nfont-file = \"latin.ttf\"\n\n[[output]]\nstrings-of = [\"src\"]\noutput = \"out/a.c\"\n"
                "\n[[output]]\nstrings-of = [\"src/main.c\"]\noutput = \"out/b.c\"\n");
    ASSERT_EQ(Run("--config proj/fonts.toml --depfile proj/fonts.d").nStatus, 0) << Slurp(dir / "stderr");
    EXPECT_EQ(Slurp(dir / "proj/fonts.d"), "proj/out/a.c proj/out/b.c: \\\n  proj/fonts.toml \\\n  proj/latin.ttf \\\n"
                                           "  proj/src \\\n  proj/src/main.c \\\n  proj/src/ui/menu.c\n");

    // A single output, its input a text file, its fallback face found by name.
    WriteFile(dir / "my text.txt", "永");
    ASSERT_EQ(
        Run("'my text.txt' --font-file proj/latin.ttf --fallback 'Zell Outline' -o out.bin --depfile out.d").nStatus,
        0);
    EXPECT_EQ(Slurp(dir / "out.d"),
              "out.bin: \\\n  proj/latin.ttf \\\n  " ZELL_FIXTURES "/fonts/zelltest-outline.ttf \\\n  my\\ text.txt\n");
}

}  // namespace
