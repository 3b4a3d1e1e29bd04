/*
 * Tests zell-cli at two levels. The CliOptionsTest cases call ParseCliOptions and CliRunner inside
 * the test process; the ZellCliTest cases start the built program through the shell in a temporary
 * folder and judge its exit status, its two output streams and the files it leaves. Many
 * expectations come from a second path through the program, such as --decode of a written file
 * against --show of the same characters. Small helpers between the tests pick matrices, box lines
 * and notes out of the printed text, so the wording and layout of that text are fixed here too.
 * The process tests also rely on the fixture faces and on some installed fonts.
 */
#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "document/DisplayTarget.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "tests/support/ReadPng.h"
#include "tests/support/TestFiles.h"
#include "version/ZellVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What one run left behind: the exit status, and both streams read back whole from files. A status
// of -1 means the process waited for did not exit normally, which keeps it apart from every status
// the tests expect.
struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// GoogleTest builds a new fixture object for each test, so each starts with a TestDir of its own
// and no test sees another's files. Runs within one test share the folder and overwrite its stdout
// and stderr files.
class ZellCliTest : public ::testing::Test {
protected:
    void SetUp() override { sample = std::string(ZELL_SOURCE_DIR) + "/examples/sample.txt"; }

    // strEnv: assignments put before the command, as a shell takes them.
    RunResult Run(const std::string& args, const std::string& strEnv = {}) const
    {
        // args goes into the command unquoted, so the shell splits it and a test may pass a
        // redirection such as "- <in.txt"; names with spaces need their own quotes. strEnv stands
        // directly before the program, so it can also be a command that starts it, like "timeout
        // 20" or "env -u NAME". The two output files land in dir and show up in listings of it.
        const std::string cmd = "cd '" + dir.String() + "' && " + strEnv + " '" ZELL_BINARY_DIR "/zell-cli' " + args +
                                " >'" + (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
    }

    // What the document writes to its working file for the same input.
    std::string DocumentBytes(const std::string& input, const GlyphSettings& settings) const
    {
        // The reference for the command line: the same input through CZellDoc without parser or
        // runner. The working file is set inside the test's folder, so the document writes there
        // and the bytes can be read back from it.
        CZellDoc doc;
        doc.SetWorkingFile((dir / "temp.txt").string());
        EXPECT_TRUE(doc.OnFileOpen(input).Ok());
        EXPECT_TRUE(doc.Generate(settings).Ok());
        return Slurp(doc.GetWorkingFile());
    }

    TestDir dir{"zell-cli"};
    std::string sample;
};

// The notes of a run without its last one, the note of what was written.
std::string NotesBeforeSizes(const std::string& strErr)
{
    // The last such note is looked for, and everything before it is returned. Without one, a line
    // saying so is put in front, so a comparison with the expected notes fails with its reason
    // shown instead of passing by chance.
    const std::size_t at = strErr.rfind("zell-cli: note: wrote ");
    return at == std::string::npos ? "no note of what was written\n" + strErr : strErr.substr(0, at);
}

// What zell-cli --help prints.
std::string HelpText()
{
    CliOptions options;
    std::string error;
    EXPECT_TRUE(ParseCliOptions({"--help"}, options, error));
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CliRunner(in, out, err).Run(options), 0);
    return out.str();
}

}  // namespace

TEST(CliOptionsTest, RefusesBadArgumentsWithAMessage)
{
    // The cases cover a missing source, two sources, an option without its value, values outside
    // their range, and options that are valid alone but not together, such as --bpp 2 with u8g2.
    // --text with --charset is refused here; the two can each be joined to --strings-of, which a
    // later test shows.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--bogus", "a.txt"},
        {"a.txt", "--size", "0"},
        {"a.txt", "--size", "16px"},
        {"a.txt", "--weight", "10"},
        {"a.txt", "--cell", "0x16"},
        {"a.txt", "--cell", "16"},
        {"a.txt", "--align", "4"},
        {"a.txt", "--scan", "-1"},
        {"a.txt", "--jobs", "0"},
        {"a.txt", "--jobs", "two"},
        {"a.txt", "b.txt"},
        {"a.txt", "-o"},
        {"--show", "永", "a.txt"},
        {"a.txt", "--text", "永"},
        {"--text", "永", "--charset", "gbk"},
        {"--charset", "big5"},
        {"--text", ""},
        {"a.txt", "--encoding", "latin1"},
        {"--show", "永", "--charset", "gbk"},
        {"--text", "永", "--ascii", "--format", "bin"},
        {"a.txt", "--scan", "6"},
        {"a.txt", "--format", "hex"},
        {"a.txt", "--name", "16x16"},
        {"a.txt", "--toolchain", "keil"},
        {"a.txt", "--layout", "big5"},
        {"a.txt", "--target", "ssd1309"},
        {"a.txt", "--png", "a.png"},
        {"--decode", "a.c", "a.txt"},
        {"--preview", "永", "--monospace", "--png", "a.png"},
        {"--preview", "永", "--format", "u8g2", "--bpp", "2", "--png", "a.png"},
    };
    for (const auto& args : cases) {
        CliOptions options;
        std::string error;
        EXPECT_FALSE(ParseCliOptions(args, options, error)) << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
        // A message is a single line without its line end, which lets the program print it after
        // its own name as one line; EachErrorHasItsMessageAndStatus counts on that.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A bad value's message says what the option takes: its form, its range or
// its words.
TEST(CliOptionsTest, BadValuesSayWhatTheOptionTakes)
{
    // The lists of words are put together from the descriptions, in their order and joined by '|',
    // so two formats a and b give "a|b". A new format or target then needs no change in this test.
    std::string formats;
    for (const FormatDescription* pFormat : OutputFormats())
        formats += (formats.empty() ? "" : "|") + std::string(pFormat->name);
    std::string targets;
    for (const DisplayTarget& target : DisplayTargets())
        targets += (targets.empty() ? "" : "|") + std::string(target.strName);
    const struct {
        std::vector<std::string> args;
        std::string takes;
    } cases[] = {
        {{"--cell", "0x5"}, "WxH, each side 1-400"},
        {{"--display", "128"}, "WxH, each side 1-400"},
        {{"--size", "401"}, "1-400"},
        {{"--jobs", "0"}, "1-1024"},
        {{"--face-index", "-1"}, "0-65535"},
        {{"--bpp", "3"}, "1|2|4|8"},
        {{"--scan", "6"}, "0-5: 0 rows, high bit left; 1 rows, high bit right;"},
        {{"--align", "4"}, "0-3: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right"},
        {{"--toolchain", "keil"}, "generic|avr|sdcc|c51"},
        {{"--layout", "big5"}, "gb2312|gbk"},
        {{"--charset", "big5"}, "gb2312|gb2312-hanzi|gbk"},
        {{"--encoding", "latin1"}, "auto|gbk|utf-8|utf-16"},
        {{"--format", "hex"}, formats},
        {{"--target", "ssd1309"}, targets},
        {{"--name", "16x16"}, "a C identifier"},
        {{"--lv-fallback", "a-b"}, "a C identifier"},
        {{"--budget", "0"}, "with an optional K or M suffix"},
        {{"--text", ""}, "a value that is not empty"},
    };
    // None of the cases names an input, so the bad value has to be reported ahead of the missing
    // source. Each case needs a flag and a value, because args[1] is read for the message: --cell
    // 0x5 must begin "bad value for --cell: '0x5' (takes ".
    for (const auto& c : cases) {
        CliOptions options;
        std::string error;
        EXPECT_FALSE(ParseCliOptions(c.args, options, error)) << c.args[0];
        EXPECT_TRUE(error.starts_with("bad value for " + c.args[0] + ": '" + c.args[1] + "' (takes ")) << error;
        EXPECT_NE(error.find(c.takes), std::string::npos) << error;
    }
}

// Each format's options are accepted with it and refused, naming the
// formats that take them, with any other; --help lists every format.
TEST(CliOptionsTest, EachFormatTakesTheOptionsItsDescriptionNames)
{
    // Each row is an option with a value that is valid by itself, so the format is the only reason
    // left for a refusal.
    const struct {
        std::vector<std::string> args;
        FormatOption option;
    } kOptions[] = {
        {{"--name", "abc"}, FormatOption::Name},     {{"--toolchain", "avr"}, FormatOption::Toolchain},
        {{"--layout", "gbk"}, FormatOption::Layout}, {{"--ascii"}, FormatOption::Ascii},
        {{"--monospace"}, FormatOption::Monospace},
    };
    for (const FormatDescription* pFormat : OutputFormats()) {
        for (const auto& c : kOptions) {
            std::vector<std::string> args = {"a.txt", "--format", std::string(pFormat->name)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            CliOptions options;
            std::string error;
            // Success of the parse is compared with what the description says, so accepting an
            // option the format does not take fails as surely as refusing one it does.
            EXPECT_EQ(ParseCliOptions(args, options, error), pFormat->Takes(c.option))
                << ::testing::PrintToString(args) << ": " << error;
            if (!pFormat->Takes(c.option)) {
                EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
            }
        }
    }

    const std::string help = HelpText();
    for (const FormatDescription* pFormat : OutputFormats()) {
        // Only the first line of a summary is looked up, as the help text may indent the lines
        // after it. A summary without a line break is taken whole, since substr accepts npos as a
        // length.
        const std::string firstLine(pFormat->summary.substr(0, pFormat->summary.find('\n')));
        const std::string entry = "      " + std::string(pFormat->name);
        // The name must be followed by a space or a line end. Without that, the entry of lvgl
        // would count as found when only lvgl-bin is listed.
        EXPECT_TRUE(help.find(entry + " ") != std::string::npos || help.find(entry + "\n") != std::string::npos)
            << pFormat->name;
        EXPECT_NE(help.find(firstLine), std::string::npos) << firstLine;
    }
}

// --size 24 alone gives a cell of 24x24, while --cell 20x18 is kept as given though no size is
// named. The second parse goes into the same object, so its mode has to change from kGenerate to
// kShow.
TEST(CliOptionsTest, CellFollowsTheSizeUnlessGiven)
{
    CliOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseCliOptions({"a.txt", "--size", "24", "--weight", "7", "--underline", "--scan", "3"}, options, error));
    EXPECT_EQ(options.mode, CliOptions::kGenerate);
    EXPECT_EQ(options.settings.cell, (Cell{24, 24}));
    EXPECT_EQ(options.settings.nWeightIndex, 7);
    EXPECT_TRUE(options.settings.bUnderline);
    EXPECT_EQ(options.settings.scanOrder, ScanOrder::ColumnsHighBottom);

    ASSERT_TRUE(ParseCliOptions({"--show", "永", "--cell", "20x18", "--font", "新宋体"}, options, error));
    EXPECT_EQ(options.mode, CliOptions::kShow);
    EXPECT_EQ(options.settings.cell, (Cell{20, 18}));
    // The settings keep the face name in code page 936, not in the UTF-8 of the argument, so the
    // expected name is converted before the comparison.
    EXPECT_EQ(options.settings.strFaceName, Utf8ToCp936("新宋体"));
}

// An explicit --scan wins wherever it stands: "--scan 5 --target xbm" keeps WholeColumnsHighTop,
// though the target comes later and alone would give RowsHighRight. --invert likewise holds beside
// a target.
TEST(CliOptionsTest, TargetPresetsOrderAndPolarityUnlessGiven)
{
    const struct {
        std::vector<std::string> args;
        ScanOrder order;
        bool bInvert;
    } cases[] = {
        {{"a.txt", "--target", "ssd1306"}, ScanOrder::ColumnsHighBottom, false},
        {{"a.txt", "--target", "ssd1306-vertical"}, ScanOrder::WholeColumnsHighBottom, false},
        {{"a.txt", "--target", "xbm"}, ScanOrder::RowsHighRight, false},
        {{"a.txt", "--scan", "5", "--target", "xbm"}, ScanOrder::WholeColumnsHighTop, false},
        {{"a.txt", "--target", "st7920", "--invert"}, ScanOrder::RowsHighLeft, true},
        {{"a.txt", "--scan", "4", "--invert"}, ScanOrder::WholeColumnsHighBottom, true},
    };
    for (const auto& c : cases) {
        CliOptions options;
        std::string error;
        ASSERT_TRUE(ParseCliOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.settings.scanOrder, c.order) << ::testing::PrintToString(c.args);
        EXPECT_EQ(options.settings.bInvert, c.bInvert) << ::testing::PrintToString(c.args);
    }
}

TEST(CliOptionsTest, HelpListsEachTargetWithItsMeaning)
{
    const std::string help = HelpText();
    // The space after the name keeps one target from standing in for another: "ssd1306 " is not
    // found in the entry of ssd1306-vertical.
    for (const DisplayTarget& target : DisplayTargets())
        EXPECT_NE(help.find(std::string(target.strName) + " "), std::string::npos) << target.strName;
    EXPECT_NE(help.find("SSD1306 OLED, page addressing"), std::string::npos);
}

TEST(CliOptionsTest, VersionIsTheProjectVersionAndFailsWhenItCannotBeWritten)
{
    CliOptions options;
    std::string error;
    ASSERT_TRUE(ParseCliOptions({"--version"}, options, error));
    EXPECT_EQ(options.mode, CliOptions::kVersion);
    // --version wins over the rest of the line. "--size x" is a bad value and would fail the parse
    // in any other mode, yet here the parse succeeds and the mode is kVersion.
    ASSERT_TRUE(ParseCliOptions({"a.txt", "--version", "--size", "x"}, options, error));
    EXPECT_EQ(options.mode, CliOptions::kVersion);

    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CliRunner(in, out, err).Run(options), 0);
    EXPECT_EQ(out.str(), "zell-cli " ZELL_VERSION "\n");
    EXPECT_EQ(err.str(), "");

    // With badbit set every write to the stream fails at once, so status 1 shows that the runner
    // looks at the stream's state after writing. err was empty before this run, so comparing it
    // whole also shows that the message is written once.
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(CliRunner(in, broken, err).Run(options), 1);
    EXPECT_EQ(err.str(), "zell-cli: standard output: cannot be written\n");

    // out still holds the version line, and the help is added after it, so the text is searched
    // rather than compared. The two leading spaces pick the option's entry in the help.
    ASSERT_TRUE(ParseCliOptions({"--help"}, options, error));
    EXPECT_EQ(CliRunner(in, out, err).Run(options), 0);
    EXPECT_NE(out.str().find("  --version "), std::string::npos);
}

// The bounds --help gives for --display are the ones the parser keeps.
TEST(CliOptionsTest, HelpStatesTheDisplayBounds)
{
    // The bound is taken from kMaxCellSide and the cases sit on both sides of each limit: the
    // smallest and the largest display pass, a side of 0 and a side one above the maximum fail.
    // The other side is valid in the failing cases, so one bad side is enough.
    const std::string side = std::to_string(kMaxCellSide);
    EXPECT_NE(HelpText().find("--display W and H are each 1 to " + side + "."), std::string::npos);
    const struct {
        std::string display;
        bool bTaken;
    } kCases[] = {{"1x1", true},
                  {side + "x" + side, true},
                  {"0x64", false},
                  {side + "x" + std::to_string(kMaxCellSide + 1), false}};
    for (const auto& c : kCases) {
        CliOptions options;
        std::string error;
        EXPECT_EQ(ParseCliOptions({"--preview", "永", "--display", c.display, "--png", "a.png"}, options, error),
                  c.bTaken)
            << c.display << ": " << error;
    }
}

TEST_F(ZellCliTest, VersionPrintsOneLineAndFailsOnAFullStandardOutput)
{
    const RunResult r = Run("--version");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "zell-cli " ZELL_VERSION "\n");
    EXPECT_EQ(r.strErr, "");

    // /dev/full opens normally and fails each write for lack of space. A buffered write may report
    // that only when it is flushed, so the program has to flush and check before it chooses its
    // status. The command is built by hand because Run sends standard output to a file.
    const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' --version >/dev/full 2>'" + (dir / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(Slurp(dir / "stderr"), "zell-cli: standard output: cannot be written\n");
}

// The font aliases are a resource found beside the executable (the build
// tree links res/ there); a copy of the program elsewhere has none.
TEST_F(ZellCliTest, FindsItsResourcesBesideItselfOnly)
{
    // The variable is removed for both runs; left in the environment, it could point the copied
    // program at resources and hide what is tested.
    const std::string withoutResDir = "env -u ZELL_RES_DIR";
    EXPECT_NE(Run("--list-fonts", withoutResDir).strOut.find("\n宋体\n"), std::string::npos);
    fs::copy_file(ZELL_BINARY_DIR "/zell-cli", dir / "zell-cli");
    const std::string cmd = "cd '" + dir.String() + "' && " + withoutResDir +
                            " ./zell-cli --list-fonts >stdout 2>stderr";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir / "stderr");
    const std::string faces = Slurp(dir / "stdout");
    // The fixture face must still be listed by the copy. That shows the copy runs and finds fonts,
    // so the missing 宋体 is due to the aliases alone.
    EXPECT_NE(faces.find("\nZell Test\n"), std::string::npos) << faces;
    EXPECT_EQ(faces.find("宋体"), std::string::npos) << faces;
}

TEST_F(ZellCliTest, WritesTheBytesTheDocumentWrites)
{
    const fs::path out = dir / "out.h";
    const RunResult r = Run("'" + sample + "' --size 24 --scan 2 --align 3 -o '" + out.string() + "'");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    // The settings are filled by hand and skip the parser, so the cell has to be set along with
    // the size. ColumnsHighTop is --scan 2 and BottomRight is --align 3; the two sides must be
    // changed together.
    GlyphSettings settings;
    settings.nSize = 24;
    settings.cell = {24, 24};
    settings.scanOrder = ScanOrder::ColumnsHighTop;
    settings.align = Align::BottomRight;
    const std::string expected = DocumentBytes(sample, settings);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Slurp(out), expected);

    const RunResult toStdout = Run("'" + sample + "' --size 24 --scan 2 --align 3");
    EXPECT_EQ(toStdout.nStatus, 0);
    EXPECT_EQ(toStdout.strOut, expected);
    // One thread and three must give the same bytes, so the order in which glyphs are finished may
    // not reach the output.
    for (const char* jobs : {"1", "3"}) {
        const RunResult withJobs = Run("'" + sample + "' --size 24 --scan 2 --align 3 --jobs " + jobs);
        EXPECT_EQ(withJobs.nStatus, 0) << withJobs.strErr;
        EXPECT_EQ(withJobs.strOut, expected) << jobs << " jobs";
    }
}

TEST_F(ZellCliTest, ProgressIsOneLineOnStderrAndLeavesTheOutputAlone)
{
    const RunResult plain = Run("'" + sample + "'");
    const RunResult r = Run("'" + sample + "' --progress");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.strOut, plain.strOut);
    EXPECT_EQ(plain.strErr.find("完成"), std::string::npos);
    // All progress has to come before the first line end, which makes it one line that is
    // rewritten in place. The word is then searched again from that point, since notes may follow
    // on lines of their own but progress may not.
    const std::size_t nLineEnd = r.strErr.find('\n');
    ASSERT_NE(nLineEnd, std::string::npos) << "the line is ended";
    EXPECT_NE(r.strErr.find("完成100% "), std::string::npos) << r.strErr;
    EXPECT_EQ(r.strErr.find("完成", nLineEnd), std::string::npos) << "one line: " << r.strErr;
}

TEST_F(ZellCliTest, NeverWritesTempTxtIntoTheCurrentDirectory)
{
    ASSERT_EQ(Run("'" + sample + "' -o out.h").nStatus, 0);
    ASSERT_EQ(Run("'" + sample + "'").nStatus, 0);
    // The folder is checked against the names allowed rather than for temp.txt, so a leftover file
    // under any name fails. The stdout and stderr files are made by Run itself.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "out.h" || entry.path().filename() == "stdout" ||
                    entry.path().filename() == "stderr")
            << entry.path();
}

TEST_F(ZellCliTest, EachErrorHasItsMessageAndStatus)
{
    // Three inputs that exist but cannot be used: an extension the program does not take, a .bmp
    // whose first two letters are lower case where the format has "BM", and a FIFO. Opening a FIFO
    // for reading waits for a writer, so its type has to be looked at first.
    std::ofstream(dir / "notes.md") << "x";
    std::ofstream(dir / "bad.bmp", std::ios::binary) << "bm" << std::string(60, '\0');
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    // Status 1 stands for an input or output that fails, status 2 for a command line that is
    // wrong. Every message must be a single line, and no case may leave an out.h.
    const struct {
        std::string args;
        int nStatus;
        const char* pszMessage;
    } cases[] = {
        {"missing.txt -o out.h", 1, "no such file"},
        {"notes.md -o out.h", 1, "neither a picture"},
        {"bad.bmp -o out.h", 1, "not a picture"},
        {"pipe.txt -o out.h", 1, "pipe.txt: not a regular file"},
        {"'" + sample + "' -o no-such-dir/out.h", 1, "cannot be written"},
        {"'" + sample + "' --size big", 2, "bad value for --size"},
        {"'" + sample + "' --format gfx --name int", 2,
         "--name: 'int' (takes a C identifier: letters, digits and '_', not first a digit, no keyword): 'int' is a C "
         "or C++ keyword"},
        {"'" + sample + "' --format lvgl --lv-fallback __f", 2, "): '__f' is reserved"},
        {"'" + sample + "' --text 永", 2, "exactly one of INPUT, --text and --charset"},
        {"- --encoding utf-8 -o out.h <'" + sample + "'", 1, "standard input: "},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.args;
        EXPECT_NE(r.strErr.find(c.pszMessage), std::string::npos) << c.args << ": " << r.strErr;
        EXPECT_EQ(std::count(r.strErr.begin(), r.strErr.end(), '\n'), 1) << r.strErr;
        EXPECT_FALSE(fs::exists(dir / "out.h")) << c.args;
    }
}

TEST_F(ZellCliTest, ShowPrintsFaceExtentMatrixAndBytes)
{
    const RunResult r = Run("--show 永");
    ASSERT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("face: AR PL SungtiL GB"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("extent: 16*16\n"), std::string::npos);
    std::istringstream lines(r.strOut);
    int nRows = 0;
    // Adds 1 for each line of exactly 16 characters made only of '.' and '#'. The face, extent and
    // byte lines hold other characters and are not counted.
    for (std::string line; std::getline(lines, line);)
        nRows += line.size() == 16 && line.find_first_not_of(".#") == std::string::npos;
    EXPECT_EQ(nRows, 16);
    EXPECT_NE(r.strOut.find('#'), std::string::npos);
    EXPECT_NE(r.strOut.find("0x"), std::string::npos);
}

// The fixture font at 6 px in a 9 x 10 cell, whole columns, inverted.
const std::string kFixtureArgs = "--font 'Zell Test' --size 6 --cell 9x10 --align 3 --scan 4 --invert";

// The rows of '.' and '#' that --show prints for the character.
std::string ShownRows(const std::string& strShow)
{
    std::istringstream lines(strShow);
    std::string rows;
    for (std::string line; std::getline(lines, line);) {
        // The width 9 is that of the cell in kFixtureArgs. With another cell no line matches and
        // the result is empty, so the two have to be changed together.
        if (line.size() == 9 && line.find_first_not_of(".#") == std::string::npos)
            rows += line + "\n";
    }
    return rows;
}

TEST_F(ZellCliTest, DecodePrintsEachGlyphAsTheDisplayDrawsItInEveryFormat)
{
    // The text has 永 first, but the files are in order of GBK code: 一 is D2BB and 永 D3C0, so every
    // expected listing begins with 一.
    WriteFile(dir / "src.txt", Utf8ToCp936("永一"));
    const std::string yi = ShownRows(Run("--show 一 " + kFixtureArgs).strOut);
    const std::string yong = ShownRows(Run("--show 永 " + kFixtureArgs).strOut);
    // Ten rows with some ink are required before anything is compared. An empty drawing would
    // otherwise agree with a decoder that prints nothing.
    ASSERT_EQ(std::count(yi.begin(), yi.end(), '\n'), 10);
    ASSERT_NE(yi.find('#'), std::string::npos);
    // A bin file holds no codes, so its glyphs are headed #0 and #1 and the hints must give the
    // cell, the order and the polarity. The library's hints name ssd1306-vertical instead of
    // --scan 4, which stands for the same order. A library has a place for every code of its
    // layout, yet only the two drawn glyphs are listed.
    const struct {
        const char* pszFormat;
        const char* pszHints;  // what a file without a header needs
        std::string strExpected;
    } cases[] = {
        {"zell", "", "一 D2BB\n" + yi + "永 D3C0\n" + yong},
        {"c --toolchain sdcc", "", "一 D2BB\n" + yi + "永 D3C0\n" + yong},
        {"bin", "--format bin --cell 9x10 --scan 4 --invert", "#0\n" + yi + "#1\n" + yong},
        {"library --layout gbk", "--format library --layout gbk --cell 9x10 --target ssd1306-vertical --invert",
         "一 D2BB\n" + yi + "永 D3C0\n" + yong},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run("src.txt -o out " + kFixtureArgs + " --format " + c.pszFormat).nStatus, 0) << c.pszFormat;
        const RunResult r = Run("--decode out " + std::string(c.pszHints));
        EXPECT_EQ(r.nStatus, 0) << r.strErr;
        EXPECT_EQ(r.strOut, c.strExpected) << c.pszFormat;
    }
}

// A source for avr-gcc splits its tables into arrays when they pass what
// one array holds; it decodes to every glyph, as the unsplit source does.
TEST_F(ZellCliTest, DecodeReadsEveryPartOfASplitAvrSource)
{
    // 6763 glyphs of 8 bytes are 54104 bytes, more than the 32767 bytes avr-gcc allows in one
    // array, so this set has to be split.
    const std::string set = "--charset gb2312-hanzi --font 'Zell Test' --size 8 --format c ";
    ASSERT_EQ(Run(set + "-o plain.c").nStatus, 0);
    ASSERT_EQ(Run(set + "--toolchain avr -o avr.c").nStatus, 0);
    // Makes sure the split took place. Without a second glyph array the comparison below would say
    // nothing about reading the parts.
    ASSERT_NE(Slurp(dir / "avr.c").find("_glyphs_1["), std::string::npos);
    const RunResult plain = Run("--decode plain.c");
    const RunResult avr = Run("--decode avr.c");
    ASSERT_EQ(plain.nStatus, 0) << plain.strErr;
    EXPECT_EQ(avr.nStatus, 0) << avr.strErr;
    EXPECT_NE(plain.strOut.find("\xE9\xBD\x84 F7FE\n"), std::string::npos);  // the set's last hanzi
    // The outputs are compared inside EXPECT_TRUE so that a failure prints two sizes instead of
    // two listings of thousands of glyphs.
    EXPECT_TRUE(avr.strOut == plain.strOut) << avr.strOut.size() << " bytes, not " << plain.strOut.size();
}

TEST_F(ZellCliTest, ShowPacksTheBytesARunWrites)
{
    // 一 alone in GBK (D2 BB) is valid UTF-8 too, so the encoding is named.
    WriteFile(dir / "src.txt", Utf8ToCp936("一"));
    ASSERT_EQ(Run("src.txt --encoding gbk -o out.bin --format bin " + kFixtureArgs).nStatus, 0);
    std::string expected;
    // The file's bytes are spelled as --show spells them, so a byte D2 becomes "0xd2,". The loop
    // variable is unsigned char because a negative char would be printed with its sign extended,
    // as 0xffffffd2.
    for (const unsigned char b : Slurp(dir / "out.bin")) {
        char token[8];
        std::snprintf(token, sizeof token, "0x%02x", b);
        expected += std::string(token) + ",";
    }
    expected.pop_back();
    const std::string shown = Run("--show 一 " + kFixtureArgs).strOut;
    std::string listed;
    std::istringstream lines(shown);
    // The byte lines are joined with nothing between them. They match the expected list only if
    // each line that is followed by another ends in its comma, so the check also covers where the
    // list is broken.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("0x"))
            listed += line;
    }
    std::erase(listed, ' ');
    EXPECT_EQ(listed, expected) << shown;
}

TEST_F(ZellCliTest, DecodeDrawsAPictureAndRefusesAFileItCannotRead)
{
    WriteFile(dir / "src.txt", Utf8ToCp936("永一"));
    ASSERT_EQ(Run("src.txt -o out.h " + kFixtureArgs).nStatus, 0);
    ASSERT_EQ(Run("--decode out.h --png out.png").nStatus, 0);
    const std::string png = Slurp(dir / "out.png");
    // The reads below reach byte 23, so the size is checked first and ends the test when the
    // picture is too short.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads a big-endian 32-bit number. In a PNG the width stands at byte 16, after the 8-byte
    // signature and the length and type of the first chunk, and the height at byte 20. Each char
    // is made unsigned first, or a byte above 7F would spread its sign over the higher bits.
    auto be32 = [&](std::size_t at) {
        return static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
               static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
    };
    // Two glyphs side by side, 4 pixels a dot, a gap of 2 between them.
    EXPECT_EQ(be32(16), 2 * 9 * 4 + 2);
    // The glyphs stand in one row: 10 dots of 4 pixels make 40 pixels of height, while two glyphs
    // of 9 dots and the gap make 74 of width.
    EXPECT_EQ(be32(20), 10 * 4);

    // A bin file does not say what it is, so decoding it without hints must fail and tell the user
    // which formats need naming. The message lists every self-describing format, so adding one
    // changes this text.
    ASSERT_EQ(Run("src.txt -o out.bin --format bin").nStatus, 0);
    const RunResult r = Run("--decode out.bin");
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(
        r.strErr.find("out.bin: not a file of the formats that say what they are (zell, c, u8g2, gfx, lvgl, "
                      "lvgl-bin, flash, vlw, micropython, bdf, lvgl-image, lvgl-image-bin): a bin or library file "
                      "needs --format bin or "
                      "--format library\n"),
        std::string::npos)
        << r.strErr;
}

TEST_F(ZellCliTest, LibraryNamesTheCharactersOutsideItsLayout)
{
    WriteFile(dir / "src.txt", Utf8ToCp936("永乗"));
    const RunResult r = Run("src.txt -o lib.bin --format library --font 'Zell Test' --size 6");
    EXPECT_EQ(r.nStatus, 0);
    // The fixture face has no glyph for 乗 either, which its own note says.
    const std::string noGlyph = "zell-cli: note: 1 character has no glyph in Zell Test: 乗\n";
    EXPECT_EQ(NotesBeforeSizes(r.strErr), noGlyph + "zell-cli: note: left out, outside the gb2312 layout: 乗 (815C)\n");
    // The size follows from the layout, not from the text: 8178 places of 6 bytes, one byte for
    // each of the 6 rows, make 49068 bytes although only two characters were asked for.
    EXPECT_EQ(fs::file_size(dir / "lib.bin"), 8178u * 6);
    // The gbk layout has a place for 乗, so the note about the layout goes away, while the note
    // about the missing glyph stays because the face is the same.
    EXPECT_EQ(
        NotesBeforeSizes(Run("src.txt -o lib.bin --format library --layout gbk --font 'Zell Test' --size 6").strErr),
        noGlyph);
}

// A name no face of which draws gets a note naming it and the face that
// draws instead; a name drawn by its own face (or an alias) gets none.
TEST_F(ZellCliTest, NamesTheFaceThatDrawsInsteadOfTheOneAskedFor)
{
    const struct {
        const char* pFont;
        const char* pNote;  // empty: none
    } kCases[] = {
        {"NoSuchFace", "zell-cli: note: no installed face is named 'NoSuchFace'; drawing with AR PL SungtiL GB\n"},
        {"'Zell Latin'",
         "zell-cli: note: the face named 'Zell Latin' is not a GB2312 face; drawing with AR PL SungtiL GB\n"},
        {"'AR PL SungtiL GB'", ""},
        {"'Zell Pair'", ""},
        {"宋体", ""},
    };
    for (const auto& c : kCases) {
        // Each name is tried by drawing to the screen and by writing a file, since both have to
        // choose the same face and say so in the same words.
        for (const char* pRun : {"--show 永 --font ", "--text 永 -o out.h --font "}) {
            const RunResult r = Run(std::string(pRun) + c.pFont);
            EXPECT_EQ(r.nStatus, 0) << pRun << c.pFont << ": " << r.strErr;
            // Only a run that writes ends with a note of sizes. The errors of --show are compared
            // as they are, because NotesBeforeSizes would put its own line in front of them.
            const bool bWrites = r.strErr.find("note: wrote ") != std::string::npos;
            EXPECT_EQ(bWrites ? NotesBeforeSizes(r.strErr) : r.strErr, c.pNote) << pRun << c.pFont;
        }
    }
}

namespace {

// Names of the direct entries only, so a file inside ro/ shows up as "ro". The order of a
// directory iterator is unspecified, hence the sort before a comparison.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns void because ASSERT_EQ leaves its function with a bare return. That ends this helper
// only: the test is marked as failed, but the code after the call still runs.
void Shell(const std::string& cmd)
{
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// A font world of its own: a config listing only folder fonts/ of the test.
std::string FontWorld(const TestDir& dir)
{
    // Returns an assignment to be handed to Run as strEnv. The cache lies in the test's folder as
    // well, so neither the fonts nor the cached lists of the machine are used, and a test adds a
    // face by copying it into fonts/.
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
                                      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    return "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "'";
}

}  // namespace

TEST_F(ZellCliTest, EachKindOfOutputTargetIsWrittenWhereItPoints)
{
    // 250 bytes leave five below the 255 that common Linux file systems allow for a name, so a
    // temporary name made by adding a longer ending to the target's would be refused.
    const std::string longName(250, 'g');
    // An empty string or a zero in the later fields turns the matching check off, so a case states
    // only what matters for it. The file type is that of the name given with -o itself, which
    // tells a link kept in place from a link replaced by a file.
    const struct Case {
        const char* pszBehaviour;
        std::string strSetup;  // shell commands run in the test's folder
        std::string strOutput;
        int nStatus;
        std::vector<std::string> files;  // the folder's listing after the run
        std::string strHolds;            // the file holding the glyph data
        std::string strOld;              // the file left as it was
        mode_t nType = 0;                // of what -o names after the run (lstat)
        mode_t nPermissions = 0;
    } cases[] = {
        {"SymlinkIsWrittenThrough",
         "echo old > real.h && ln -s real.h link.h",
         "link.h",
         0,
         {"link.h", "real.h"},
         "real.h",
         "",
         S_IFLNK},
        {"DanglingSymlinkCreatesItsTarget",
         "ln -s made.h link.h",
         "link.h",
         0,
         {"link.h", "made.h"},
         "made.h",
         "",
         S_IFLNK},
        {"FifoIsStreamed", "mkfifo f.h && { cat f.h > got & }", "f.h", 0, {"f.h", "got"}, "got", "", S_IFIFO},
        // Through a link of the test's own: a broken build replaces the link,
        // never the system's /dev/stdout.
        {"DevStdoutIsStreamed", "ln -s /dev/stdout out.h", "out.h", 0, {"out.h"}, "stdout", "", S_IFLNK},
        {"PrivateFileKeepsItsMode", "echo old > p.h && chmod 600 p.h", "p.h", 0, {"p.h"}, "p.h", "", S_IFREG, 0600},
        {"ReadOnlyFolderFails",
         "mkdir ro && echo old > ro/out.h && chmod 555 ro && { chattr +i ro 2>/dev/null || true; }",
         "ro/out.h",
         1,
         {"ro"},
         "",
         "ro/out.h"},
        {"TheInputIsRefused", "", "in.txt", 2, {}, "", "in.txt"},
        {"TheInputThroughALinkIsRefused", "ln -s in.txt in-link.txt", "in-link.txt", 2, {"in-link.txt"}, "", "in.txt"},
        {"LongNameIsWritten", "", longName, 0, {longName}, longName, ""},
    };
    // The reference is made once, before the loop empties the folder, and is the plain output of
    // the same text on standard output.
    const std::string expected = Run("'" + sample + "'").strOut;
    ASSERT_FALSE(expected.empty());
    const std::string input = Slurp(sample);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszBehaviour);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        fs::copy_file(sample, dir / "in.txt");
        if (!c.strSetup.empty())
            Shell("cd '" + dir.String() + "' && " + c.strSetup);
        // A probe file that can be opened shows that neither the permissions nor the attribute
        // keep this user out, so the case cannot be tested and is skipped. The probe goes away
        // when the next case empties the folder, which is why the mode is restored first.
        if (c.strOutput == "ro/out.h" && std::ofstream(dir / "ro" / "probe")) {
            // Root on a file system without the immutable attribute.
            std::cout << "skipped " << c.pszBehaviour << ": the folder cannot be made read-only here\n";
            std::system(("chmod -f 755 '" + dir.String() + "/ro'").c_str());
            continue;
        }
        const RunResult r = Run("in.txt -o '" + c.strOutput + "'");
        // Undone before any expectation is checked, so the folder can be emptied again whatever
        // the result. In cases without an ro folder both commands fail quietly.
        std::system(
            ("chattr -i '" + dir.String() + "/ro' 2>/dev/null; chmod -f 755 '" + dir.String() + "/ro'").c_str());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.strErr;
        if (c.nStatus != 0) {
            // The message has to use the path from the command line and not the file it leads to:
            // for in-link.txt it says "in-link.txt: ", although the input behind the link is
            // in.txt.
            EXPECT_NE(r.strErr.find(c.strOutput + ": "), std::string::npos) << "names the path given: " << r.strErr;
        }
        if (!c.strHolds.empty()) {
            // Polls at most 100 times for 20 ms, about two seconds, and stops as soon as the file
            // is long enough. A reader that never gets all the data still fails, as the contents
            // are compared afterwards.
            for (int nWait = 0; nWait < 100 && Slurp(dir / c.strHolds).size() < expected.size(); ++nWait)
                ::usleep(20000);  // the FIFO's reader may still be writing
            EXPECT_EQ(Slurp(dir / c.strHolds), expected);
        }
        if (!c.strOld.empty()) {
            // A refused input has to keep the sample's text; the other kept file holds what its
            // setup wrote with echo, line end included.
            EXPECT_EQ(Slurp(dir / c.strOld), c.strOld == "in.txt" ? input : "old\n");
        }
        // The files every case has are added to its own. The comparison is with the whole listing,
        // so a temporary file left behind fails under whatever name it has.
        std::vector<std::string> files = c.files;
        files.insert(files.end(), {"in.txt", "stderr", "stdout"});
        std::sort(files.begin(), files.end());
        EXPECT_EQ(Listing(dir), files) << "no temporary file is left";
        // Filled only when nType is set, so a case that states permissions must state a type too,
        // as PrivateFileKeepsItsMode does. lstat does not follow a link, unlike stat, which would
        // report the target's type.
        struct stat st {};
        if (c.nType != 0) {
            ASSERT_EQ(::lstat((dir / c.strOutput).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.nType);
        }
        if (c.nPermissions != 0) {
            EXPECT_EQ(st.st_mode & 07777, c.nPermissions);
        }
    }
}

TEST_F(ZellCliTest, AnInterruptedRunLeavesTheOldTargetAndNoTemporaryFile)
{
    // Every GB2312 hanzi at 256 px on two threads: seconds of work, hundreds
    // of megabytes; the signal may reach a drawing thread.
    std::string text;
    // 72 rows of 94 cells give 6768 codes, five more than the 6763 hanzi, because the last five
    // cells of one row are unassigned.
    for (int nRow = 0xB0; nRow <= 0xF7; ++nRow) {
        for (int nCell = 0xA1; nCell <= 0xFE; ++nCell)
            text += {static_cast<char>(nRow), static_cast<char>(nCell)};
    }
    std::ofstream(dir / "big.txt", std::ios::binary) << text;
    // SIGKILL cannot be caught, so no handler can tidy up after it. The folder is clean in that
    // case only if no temporary file has a name in it while the glyphs are still being drawn.
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGKILL}) {
        SCOPED_TRACE(strsignal(nSignal));
        std::ofstream(dir / "out.h") << "old";
        // The program is started directly and not through Run, so pid is zell-cli itself: the
        // signal reaches it and not a shell, and waitpid reports how the program ended.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The streams go to /dev/null, so no stdout or stderr file joins the listing. A step
            // that fails ends the child with _exit, which skips the test program's exit handlers
            // and does not flush the buffers copied by fork.
            if (::chdir(dir.String().c_str()) != 0 || !std::freopen("/dev/null", "w", stdout) ||
                !std::freopen("/dev/null", "w", stderr))
                ::_exit(127);
            ::execl(ZELL_BINARY_DIR "/zell-cli", "zell-cli", "big.txt", "--size", "256", "--jobs", "2", "-o", "out.h",
                    nullptr);
            ::_exit(127);
        }
        ::usleep(300000);
        int nRaw = 0;
        // With WNOHANG a child that is still running gives 0. One that had already finished would
        // give its pid and stop the test here, instead of letting a run that was never interrupted
        // be judged.
        ASSERT_EQ(::waitpid(pid, &nRaw, WNOHANG), 0) << "the run is still going when the signal comes";
        ::kill(pid, nSignal);
        ASSERT_EQ(::waitpid(pid, &nRaw, 0), pid);
        // The run has to end by the signal itself, not by an exit code of its own. If a handler
        // cleans up, it must then let the same signal end the process, so that a calling shell
        // sees the interruption.
        EXPECT_TRUE(WIFSIGNALED(nRaw) && WTERMSIG(nRaw) == nSignal) << nRaw;
        EXPECT_EQ(Slurp(dir / "out.h"), "old");
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"big.txt", "out.h"}));
    }
}

// With no usable font a text source writes nothing and names the face; so
// does a font file corrupted after fontconfig has seen it.
TEST_F(ZellCliTest, NoUsableFontFailsNamingTheFaceAndWritesNothing)
{
    const std::string env = FontWorld(dir);
    const fs::path fixture = fs::path(ZELL_FIXTURES) / "fonts" / "zelltest-outline.ttf";
    // An output from earlier on; each failing run that names it must leave it as it is, in both
    // rounds.
    std::ofstream(dir / "kept.h") << "an older output";
    for (const bool bCorrupted : {false, true}) {
        if (bCorrupted) {
            // The good file is listed first, so fontconfig records the face, and is then
            // overwritten in place with as many bytes of 'x'. That leaves the folder's own
            // modification time alone, by which fontconfig judges its cache, so the face is still
            // offered and the failure comes when the file is opened.
            fs::copy_file(fixture, dir / "fonts" / "broken.ttf");
            ASSERT_EQ(Run("--list-fonts", env).strOut, "Zell Outline\n") << "fontconfig has seen the face";
            std::ofstream(dir / "fonts" / "broken.ttf", std::ios::binary) << std::string(fs::file_size(fixture), 'x');
        } else {
            EXPECT_EQ(Run("--list-fonts", env).strOut, "") << "no alias is listed without its face";
        }
        const struct {
            std::string args;
            const char* pszMessage;
        } cases[] = {
            {"'" + sample + "' -o out.h", "no usable font for '宋体'\n"},
            {"'" + sample + "' -o kept.h --font 'Zell Outline'", "no usable font for 'Zell Outline'\n"},
            {"'" + sample + "'", "no usable font for '宋体'\n"},
            {"--show 永 --font 'Zell Outline'", "no usable font for 'Zell Outline'\n"},
        };
        // Without --font the message names 宋体, the default face. The error stream is compared
        // whole, so no further note may stand beside the message, and standard output must stay
        // empty.
        for (const auto& c : cases) {
            const RunResult r = Run(c.args, env);
            EXPECT_EQ(r.nStatus, 1) << c.args;
            EXPECT_EQ(r.strErr, std::string("zell-cli: ") + c.pszMessage) << c.args;
            EXPECT_EQ(r.strOut, "") << c.args;
        }
        EXPECT_FALSE(fs::exists(dir / "out.h"));
        EXPECT_EQ(Slurp(dir / "kept.h"), "an older output");
    }
}

namespace {

// The character count the header of a glyph data file states.
int HeaderCount(const std::string& out)
{
    // The file is in code page 936, so the label is converted before the search. atoi stops at the
    // first character that is no digit: "//字符数3 " gives 3. A missing label gives -1, which differs
    // from any real count.
    const std::string label = Utf8ToCp936("//字符数");
    const std::size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + label.size());
}

}  // namespace

TEST_F(ZellCliTest, TextStandardInputAndWholeSetsAreSources)
{
    // Four characters of which 永 occurs twice, so three are counted; the line end adds none. The
    // file, standard input, --text and a named encoding all have to give the same bytes.
    std::ofstream(dir / "in.txt") << "永一，永\n";  // UTF-8
    const RunResult file = Run("in.txt");
    ASSERT_EQ(file.nStatus, 0) << file.strErr;
    EXPECT_EQ(HeaderCount(file.strOut), 3);
    for (const std::string args : {"- <in.txt", "--text '永一，永'", "--encoding utf-8 - <in.txt"}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.nStatus, 0) << args << ": " << r.strErr;
        EXPECT_EQ(r.strOut, file.strOut) << args;
    }

    // The sizes of the whole sets: gb2312 is the 6763 hanzi and 682 other characters, 7445 in all.
    // The arrays are numbered from 0, so the last one of gb2312 must be hz7444.
    const struct {
        const char* pszSet;
        int nCount;
    } sets[] = {{"gb2312", 7445}, {"gb2312-hanzi", 6763}, {"gbk", 21886}};
    for (const auto& c : sets) {
        const RunResult r = Run(std::string("--charset ") + c.pszSet + " --size 8 -o set.h");
        EXPECT_EQ(r.nStatus, 0) << r.strErr;
        const std::string out = Slurp(dir / "set.h");
        EXPECT_EQ(HeaderCount(out), c.nCount) << c.pszSet;
        EXPECT_NE(out.find("hz" + std::to_string(c.nCount - 1) + "[]"), std::string::npos) << c.pszSet;
    }
}

TEST_F(ZellCliTest, CharactersWithoutAGbkCodeAreNamedInANote)
{
    std::ofstream(dir / "emoji.txt") << "永😀一\n";
    // The same text comes in as an argument, as a file and on standard input, and each way has to
    // name the character left out. Two of the three characters remain in the count.
    for (const std::string args : {"--text '永😀一'", "emoji.txt", "- <emoji.txt"}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.nStatus, 0) << args;
        EXPECT_EQ(NotesBeforeSizes(r.strErr), "zell-cli: note: 1 character has no GBK code and was left out: 😀\n")
            << args;
        EXPECT_EQ(HeaderCount(r.strOut), 2) << args;
    }
}

// "Zell Test" 6 px holds 永 一 口 二 alone, and 口 is taller than its cell.
TEST_F(ZellCliTest, NotesNameMissingGlyphsAndCutInkAndTheRunSucceeds)
{
    // 丂 has no glyph and 口 is clipped, yet both keep their places and the header counts all four.
    // These are notes and not errors, so the status stays 0.
    const RunResult r = Run("--text 永一口丂 --font 'Zell Test' --size 6 -o out.h");
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_EQ(NotesBeforeSizes(r.strErr),
              "zell-cli: note: 1 character has no glyph in Zell Test: 丂\n"
              "zell-cli: note: 1 character loses ink outside the font's own character cell, which the "
              "drawing clips (a smaller --size helps): 口\n");
    EXPECT_EQ(HeaderCount(Slurp(dir / "out.h")), 4);
    // The other way to lose ink: a cell 5 wide for a 6 px font, set from its right side by --align
    // 2, cuts 永. The advice differs because here a larger cell helps, while ink outside the font's
    // own cell is lost before the glyph is placed.
    EXPECT_EQ(NotesBeforeSizes(Run("--text 永一 --font 'Zell Test' --size 6 --cell 5x6 --align 2 -o out.h").strErr),
              "zell-cli: note: 1 character loses ink outside the glyph cell (a larger --cell or another --align "
              "helps): 永\n");

    // The face draws 4 of the 6763 hanzi, so 6759 are missing. The note names the first 20 and
    // counts the other 6739.
    const RunResult hanzi = Run("--charset gb2312-hanzi --font 'Zell Test' --size 6 -o out.h");
    EXPECT_EQ(hanzi.nStatus, 0);
    const std::string head = "zell-cli: note: 6759 characters have no glyph in Zell Test: 啊 阿 埃 挨 哎 ";
    ASSERT_EQ(hanzi.strErr.compare(0, head.size(), head), 0) << hanzi.strErr;
    const std::string line = hanzi.strErr.substr(0, hanzi.strErr.find('\n'));
    // The spaces give the number of names: 9 between the ten words of the opening, one before each
    // of the 20 characters, and 3 in " and 6739 more", 32 in all.
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 9 + 20 + 3) << line;
    EXPECT_TRUE(line.ends_with(" and 6739 more")) << line;
}

TEST_F(ZellCliTest, AsciiAddsItsCountLineAndBlocksOnlyWhenAsked)
{
    const RunResult plain = Run("--text '永 A1' --font 'Zell Outline'");
    const RunResult ascii = Run("--text '永 A1' --font 'Zell Outline' --ascii");
    ASSERT_EQ(ascii.nStatus, 0) << ascii.strErr;
    EXPECT_EQ(plain.strOut.find("asc"), std::string::npos);
    // One GBK character and three ASCII ones, the space included, each half as wide as it is high.
    // The arrays run in code order and not in text order: space, '1', 'A' become asc0, asc1 and
    // asc2.
    const std::string countLines = Utf8ToCp936("//字符数1 \r\n//ASCII字符数3 取模大小8*16点阵 \r\n");
    EXPECT_NE(ascii.strOut.find(countLines), std::string::npos);
    const std::size_t first = ascii.strOut.find("asc0[]=\t\t\t\t// \r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, ascii.strOut.find("asc1[]=\t\t\t\t//1\r\n"));
    EXPECT_LT(ascii.strOut.find("asc1[]"), ascii.strOut.find("asc2[]=\t\t\t\t//A\r\n"));

    // Decoding gives each half-width glyph in its own cell: '?' of the
    // fixture face is a bar on rows 2-9 and a dot on rows 11-12.
    ASSERT_EQ(Run("--text '?永' --font 'Zell Outline' --ascii -o ascii.h").nStatus, 0);
    const RunResult decoded = Run("--decode ascii.h");
    ASSERT_EQ(decoded.nStatus, 0) << decoded.strErr;
    // Builds the picture by hand: 16 rows of 8 dots with the two middle columns lit on the rows
    // named above. ASCII glyphs follow the others, so '?' must end the output although it comes
    // first in the text.
    std::string question = "? 003F\n";
    for (int r = 0; r < 16; ++r)
        question += (r >= 2 && r <= 9) || r == 11 || r == 12 ? "...##...\n" : "........\n";
    EXPECT_TRUE(decoded.strOut.ends_with(question)) << decoded.strOut;
}

// A format found by GBK code names the text's ASCII it leaves out (a
// space by its code point, as the names stand apart by spaces), and how to
// write it; with --ascii the C source and the library hold it.
TEST_F(ZellCliTest, AsciiLeftOutIsNamedAndAsciiWritesIt)
{
    const std::string strNote = "zell-cli: note: 4 characters are ASCII and were left out (--ascii writes ASCII as "
                                "half-width glyphs): U+0020 2 5 C\n";
    // An empty note marks a format that holds ASCII without being asked, as u8g2 does. A null
    // pszHeld beside a note is a format with no text to search for: the library is checked by its
    // size, and bin is not run with --ascii at all.
    const struct {
        const char* pszArgs;
        std::string note;
        const char* pszHeld;  // in the output with --ascii
    } cases[] = {
        {"--format c", strNote, "_ascii_glyphs[ZELL_16X16_ASCII_COUNT][ZELL_16X16_ASCII_BYTES] = {"},
        {"--format library", strNote, nullptr},
        {"", strNote, "asc2[]="},
        {"--format bin",
         "zell-cli: note: 4 characters are ASCII and were left out (--format bin holds no ASCII glyphs): U+0020 2 5 "
         "C\n",
         nullptr},
        {"--format u8g2", "", nullptr},
    };
    for (const auto& c : cases) {
        const std::string args = "--text '温度 25C' --font 'Zell Outline' " + std::string(c.pszArgs);
        const RunResult plain = Run(args + " -o plain");
        ASSERT_EQ(plain.nStatus, 0) << plain.strErr;
        const std::string strAsciiNote = " are ASCII and were left out ";
        // Searching for an empty note succeeds at once, so the check after this one says nothing
        // about u8g2. This line is what requires that no such note appears there.
        EXPECT_EQ(plain.strErr.find(strAsciiNote) != std::string::npos, !c.note.empty()) << plain.strErr;
        EXPECT_NE(plain.strErr.find(c.note), std::string::npos) << plain.strErr;
        // bin has to be passed over because the parser refuses it together with --ascii.
        if (c.note.empty() || c.pszArgs == std::string("--format bin"))
            continue;
        const RunResult ascii = Run(args + " --ascii -o ascii");
        ASSERT_EQ(ascii.nStatus, 0) << ascii.strErr;
        EXPECT_EQ(ascii.strErr.find(strAsciiNote), std::string::npos) << ascii.strErr;
        const std::string out = Slurp(dir / "ascii");
        if (c.pszHeld) {
            EXPECT_NE(out.find(c.pszHeld), std::string::npos) << c.pszArgs;
            continue;
        }
        // The library's block of 95 8x16 glyphs after its 8178 of 32 bytes.
        EXPECT_EQ(out.size(), Slurp(dir / "plain").size() + 95 * 16);
        // The block begins where the 8178 glyphs of 32 bytes end, at 261696, and the 95 glyphs of
        // 16 bytes add 1520. The note has to state the offset because the file itself has no
        // header to give it.
        EXPECT_NE(ascii.strErr.find("95 glyphs of 16 bytes (0x20-0x7E), starts at byte 261696 (0x3FE40)"),
                  std::string::npos)
            << ascii.strErr;
    }
}

namespace {

// A collection of three faces at the path where the installed package puts it. The tests use it
// both by this path and by its family name, so the two have to be the same font.
const std::string kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// The "X: box ..." line --show prints for a character.
std::string BoxLine(const std::string& strShow, const std::string& strChar)
{
    // Looks for a line that starts with the character, a colon and "box". With "永 U+6C38" as
    // strChar it finds the heads printed by --decode as well. An empty result means there is no
    // such line.
    std::istringstream lines(strShow);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(strChar + ": box "))
            return line;
    }
    return {};
}

// The box and advance of a box line without the face it names.
std::string BoxOnly(const std::string& line)
{
    // Cuts an ending such as " (from ...)" or " (no glyph)". On a line without one, find gives
    // npos and the whole line is kept.
    return line.substr(0, line.find(" ("));
}

}  // namespace

// "Zell Test" has 永 一 口 but not 丂, which WenQuanYi Zen Hei has; neither
// has U+E000 (GBK AAA1).
TEST_F(ZellCliTest, FallbackDrawsWhatTheFaceLacksAndTheNotesSaySo)
{
    const std::string font = "--font 'Zell Test' --size 6 --format bin";
    const std::string fallback = " --fallback 'WenQuanYi Zen Hei'";
    const RunResult plain = Run("--text 永丂 " + font + " -o plain.bin");
    const RunResult drawn = Run("--text 永丂 " + font + fallback + " -o drawn.bin");
    ASSERT_EQ(drawn.nStatus, 0) << drawn.strErr;
    EXPECT_EQ(NotesBeforeSizes(drawn.strErr), "zell-cli: note: 1 character drawn from WenQuanYi Zen Hei\n");
    // Each 6 px glyph takes 6 bytes, so the first six of the twelve belong to 丂 (8140) and the
    // last six to 永 (D3C0).
    const std::string a = Slurp(dir / "plain.bin"), b = Slurp(dir / "drawn.bin");
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(b.size(), 12u);
    // 丂 (8140) comes first in code order; the face alone draws its
    // default glyph for it.
    EXPECT_EQ(a.substr(6), b.substr(6)) << "the face's own glyph is unchanged";
    // The first glyph has to differ from the one the face draws alone and must not be blank, so
    // the fallback really put ink there.
    EXPECT_NE(a.substr(0, 6), b.substr(0, 6));
    EXPECT_NE(b.substr(0, 6), std::string(6, '\0'));

    // The bytes are the GBK codes AAA1, D3C0 and 8140: one character no face has, one from the
    // main face and one from the fallback. The note has to name both faces, as both were tried.
    WriteFile(dir / "pua.txt", std::string("\xAA\xA1\xD3\xC0\x81\x40", 6));
    const RunResult missing = Run("pua.txt --encoding gbk " + font + fallback + " -o pua.bin");
    ASSERT_EQ(missing.nStatus, 0) << missing.strErr;
    EXPECT_EQ(NotesBeforeSizes(missing.strErr),
              "zell-cli: note: 1 character drawn from WenQuanYi Zen Hei\n"
              "zell-cli: note: 1 character has no glyph in Zell Test or WenQuanYi Zen Hei: U+E000\n");
}

// The fallback glyph is the fallback face's own at the same size and weight:
// its box and advance are those the face gives alone.
TEST_F(ZellCliTest, FallbackDrawsAtTheSizeAndWeightOfTheFont)
{
    for (const std::string settings : {"--size 12", "--size 12 --weight 7", "--size 24 --weight 7"}) {
        const RunResult alone = Run("--show 丂 --font 'WenQuanYi Zen Hei' " + settings);
        const RunResult drawn = Run("--show 永丂 --font 'Zell Test' --fallback 'WenQuanYi Zen Hei' " + settings);
        ASSERT_EQ(drawn.nStatus, 0) << drawn.strErr;
        const std::string line = BoxLine(drawn.strOut, "丂");
        EXPECT_TRUE(line.ends_with(" (from WenQuanYi Zen Hei)")) << line;
        // Only the line of the mixed run is cut, since the face that draws by itself names no
        // source. The cell and face of the main font must not change the box.
        EXPECT_EQ(BoxOnly(line), BoxLine(alone.strOut, "丂")) << settings;
        EXPECT_FALSE(BoxLine(alone.strOut, "丂").empty()) << alone.strOut;
    }
}

// --decode of a proportional font heads each glyph with its code point and
// the box and advance --show gives it (LVGL's boxes are cut to the dots
// lit at the font's depth: their advance); a fixed-cell format's heads
// have none.
TEST_F(ZellCliTest, DecodeOfAProportionalFontPrintsEachBoxAndAdvance)
{
    // A cell that cuts no ink, so the font's boxes are the drawing's.
    const std::string font = "--font 'WenQuanYi Zen Hei' --size 16 --cell 20x24";
    const RunResult shown = Run("--show '永Ag，' " + font);
    ASSERT_EQ(shown.nStatus, 0) << shown.strErr;
    const struct {
        const char* pszChar;
        const char* pszCode;
    } glyphs[] = {{"永", "6C38"}, {"A", "0041"}, {"g", "0067"}, {"，", "FF0C"}};
    // The LVGL formats are asked for one bit per dot, as --show draws here, so that both sides
    // describe the same kind of glyph.
    for (const char* format : {"u8g2", "gfx", "lvgl --bpp 1", "lvgl-bin --bpp 1"}) {
        ASSERT_EQ(Run("--text '永Ag，' " + font + " --format " + format + " -o font.h").nStatus, 0) << format;
        const RunResult decoded = Run("--decode font.h");
        ASSERT_EQ(decoded.nStatus, 0) << decoded.strErr;
        for (const auto& glyph : glyphs) {
            const std::string box = BoxOnly(BoxLine(shown.strOut, glyph.pszChar));
            ASSERT_FALSE(box.empty()) << shown.strOut;
            const std::string code = std::string(glyph.pszChar) + " U+" + glyph.pszCode;
            const std::string line = BoxLine(decoded.strOut, code);
            ASSERT_FALSE(line.empty()) << format << ": " << decoded.strOut;
            // For u8g2 and gfx the head must be the whole box --show gave. For the LVGL formats it
            // is taken from the decoded line itself, so the check that follows compares the
            // advance alone.
            const std::string head = std::string_view(format).starts_with("lvgl")
                                         ? line.substr(code.size())
                                         : box.substr(std::string(glyph.pszChar).size());
            EXPECT_TRUE(head.ends_with(box.substr(box.rfind(", advance")))) << format << ": " << head;
            EXPECT_NE(decoded.strOut.find(code + head + "\n"), std::string::npos) << format << ": " << decoded.strOut;
        }
    }
    ASSERT_EQ(Run("--text '永Ag' " + font + " -o cells.h").nStatus, 0);
    const RunResult cells = Run("--decode cells.h");
    ASSERT_EQ(cells.nStatus, 0) << cells.strErr;
    EXPECT_EQ(cells.strOut.find(": box"), std::string::npos) << cells.strOut;
}

namespace {

// The lines of --show's matrix: nWidth characters each, all from chars.
std::string MatrixRows(const std::string& strShow, std::size_t nWidth, std::string_view chars)
{
    // Works like ShownRows, but the caller gives the width and the characters allowed, so it
    // serves one-bit rows of '.' and '#' as well as grey rows of spaces and hexadecimal digits.
    std::istringstream lines(strShow);
    std::string rows;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() == nWidth && line.find_first_not_of(chars) == std::string::npos)
            rows += line + "\n";
    }
    return rows;
}

}  // namespace

// A character without a GBK code draws by its code point, from the face or
// a fallback face, at one bit and in grey; one no face has says so.
TEST_F(ZellCliTest, ShowDrawsCharactersWithoutAGbkCodeByCodePoint)
{
    const std::string font = " --font 'WenQuanYi Zen Hei' --size 16";
    const RunResult hangul = Run("--show 한" + font);
    ASSERT_EQ(hangul.nStatus, 0) << hangul.strErr;
    const std::string rows = MatrixRows(hangul.strOut, 16, ".#");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 16) << hangul.strOut;
    EXPECT_NE(rows.find('#'), std::string::npos) << hangul.strOut;
    // Conversion to GBK may put '?' in place of a character it lacks, so the drawing is compared
    // with a real '?' to rule that out.
    EXPECT_NE(rows, MatrixRows(Run("--show '?'" + font).strOut, 16, ".#")) << "not drawn as '?'";
    const std::string line = BoxLine(hangul.strOut, "한");
    EXPECT_FALSE(line.empty()) << hangul.strOut;
    EXPECT_EQ(line.find("(no glyph)"), std::string::npos) << line;
    // A box without ink would mean an empty drawing even when no "(no glyph)" stands behind it.
    EXPECT_EQ(line.find(" box 0x0 "), std::string::npos) << line;

    const RunResult fallback = Run("--show 永한 --font 'Zell Test' --fallback 'WenQuanYi Zen Hei' --size 16");
    ASSERT_EQ(fallback.nStatus, 0) << fallback.strErr;
    const std::string drawn = BoxLine(fallback.strOut, "한");
    EXPECT_TRUE(drawn.ends_with(" (from WenQuanYi Zen Hei)")) << fallback.strOut;
    EXPECT_EQ(BoxOnly(drawn), BoxOnly(line));

    const RunResult grey = Run("--show 한 --bpp 4" + font);
    ASSERT_EQ(grey.nStatus, 0) << grey.strErr;
    const std::string levels = MatrixRows(grey.strOut, 16, " 0123456789ABCDEF");
    EXPECT_EQ(std::count(levels.begin(), levels.end(), '\n'), 16) << grey.strOut;
    // Looks for a level between blank and F. Were the glyph drawn in one bit and only printed as
    // grey, no such level would occur.
    EXPECT_NE(levels.find_first_of("123456789ABCDE"), std::string::npos) << grey.strOut;

    // A character no face has is not an error: the run succeeds and the box line says that there
    // is no glyph.
    const RunResult none = Run("--show 😀" + font);
    ASSERT_EQ(none.nStatus, 0) << none.strErr;
    EXPECT_TRUE(BoxLine(none.strOut, "😀").ends_with(" (no glyph)")) << none.strOut;
}

// A font file draws as the same face installed does, in every kind of file.
TEST_F(ZellCliTest, FontFileDrawsAsTheInstalledFace)
{
    // bdftopcf refuses a glyph without BITMAP: the PCF is made from the
    // fixture without its empty glyph, and drawn against that BDF.
    std::string bdf = Slurp(std::string(ZELL_FIXTURES) + "/fonts/zelltest.bdf");
    // Everything from the comment of 二 onwards is dropped, so that glyph has to stay the last one
    // in the fixture. The end line is then put back and the stated count lowered from 4 to 3 to
    // agree with the glyphs left.
    const std::size_t empty = bdf.find("COMMENT U+4E8C");
    ASSERT_NE(empty, std::string::npos);
    bdf = bdf.substr(0, empty) + "ENDFONT\n";
    bdf.replace(bdf.find("CHARS 4"), 7, "CHARS 3");
    WriteFile(dir / "three.bdf", bdf);
    Shell("bdftopcf -o '" + (dir / "three.pcf").string() + "' '" + (dir / "three.bdf").string() + "'");

    const std::string fonts = std::string(ZELL_FIXTURES) + "/fonts/";
    const struct Case {
        std::string strFile;
        std::string strInstalled;  // the same face as --font takes it
        std::string strSettings;
    } cases[] = {
        {fonts + "zelltest-outline.ttf", "--font 'Zell Outline'", "--size 16"},
        {kZenHei, "--font 'WenQuanYi Zen Hei'", "--size 16 --weight 7"},
        {kZenHei + "' --face-index '1", "--font 'WenQuanYi Zen Hei Mono'", "--size 12"},
        {fonts + "zelltest.bdf", "--font 'Zell Test'", "--size 6 --cell 8x8 --align 3"},
        {(dir / "three.pcf").string(), "--font-file '" + (dir / "three.bdf").string() + "'", "--size 6"},
    };
    for (const Case& c : cases) {
        const std::string text = "--text 永一口 " + c.strSettings;
        // strFile is put between single quotes, and the third case makes use of it: its value
        // closes the first pair and opens another, so the shell sees the path, --face-index and
        // '1' as separate words.
        const RunResult file = Run(text + " --font-file '" + c.strFile + "'");
        const RunResult installed = Run(text + " " + c.strInstalled);
        ASSERT_EQ(file.nStatus, 0) << c.strFile << ": " << file.strErr;
        EXPECT_EQ(file.strOut, installed.strOut) << c.strFile;
        // The errors must agree too, so any note that names the face has to use the same name
        // whether the face came from a file or by lookup.
        EXPECT_EQ(file.strErr, installed.strErr) << c.strFile;
        EXPECT_NE(file.strOut.find("0x"), std::string::npos);
    }
}

// fontconfig names itself on stderr when the configuration it is pointed
// at is missing: a run that looks up no face by name never reads it.
TEST_F(ZellCliTest, OnlyAFaceLookedUpByNameSetsUpFontconfig)
{
    const std::string missing = "FONTCONFIG_FILE='" + (dir / "missing.conf").string() + "'";
    const std::string outline = std::string(ZELL_FIXTURES) + "/fonts/zelltest-outline.ttf";
    const struct Case {
        std::string strArgs;
        bool bFontconfig;
    } cases[] = {
        {"--font-file " + kZenHei, false},
        {"--font-file " + kZenHei + " --fallback " + outline, false},
        {"--font-file " + kZenHei + " --fallback 'Zell Outline'", true},
        {"--font 'WenQuanYi Zen Hei'", true},
    };
    for (const Case& c : cases) {
        const RunResult r = Run("--text 永 -o out.h " + c.strArgs, missing);
        // Fontconfig's own complaint serves as the sign that it was set up. A fallback given as a
        // path must not cause it, while one given by name must, even when the main face comes from
        // a file.
        EXPECT_EQ(r.strErr.find("Fontconfig") != std::string::npos, c.bFontconfig) << c.strArgs << ": " << r.strErr;
        // The status is checked only for the runs that need no lookup: with the configuration
        // missing, a face asked for by name may not be found.
        if (!c.bFontconfig) {
            EXPECT_EQ(r.nStatus, 0) << c.strArgs << ": " << r.strErr;
        }
    }
}

TEST_F(ZellCliTest, UnusableFontFileOrFallbackFailsAndWritesNothing)
{
    WriteFile(dir / "notes.txt", "not a font\n");
    ASSERT_EQ(mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    const struct Case {
        std::string strArgs;
        // A font that cannot be used gives status 1, and options that contradict each other or
        // have a bad value give 2. The FIFO and the folder must be refused by their type, as
        // opening the FIFO would wait for a writer.
        int nStatus;
        std::string strMessage;
    } cases[] = {
        {"--font-file nosuch.ttf", 1, "zell-cli: nosuch.ttf: no such file\n"},
        {"--font-file notes.txt", 1, "zell-cli: notes.txt: not a font file"},
        {"--font-file " + dir.String(), 1, ": not a regular file\n"},
        {"--font-file pipe.ttf", 1, "zell-cli: pipe.ttf: not a regular file\n"},
        {"--font-file " + kZenHei + " --face-index 3", 1, "holds 3 faces, numbered 0 to 2; there is no face 3\n"},
        {"--fallback NoSuchFace", 1, "zell-cli: --fallback: no installed face is named 'NoSuchFace'\n"},
        {"--fallback ./notes.txt", 1, "zell-cli: --fallback ./notes.txt: not a font file"},
        {"--face-index 1", 2, "--face-index picks a face of --font-file"},
        {"--font 'Zell Test' --font-file " + kZenHei, 2, "give --font or --font-file, not both"},
        {"--font-file " + kZenHei + " --face-index -1", 2, "bad value for --face-index"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run("--text 永 -o out.h " + c.strArgs);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.strArgs;
        EXPECT_NE(r.strErr.find(c.strMessage), std::string::npos) << c.strArgs << ": " << r.strErr;
        EXPECT_FALSE(fs::exists(dir / "out.h")) << c.strArgs;
        // --show has to reach the same status, so the checks on the font do not depend on whether
        // a file is written.
        EXPECT_EQ(Run("--show 永 " + c.strArgs).nStatus, c.nStatus) << c.strArgs;
        // The preview makes the same checks; the limit only guards against
        // a FIFO waited on.
        const RunResult preview = Run("--preview 永 --png out.png " + c.strArgs, "timeout 20");
        // If the limit runs out, timeout ends with 124, which is none of the expected statuses, so
        // a run that hangs fails here instead of blocking the test program.
        EXPECT_EQ(preview.nStatus, c.nStatus) << c.strArgs;
        EXPECT_NE(preview.strErr.find(c.strMessage), std::string::npos) << c.strArgs << ": " << preview.strErr;
        EXPECT_FALSE(fs::exists(dir / "out.png")) << c.strArgs;
    }
}

namespace {

// The columns and rows that hold ink in the '.'/'#' rows of matrix
// nMatrix (nHeight rows each) that --show prints.
struct InkSpan {
    // All four are inclusive, and -1 means that no ink was found. The defaulted comparison covers
    // the four together, so two spans are equal only when every edge agrees.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool operator==(const InkSpan&) const = default;
};

InkSpan SpanOfRows(const std::string& strShow, int nWidth, int nHeight, int nMatrix)
{
    InkSpan span;
    std::istringstream lines(strShow);
    // Counting begins below zero so that earlier matrices are passed over: for nMatrix 1 and 20
    // rows it starts at -20, and row 0 is the first row of the second matrix. Lines that are no
    // matrix row are not counted.
    int row = -nMatrix * nHeight;
    for (std::string line; std::getline(lines, line);) {
        if (static_cast<int>(line.size()) != nWidth || line.find_first_not_of(".#") != std::string::npos)
            continue;
        for (int x = 0; x < nWidth && row >= 0 && row < nHeight; ++x) {
            if (line[static_cast<std::size_t>(x)] != '#')
                continue;
            span.left = span.left < 0 ? x : std::min(span.left, x);
            span.right = std::max(span.right, x);
            // Rows come in rising order, so the first inked one sets the top for good and the last
            // one leaves its number in bottom. Columns come in any order across rows and need min
            // and max.
            span.top = span.top < 0 ? row : span.top;
            span.bottom = row;
        }
        ++row;
    }
    return span;
}

}  // namespace

// Each character is drawn in a matrix of its own, its box holding its ink,
// on one baseline. Zell Outline's '?' is inked in the top row and both
// columns of its box.
TEST_F(ZellCliTest, ShowPrintsEachCharactersBoxAndAdvance)
{
    // The cell is much wider and higher than the glyphs, so the edges of the ink can be compared
    // with the box without the cell cutting them.
    const std::string font = " --font 'Zell Outline' --size 16 --cell 48x20";
    const RunResult pair = Run("--show '永?'" + font);
    const RunResult first = Run("--show 永" + font);
    ASSERT_EQ(pair.nStatus, 0) << pair.strErr;
    struct Box {
        int w = 0, h = 0, left = 0, top = 0, advance = 0;
    } yong, question;
    for (auto [strChar, pBox] : {std::pair{std::string("永"), &yong}, std::pair{std::string("?"), &question}}) {
        const std::string line = BoxLine(pair.strOut, strChar);
        // The character is skipped by its length in bytes, three for 永 and one for '?'. All five
        // numbers must be read, or the test stops before it compares boxes that were only partly
        // filled.
        ASSERT_EQ(std::sscanf(line.c_str() + strChar.size(), ": box %dx%d at left %d top %d, advance %d", &pBox->w,
                              &pBox->h, &pBox->left, &pBox->top, &pBox->advance),
                  5)
            << pair.strOut;
    }
    EXPECT_EQ(BoxLine(first.strOut, "永"), BoxLine(pair.strOut, "永"));

    const InkSpan second = SpanOfRows(pair.strOut, 48, 20, 1);
    EXPECT_EQ(second.left, question.left);
    // The box's last column is left + w - 1: a box 3 wide at left 2 covers columns 2 to 4.
    EXPECT_EQ(second.right, question.left + question.w - 1);
    const InkSpan alone = SpanOfRows(first.strOut, 48, 20, 0);
    EXPECT_EQ(SpanOfRows(pair.strOut, 48, 20, 0), alone) << "the first matrix is the first character's";
    // A box's top is its height above the baseline, so the first inked row plus that height gives
    // the baseline: ink from row 3 with a top of 12 puts it on row 15. The ink of 永, drawn in the
    // other matrix, must lie in its own box measured from the same row.
    const int baseline = second.top + question.top;  // '?' is inked in its first row
    EXPECT_GE(alone.left, yong.left);
    EXPECT_LE(alone.right, yong.left + yong.w - 1);
    EXPECT_GE(alone.top, baseline - yong.top);
    EXPECT_LE(alone.bottom, baseline - yong.top + yong.h - 1);

    // The line of a space starts with the space itself. It has no ink, hence the 0x0 box, but
    // still an advance.
    const std::string blank = BoxLine(Run("--show ' A'" + font).strOut, " ");
    EXPECT_TRUE(blank.starts_with(" : box 0x0 at left 0 top 0, advance ")) << blank;
    EXPECT_TRUE(blank.ends_with(" (no glyph)")) << blank;
}

// The fixture tree's 23 GBK characters and one emoji without a code; with
// --text and --charset the union, each character once.
TEST_F(ZellCliTest, StringsOfTakesTheFirmwareStringsAndAddsUpWithTextAndSet)
{
    const std::string tree = "'" ZELL_FIXTURES "/strings'";
    const RunResult r = Run("--strings-of " + tree + " --text 永 --font 'Zell Test' -o out.h");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    // The note splits the 24 characters asked into 4 drawn, 19 without a glyph and 1 without a
    // code. The header counts 23, because a missing glyph keeps its place and only the character
    // without a code is dropped; 永 from --text is already in the tree and adds nothing.
    EXPECT_EQ(HeaderCount(Slurp(dir / "out.h")), 23);
    EXPECT_NE(r.strErr.find("note: set: 24 characters asked, 4 drawn, 19 without a glyph in any face, 1 without"),
              std::string::npos)
        << r.strErr;

    const RunResult set = Run("--strings-of " + tree + " --charset gb2312-hanzi -o out.h");
    EXPECT_EQ(set.nStatus, 0) << set.strErr;
    // The count is that of the set alone, as the characters of the tree are already in it.
    EXPECT_EQ(HeaderCount(Slurp(dir / "out.h")), 6763);

    // An option directly after --strings-of leaves it without a path, which is a command line
    // error, as is joining it with INPUT. A path that does not exist is found out only when it is
    // read, and gives status 1.
    EXPECT_EQ(Run("--strings-of --text 永").nStatus, 2);
    EXPECT_EQ(Run("'" + sample + "' --strings-of " + tree).nStatus, 2);
    const RunResult missing = Run("--strings-of nowhere.c -o out2.h");
    EXPECT_EQ(missing.nStatus, 1);
    EXPECT_EQ(missing.strErr, "zell-cli: nowhere.c: no such file or folder\n");
    EXPECT_FALSE(fs::exists(dir / "out2.h"));
}

// A fallback named by its face draws with that face even when it covers
// no GB2312 (a Latin face for the letters the main face lacks), never with
// a GB2312 face in its place; in a collection, the face of that family.
TEST_F(ZellCliTest, FallbackDrawsWithTheFaceItNames)
{
    const struct {
        const char* pArgs;
        const char* pChar;
        const char* pFrom;
    } kCases[] = {
        {"--show 永A --font 'Zell Test' --fallback 'Zell Latin' --size 6", "A", " (from Zell Latin)"},
        {"--show 永? --font 'Zell Test' --fallback 'Zell Pair' --size 16", "?", " (from Zell Pair)"},
        {"--show 永? --font 'Zell Test' --fallback 'Zell Pair Mono' --size 16", "?", " (from Zell Pair Mono)"},
    };
    for (const auto& c : kCases) {
        const RunResult r = Run(c.pArgs);
        ASSERT_EQ(r.nStatus, 0) << c.pArgs << ": " << r.strErr;
        // The ending of the box line names the face that drew, so a substituted face shows up here
        // even when its glyph looks the same. In the last two cases only the family name tells the
        // two faces of the collection apart.
        EXPECT_TRUE(BoxLine(r.strOut, c.pChar).ends_with(c.pFrom)) << c.pArgs << ": " << r.strOut;
    }
}

// A format call's %d brings the digits and '-' (not '%' and 'd'), an
// LV_SYMBOL_* name its code point, and a %s is named by file and line:
// 温度：°C, ten digits, '-', U+F013, ' ', 设置.
TEST_F(ZellCliTest, StringsOfReadsFormatsAndSymbols)
{
    WriteFile(dir / "ui.c", "void f(void)\n{\n    lv_label_set_text_fmt(l, \"温度：%d°C\", t);\n"
                            "    lv_label_set_text(b, LV_SYMBOL_SETTINGS \" 设置\");\n"
                            "    lv_label_set_text_fmt(n, \"%s\", name);\n}\n");
    const RunResult r = Run("--strings-of ui.c --format lvgl --font 'Zell Test' -o out.c");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    // 温, 度, ：, ° and C make 5, the ten digits and '-' 11 more, then the symbol, the space, 设 and
    // 置: 20 in all.
    EXPECT_NE(r.strErr.find("note: set: 20 characters asked,"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find("zell-cli: note: 1 %s or %c conversion prints characters the sources do not show (add "
                            "them with --text): ui.c:5 %s\n"),
              std::string::npos)
        << r.strErr;
    // The same sources in a format found by GBK code: the symbol has no such code and must be
    // named as left out, while the LVGL font can hold it by its code point.
    const RunResult gbk = Run("--strings-of ui.c --font 'Zell Test' -o out.h");
    EXPECT_NE(gbk.strErr.find("1 character has no GBK code and was left out: U+F013"), std::string::npos) << gbk.strErr;
}

// The last note says what was written; a budget or the 8051's code space
// refuses data that exceeds it, with no file and nothing on standard output.
TEST_F(ZellCliTest, SizesAreNotedAndLimitsRefuseWithoutAFile)
{
    // Two 16x16 glyphs of 32 bytes make 64, and their 2-byte codes 4 more. A library needs no
    // index, as the place of a glyph follows from its code.
    EXPECT_EQ(Run("--text 永一 --format c -o out.c").strErr,
              "zell-cli: note: wrote 2 glyphs, 64 glyph bytes, 4 index bytes, 68 bytes in all\n");
    EXPECT_EQ(Run("--text 永一 --format library -o out.bin").strErr,
              "zell-cli: note: wrote 8178 glyphs, 261696 glyph bytes, 0 index bytes, 261696 bytes in all\n");

    // 6763 glyphs of 32 bytes and a 2-byte code each: 229942 bytes.
    const std::string hanzi = "--charset gb2312-hanzi --format c";
    // A budget equal to the size is enough; one byte less is refused. How many glyphs would fit is
    // the limit divided by the bytes of one glyph with its code: 65536 / 34 gives 1927, at 12 px
    // 65536 / 26 gives 2520, and at 8 px 65536 / 10 gives 6553. A library has no codes, so 261120
    // / 32 gives 8160.
    const struct {
        std::string args;
        int nStatus;
        const char* pszSaid;
    } cases[] = {
        {hanzi + " --budget 229942", 0, "wrote 6763 glyphs, 216416 glyph bytes, 13526 index bytes, 229942 bytes"},
        {hanzi + " --budget 229941", 1, "229942 bytes, more than --budget 229941 bytes; 6762 glyphs of this size fit"},
        {hanzi + " --budget 64K", 1, "more than --budget 65536 bytes; 1927 glyphs of this size fit"},
        {hanzi + " --toolchain sdcc", 1, "more than the 8051's 64 KiB of code space; 1927 glyphs of this size fit"},
        {hanzi + " --toolchain c51 --size 12", 1, "175838 bytes, more than the 8051's 64 KiB of code space; 2520"},
        {hanzi + " --toolchain c51 --size 8", 1, "67630 bytes, more than the 8051's 64 KiB of code space; 6553"},
        {"--charset gb2312 --format library --budget 1M", 0, "wrote 8178 glyphs"},
        {"--charset gb2312 --format library --budget 255K", 1, "more than --budget 261120 bytes; 8160 glyphs"},
    };
    for (const auto& c : cases) {
        // Removed before each case, or the file of a case that passed would still be there when a
        // refused one is checked.
        fs::remove(dir / "big.c");
        const RunResult r = Run(c.args + " -o big.c");
        EXPECT_EQ(r.nStatus, c.nStatus) << c.args << '\n' << r.strErr;
        EXPECT_EQ(fs::exists(dir / "big.c"), c.nStatus == 0) << c.args;
        EXPECT_NE(r.strErr.find(c.pszSaid), std::string::npos) << c.args << '\n' << r.strErr;
    }
    // Nothing may reach standard output, so the size has to be known and judged before the first
    // byte is written.
    const RunResult streamed = Run(hanzi + " --toolchain sdcc");
    EXPECT_EQ(streamed.nStatus, 1);
    EXPECT_EQ(streamed.strOut, "");

    // Zero, an unknown suffix, a suffix without a number, a negative number and one too large for
    // 64 bits are all errors of the command line.
    for (const char* pszBad : {"0", "12Q", "K", "-5", "99999999999999999999"})
        EXPECT_EQ(Run(std::string("--text 永 --budget ") + pszBad).nStatus, 2) << pszBad;
}

namespace {

// The leftmost column of the longest run of ink along any row of the
// picture: where the stroke of "一" starts.
int StrokeStart(const std::string& png)
{
    // Pixels darker than 128 count as ink. Each row is walked run by run: a run is passed over as
    // a whole and a light pixel singly, which is why the step is at least 1. Among runs of equal
    // length the first one stays, and a picture without ink gives -1.
    const ReadBack picture = ReadPng(png.data(), png.size());
    int nBest = 0;
    int nStart = -1;
    for (int y = 0; y < picture.nHeight; ++y) {
        for (int x = 0; x < picture.nWidth;) {
            int n = 0;
            while (x + n < picture.nWidth && picture.At(x + n, y) < 128)
                ++n;
            if (n > nBest) {
                nBest = n;
                nStart = x;
            }
            x += std::max(n, 1);
        }
    }
    return nStart;
}

}  // namespace

// A proportional format sets each glyph by its advance, so the "一" after a
// narrow "i" starts that advance further on; a fixed cell puts it a whole
// cell on, the same in every fixed-cell format.
TEST_F(ZellCliTest, ProportionalPreviewSetsANarrowGlyphByItsAdvance)
{
    // Measures how far "i" moves the stroke of 一. The stroke's position alone is subtracted, so
    // the blank space in front of it within its own glyph cancels out.
    const auto shift = [&](const std::string& strFormat) {
        const auto stroke = [&](const char* pszText) {
            const std::string args = std::string("--preview '") + pszText + "' --display 64x16 --size 16 " + strFormat +
                                     " --png p.png";
            EXPECT_EQ(Run(args).nStatus, 0) << args;
            return StrokeStart(Slurp(dir / "p.png"));
        };
        const int nAlone = stroke("一");
        // A start of -1 would mean that no stroke was found, and the difference would then look
        // like a shift.
        EXPECT_GE(nAlone, 0) << strFormat;
        return stroke("i一") - nAlone;
    };
    const int nCell = shift("");
    // At size 16 the fixed cell is 16 wide, and the narrow "i" takes all of it. The proportional
    // formats must land between 0 and that.
    EXPECT_EQ(nCell, 16);
    EXPECT_EQ(shift("--format c"), nCell);
    for (const char* pszFormat : {"--format u8g2", "--format gfx"}) {
        const int nShift = shift(pszFormat);
        EXPECT_GT(nShift, 0) << pszFormat;
        EXPECT_LT(nShift, nCell) << pszFormat;
    }
}

namespace {

// The '.'/'#' matrices of nWidth columns in an output, in order.
std::vector<std::string> Matrices(const std::string& strOut, int nWidth)
{
    std::vector<std::string> matrices;
    std::istringstream lines(strOut);
    bool bInMatrix = false;
    for (std::string line; std::getline(lines, line);) {
        // A matrix begins at a row that follows some other line, so matrices with nothing between
        // them would be joined into one. The callers check how many they get.
        const bool bRow = static_cast<int>(line.size()) == nWidth && line.find_first_not_of(".#") == std::string::npos;
        if (bRow && !bInMatrix)
            matrices.emplace_back();
        if (bRow)
            matrices.back() += line + "\n";
        bInMatrix = bRow;
    }
    return matrices;
}

}  // namespace

// --show draws every character of its text, each as generation with the
// same settings draws it: fitted as a set, at the fitted size.
TEST_F(ZellCliTest, ShowDrawsEveryCharacterAsGenerationDoes)
{
    // The string begins with a space and brings its own quotes, so it can be put directly behind
    // --text or --show.
    const std::string text = " '〖一g永'";  // in GBK order, as the glyph data file lists them
    const struct {
        const char* settings;
        int nWidth;
    } cases[] = {{"--cell 14x14 --fit", 14}, {"--cell 16x20 --fit --align 3", 16}, {"--cell 16x16", 16}};
    for (const auto& [settings, nWidth] : cases) {
        const std::string font = std::string(" --font 'WenQuanYi Zen Hei' --size 16 ") + settings;
        ASSERT_EQ(Run("--text" + text + font + " -o glyphs.txt").nStatus, 0) << settings;
        const RunResult decoded = Run("--decode glyphs.txt");
        const RunResult shown = Run("--show" + text + font);
        ASSERT_EQ(shown.nStatus, 0) << shown.strErr;
        const std::vector<std::string> written = Matrices(decoded.strOut, nWidth);
        EXPECT_EQ(written.size(), 3u) << settings << ": 'g' is ASCII, left out of the glyph data file";
        std::vector<std::string> drawn = Matrices(shown.strOut, nWidth);
        ASSERT_EQ(drawn.size(), 4u) << settings << ": a matrix for every character\n" << shown.strOut;
        // 'g' is the third character of the text, so its matrix is at index 2. The glyph data file
        // has none for it, and the other three must match in order.
        drawn.erase(drawn.begin() + 2);
        EXPECT_EQ(drawn, written) << settings;
    }
}

// Grey rows cut to their ink: blank rows and columns at the edges dropped.
std::string InkOf(const std::vector<std::string>& rows)
{
    // The starting values are chosen so that rows without any ink leave top above bottom, and the
    // result is an empty string. right is one past the last inked column. Blank rows between inked
    // ones are kept, and each must be at least left characters long, as substr throws beyond the
    // end.
    std::size_t top = rows.size(), bottom = 0, left = std::string::npos, right = 0;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::size_t first = rows[y].find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        top = std::min(top, y), bottom = y + 1;
        left = std::min(left, first), right = std::max(right, rows[y].find_last_not_of(' ') + 1);
    }
    std::string ink;
    for (std::size_t y = top; y < bottom; ++y)
        ink += rows[y].substr(left, right - left) + "\n";
    return ink;
}

// The grey glyphs --decode prints of an LVGL font, each after its "c U+XXXX" line.
std::vector<std::string> DecodedGreyGlyphs(const std::string& strOut)
{
    std::vector<std::vector<std::string>> boxes;
    std::istringstream lines(strOut);
    // Every line after a head belongs to that glyph until the next head comes; lines before the
    // first head are dropped.
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" U+") != std::string::npos)
            boxes.emplace_back();
        else if (!boxes.empty())
            boxes.back().push_back(line);
    }
    std::vector<std::string> glyphs;
    for (const auto& rows : boxes)
        glyphs.push_back(InkOf(rows));
    return glyphs;
}

// The grey cells --show prints after its face, extent and nChars box lines.
std::vector<std::string> ShownGreyGlyphs(const std::string& strOut, int nChars, int nHeight)
{
    std::istringstream lines(strOut);
    std::string line;
    // Skips the face line, the extent line and one box line per character, five lines for three
    // characters. nChars must therefore be the exact number of characters in the text.
    for (int i = 0; i < 2 + nChars; ++i)
        std::getline(lines, line);
    std::vector<std::string> glyphs;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        rows.push_back(line);
        // Grey rows can consist of spaces alone, so a glyph's end cannot be seen in the text and
        // is found by counting nHeight lines.
        if (static_cast<int>(rows.size()) == nHeight)
            glyphs.push_back(InkOf(rows)), rows.clear();
    }
    return glyphs;
}

// --show --bpp draws the grey glyphs an LVGL font of the same settings
// holds: fitted as that font fits its grey ink, at the size it draws.
TEST_F(ZellCliTest, ShowDrawsGreyLevelsAsTheLvglFontHoldsThem)
{
    const std::string text = " 'g〖永'";  // in code point order, as the font lists them
    const struct {
        const char* settings;
        int nHeight;
    } cases[] = {{"--cell 14x14 --fit", 14}, {"--cell 16x20 --fit --align 3", 20}, {"--cell 16x16", 16}};
    for (const auto& [settings, nHeight] : cases) {
        const std::string font = std::string(" --font 'WenQuanYi Zen Hei' --size 16 --bpp 4 ") + settings;
        ASSERT_EQ(Run("--text" + text + font + " --format lvgl -o font.c").nStatus, 0) << settings;
        const RunResult decoded = Run("--decode font.c --format lvgl");
        const RunResult shown = Run("--show" + text + font);
        ASSERT_EQ(shown.nStatus, 0) << shown.strErr;
        const std::vector<std::string> held = DecodedGreyGlyphs(decoded.strOut);
        // LVGL fonts hold characters by code point, so 'g' is included here and all three must be
        // there.
        ASSERT_EQ(held.size(), 3u) << settings << '\n' << decoded.strOut;
        // --show prints whole cells while the font stores trimmed boxes, so both sides are cut to
        // their ink before they are compared. A difference in size, shape or grey level still
        // shows; one in position does not.
        EXPECT_EQ(ShownGreyGlyphs(shown.strOut, 3, nHeight), held) << settings << '\n' << shown.strOut;
    }
}

// A proportional font's boxes are the glyphs' ink, trimmed: every box
// --decode prints has ink in its top and bottom rows and its left and right
// columns.
TEST_F(ZellCliTest, ProportionalBoxesHaveNoBlankEdges)
{
    const std::string text = " --text '永和九年，忄土木jgpqy|()[]{}@Q.'";
    for (const char* face : {"AR PL SungtiL GB", "WenQuanYi Zen Hei"}) {
        for (const char* format : {"u8g2", "gfx", "lvgl"}) {
            for (const char* size : {"12", "16"}) {
                const std::string args = text + " --font '" + face + "' --size " + size + " --format " + format;
                ASSERT_EQ(Run(args + " -o font.h").nStatus, 0) << args;
                const RunResult decoded = Run("--decode font.h --format " + std::string(format));
                ASSERT_EQ(decoded.nStatus, 0) << decoded.strErr;
                std::istringstream lines(decoded.strOut);
                std::vector<std::string> rows;
                std::string head;
                // Checks the glyph collected so far. It runs whenever a new head comes and once
                // more after the loop, since no head follows the last glyph. A glyph without rows
                // is passed over.
                const auto check = [&] {
                    if (rows.empty())
                        return;
                    const auto inked = [](const std::string& row) { return row.find('#') != std::string::npos; };
                    EXPECT_TRUE(inked(rows.front()) && inked(rows.back())) << args << ": " << head;
                    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](auto& r) { return r.front() == '#'; }) &&
                                std::any_of(rows.begin(), rows.end(), [](auto& r) { return r.back() == '#'; }))
                        << args << ": " << head;
                };
                for (std::string line; std::getline(lines, line);) {
                    if (line.find(" U+") != std::string::npos) {
                        // The check has to come before the rows are cleared and the head replaced,
                        // so that a failure names the glyph the rows belong to.
                        check();
                        rows.clear();
                        head = line;
                    } else if (!line.empty() && line.find_first_not_of(".#") == std::string::npos) {
                        rows.push_back(line);
                    }
                }
                check();
            }
        }
    }
}

// With the default settings the proportional formats keep every glyph
// whole: no GB2312 character loses ink, one-bit or grey, in any of the
// faces at any size (GFX, whose 8-bit codes hold no whole set, with the
// characters that reach furthest).
TEST_F(ZellCliTest, WholeGlyphsLoseNoInk)
{
    const char* const kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::vector<std::string> faces = {"--font 'AR PL SungtiL GB'", "--font 'WenQuanYi Zen Hei'"};
    // This font is optional: where it is missing, the test says so and goes on with the other two
    // faces.
    if (std::filesystem::exists(kNoto))
        faces.push_back(std::string("--font-file ") + kNoto + " --face-index 2");
    else
        std::cout << "Noto Sans CJK SC left out: " << kNoto << " is not installed\n";
    for (const std::string& face : faces) {
        for (const char* size : {"12", "16", "24"}) {
            for (const char* format : {"--charset gb2312 --format u8g2", "--charset gb2312 --format lvgl --bpp 4",
                                       "--text '忄土木jgpqy|()[]{}@Q永，。' --format gfx"}) {
                const std::string args = face + " --size " + size + " " + format;
                const RunResult r = Run(args + " -o font.c");
                EXPECT_EQ(r.nStatus, 0) << args << '\n' << r.strErr;
                // Both notes about lost ink, the one for the font's own cell and the one for the
                // glyph cell, contain this word between spaces, so its absence rules out either.
                // Notes on other matters are allowed.
                EXPECT_EQ(r.strErr.find(" ink "), std::string::npos) << args << '\n' << r.strErr;
            }
        }
    }
}
