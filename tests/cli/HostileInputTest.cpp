// zell-cli under hostile input and failing outputs: lying or oversized
// files to decode, inputs that are no regular file, standard output that
// cannot be written in each mode, a picture that must not damage what it
// replaces, unbounded standard input and too little memory.

#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const std::string kCli = ZELL_BINARY_DIR "/zell-cli";

struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// Runs zell-cli through the shell in dir; strBefore is put before the
// command (limits, a pipe feeding it).
RunResult Shell(const TestDir& dir, const std::string& args, const std::string& strBefore = {})
{
    const std::string cmd = "cd '" + dir.String() + "' && " + strBefore + " '" + kCli + "' " + args + " >'" +
                            (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
}

// How standard output fails.
enum class Sink { Full, Closed, BrokenPipe };

// Runs zell-cli with standard output failing as sink says, SIGPIPE
// ignored; the exit status, or -1 when a signal ended it.
RunResult RunIntoFailingOutput(const TestDir& dir, const std::vector<std::string>& args, Sink sink)
{
    int pipeFds[2] = {-1, -1};
    if (sink == Sink::BrokenPipe && pipe(pipeFds) != 0)
        return {-1, {}, "no pipe"};
    const std::string errPath = (dir / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_IGN);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        if (sink == Sink::Full)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else if (sink == Sink::Closed)
            close(STDOUT_FILENO);
        else
            dup2(pipeFds[1], STDOUT_FILENO);
        if (sink == Sink::BrokenPipe)
            close(pipeFds[0]);
        if (chdir(dir.String().c_str()) != 0)
            _exit(126);
        std::vector<const char*> argv = {kCli.c_str()};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        execv(kCli.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (sink == Sink::BrokenPipe) {
        close(pipeFds[0]);
        close(pipeFds[1]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, Slurp(errPath)};
}

// The folder's names but the captured output's.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "stdout" && entry.path().filename() != "stderr")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A glyph data file of one 16 x 16 glyph, as zell-cli writes it.
std::string OneGlyphFile(const TestDir& dir)
{
    EXPECT_EQ(Shell(dir, "--text 永 -o one.h").nStatus, 0);
    return Slurp(dir / "one.h");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

// Each file is refused with its reason, at once and in little memory (the
// address space is limited to 256 MiB: a header believed would need
// gigabytes), and nothing is printed.
TEST(HostileDecodeTest, LyingOversizedAndSpecialInputsAreRefused)
{
    const TestDir dir("zell-hostile");
    const std::string glyphFile = OneGlyphFile(dir);
    const std::string cellLine = Utf8ToCp936("取模大小16*16");
    std::string source;
    {
        const TestDir cdir("zell-hostile-c");
        ASSERT_EQ(Shell(cdir, "--text 永 --format c --name f -o f.c").nStatus, 0);
        source = Slurp(cdir / "f.c");
    }
    WriteFile(dir / "huge-cell.h", Replaced(glyphFile, cellLine, Utf8ToCp936("取模大小30000*30000")));
    WriteFile(dir / "int-max.h", Replaced(glyphFile, cellLine, Utf8ToCp936("取模大小2147483647*16")));
    WriteFile(dir / "negative.h", Replaced(glyphFile, cellLine, Utf8ToCp936("取模大小-16*16")));
    WriteFile(dir / "int-max.c", Replaced(source, "#define F_WIDTH 16", "#define F_WIDTH 2147483647"));
    WriteFile(dir / "short.h", Replaced(glyphFile, "0x", "0y"));
    WriteFile(dir / "tiny.bin", std::string(70000, '\x55'));
    ASSERT_EQ(truncate((dir / "tiny.bin").c_str(), 70000), 0);
    WriteFile(dir / "long.bin", "");
    ASSERT_EQ(truncate((dir / "long.bin").c_str(), (16 << 20) + 32), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);

    const struct {
        std::string args;
        std::string reason;
    } kCases[] = {
        {"--decode huge-cell.h --png out.png", "each side must be 1 to 400"},
        {"--decode int-max.h", "each side must be 1 to 400"},
        {"--decode negative.h", "each side must be 1 to 400"},
        {"--decode int-max.c --png out.png", "each side must be 1 to 400"},
        {"--decode short.h", "glyph 0 has"},
        {"--decode tiny.bin --format bin --cell 8x1", "more than 65536 glyphs"},
        {"--decode long.bin --format bin --cell 16x16", "16 MiB"},
        {"--decode fifo", "not a regular file"},
        {"--decode /dev/zero --format bin --cell 8x1", "not a regular file"},
    };
    const std::string limit = kAddressSanitizer ? "" : "ulimit -v 262144 &&";
    for (const auto& c : kCases) {
        const RunResult r = Shell(dir, c.args, limit);
        EXPECT_EQ(r.nStatus, 1) << c.args << ": " << r.strErr;
        EXPECT_NE(r.strErr.find(c.reason), std::string::npos) << c.args << ": " << r.strErr;
        EXPECT_EQ(r.strOut, "") << c.args;
    }
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// A character's bytes that are terminal controls are printed escaped.
TEST(HostileDecodeTest, ControlCharactersArePrintedEscaped)
{
    const TestDir dir("zell-hostile");
    const std::string glyphFile = OneGlyphFile(dir);
    WriteFile(dir / "escape.h", Replaced(glyphFile, "//" + Utf8ToCp936("永"), "//\x1b]0;"));
    const RunResult r = Shell(dir, "--decode escape.h");
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    EXPECT_EQ(r.strOut.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.strOut.rfind("\\x1B]0;", 0), 0u) << r.strOut.substr(0, 20);
}

// Every mode reports standard output that cannot be written, however it
// fails, and exits 1; none is ended by a signal.
TEST(HostileOutputTest, EachModeFailsWhenStandardOutputFails)
{
    const TestDir dir("zell-hostile");
    OneGlyphFile(dir);
    const std::vector<std::vector<std::string>> kModes = {
        {"--help"},
        {"--version"},
        {"--list-fonts"},
        {"--show", "永"},
        {"--decode", "one.h"},
        {"--text", "永"},
        {"--decode", "one.h", "--png", "one.png"},
        {"--text", "永", "-o", "/dev/stdout"},
        {"--preview", "永", "--png", "/dev/stdout"},
    };
    for (const Sink sink : {Sink::Full, Sink::Closed, Sink::BrokenPipe}) {
        for (const auto& args : kModes) {
            const RunResult r = RunIntoFailingOutput(dir, args, sink);
            const std::string what = ::testing::PrintToString(args) + " sink " + std::to_string(int(sink));
            EXPECT_EQ(r.nStatus, 1) << what << ": " << r.strErr;
            EXPECT_TRUE(r.strErr.find("standard output") != std::string::npos ||
                        r.strErr.find("/dev/stdout: cannot be written") != std::string::npos)
                << what << ": " << r.strErr;
            if (sink == Sink::Closed) {
                EXPECT_NE(r.strErr.find("the descriptor is closed"), std::string::npos) << what << ": " << r.strErr;
            }
        }
    }
    // Standard output's failure never put its text into the picture.
    const RunResult good = Shell(dir, "--decode one.h --png two.png");
    ASSERT_EQ(good.nStatus, 0);
    EXPECT_EQ(Slurp(dir / "one.png"), Slurp(dir / "two.png"));
}

// The picture takes the old one's place only when complete: a write that
// fails (a file size limit, as on a full disk) leaves the old picture and
// no temporary file; a name for the input, itself or through a link, is
// refused with the input as it was.
TEST(HostilePictureTest, PictureReplacesAtomicallyAndNeverTheInput)
{
    const TestDir dir("zell-hostile");
    ASSERT_EQ(Shell(dir, "--text 永和九年岁在癸丑 --size 120 -o big.h").nStatus, 0);
    WriteFile(dir / "old.png", "the old picture");
    fs::create_symlink("big.h", dir / "link.h");
    const std::vector<std::string> before = Listing(dir);

    // The limit would stop the decoded text as well: it goes nowhere.
    const std::string full = "cd '" + dir.String() + "' && trap '' XFSZ && ulimit -f 2 && '" + kCli +
                             "' --decode big.h --png old.png >/dev/null 2>stderr";
    EXPECT_EQ(WEXITSTATUS(std::system(full.c_str())), 1);
    EXPECT_NE(Slurp(dir / "stderr").find("old.png: cannot be written"), std::string::npos) << Slurp(dir / "stderr");
    EXPECT_EQ(Slurp(dir / "old.png"), "the old picture");
    EXPECT_EQ(Listing(dir), before);

    const std::string input = Slurp(dir / "big.h");
    for (const std::string name : {"big.h", "link.h", "./big.h"}) {
        const RunResult self = Shell(dir, "--decode big.h --png " + name);
        EXPECT_EQ(self.nStatus, 2) << name;
        EXPECT_NE(self.strErr.find("is an input of this run"), std::string::npos) << self.strErr;
        EXPECT_EQ(self.strOut, "") << name;
        EXPECT_EQ(Slurp(dir / "big.h"), input);
    }

    const RunResult done = Shell(dir, "--decode big.h --png old.png");
    EXPECT_EQ(done.nStatus, 0) << done.strErr;
    EXPECT_EQ(Slurp(dir / "old.png").substr(1, 3), "PNG");
    EXPECT_EQ(Listing(dir), before);
}

// Standard input is capped as text files are: a source without an end is
// refused with the same message, not read until memory runs out.
TEST(HostileInputTest, StandardInputHasTheTextFileCap)
{
    const TestDir dir("zell-hostile");
    WriteFile(dir / "large.txt", "");
    ASSERT_EQ(truncate((dir / "large.txt").c_str(), (256 << 20) + 1), 0);
    const RunResult file = Shell(dir, "large.txt -o out.h");
    const RunResult stdinput = Shell(dir, "- -o out.h < /dev/zero");
    EXPECT_EQ(file.nStatus, 1);
    EXPECT_EQ(stdinput.nStatus, 1);
    const std::string reason = file.strErr.substr(file.strErr.find("cannot be read"));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(stdinput.strErr, "zell-cli: standard input: " + reason);
    EXPECT_FALSE(fs::exists(dir / "out.h"));
}

// Out of memory ends with its message and status 1, the old output intact
// and no temporary file left.
TEST(HostileInputTest, OutOfMemoryIsAMessageAndLosesNothing)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
    const TestDir dir("zell-hostile");
    WriteFile(dir / "glyphs.bin", std::string(800 * 20000, '\x5A'));  // 800 glyphs of 400 x 400
    WriteFile(dir / "old.png", "the old picture");
    const std::vector<std::string> before = Listing(dir);
    const RunResult r = Shell(dir, "--decode glyphs.bin --format bin --cell 400x400 --png old.png",
                              "ulimit -v 200000 &&");
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_EQ(r.strErr, "zell-cli: out of memory while drawing the picture for old.png\n");
    EXPECT_EQ(Slurp(dir / "old.png"), "the old picture");
    EXPECT_EQ(Listing(dir), before);
}

// A refused bitmap is named with the real reason.
TEST(HostileInputTest, RefusedBitmapNamesItsReason)
{
    const TestDir dir("zell-hostile");
    const std::string bmp = Slurp(std::string(ZELL_FIXTURES) + "/bmpsuite/g/pal1.bmp");
    ASSERT_GT(bmp.size(), 100u);
    auto patched = [&bmp](std::size_t at, std::uint32_t value) {
        std::string out = bmp;
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
        return out;
    };
    const struct {
        const char* pszName;
        std::string bytes;
        std::string reason;
    } kCases[] = {
        {"short.bmp", bmp.substr(0, 30), "ends within its headers"},
        {"rows.bmp", bmp.substr(0, bmp.size() - 8), "ends before the last row"},
        {"large.bmp", patched(18, 2000000), "too large"},
        {"info.bmp", patched(14, 108), "40-byte info header"},
        {"rle.bmp", patched(30, 1), "run-length compressed"},
    };
    for (const auto& c : kCases) {
        WriteFile(dir / c.pszName, c.bytes);
        const RunResult r = Shell(dir, std::string(c.pszName) + " -o out.h");
        EXPECT_EQ(r.nStatus, 1) << c.pszName;
        EXPECT_NE(r.strErr.find(c.reason), std::string::npos) << c.pszName << ": " << r.strErr;
    }
    EXPECT_FALSE(fs::exists(dir / "out.h"));
}

// Ink wholly outside the cell gives an empty glyph: the LVGL writers once
// cut a box past the cell's dots and wrote heap bytes into the font.
TEST(HostileInputTest, InkWhollyOutsideTheCellIsAnEmptyGlyph)
{
    const TestDir dir("zell-hostile");
    for (const std::string format : {"lvgl", "lvgl-bin"}) {
        const RunResult made = Shell(dir, "--text 。 --size 100 --cell 16x16 --bpp 4 --format " + format + " -o font");
        ASSERT_EQ(made.nStatus, 0) << format << ": " << made.strErr;
        const RunResult decoded = Shell(dir, "--decode font --format " + format);
        EXPECT_EQ(decoded.nStatus, 0) << format << ": " << decoded.strErr;
        EXPECT_EQ(decoded.strOut, "。 U+3002: box 0x0 at left 0 top 0, advance 100\n") << format << ": no dots";
    }
}

// A font that states a huge ascent costs only its glyphs' real ink, for a
// fitted set and for glyphs drawn whole.
TEST(HostileInputTest, StatedMetricsDoNotSizeTheWork)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
    const TestDir dir("zell-hostile");
    std::string bdf = Slurp(std::string(ZELL_FIXTURES) + "/fonts/zelltest.bdf");
    const std::size_t at = bdf.find("FONT_ASCENT ");
    ASSERT_NE(at, std::string::npos);
    bdf.replace(at, bdf.find('\n', at) - at, "FONT_ASCENT 15000");
    WriteFile(dir / "tall.bdf", bdf);
    for (const std::string args : {"--fit -o out.txt", "--format u8g2 -o out.c", "--format lvgl --bpp 4 -o out.c"}) {
        const RunResult r = Shell(dir, "--text 永一口 --font-file tall.bdf --size 6 " + args, "ulimit -v 300000 &&");
        EXPECT_EQ(r.nStatus, 0) << args << ": " << r.strErr;
    }
}

// Every output refuses what is not its own to replace: a file the run reads
// (under any name), a folder, a socket; it writes a FIFO as a stream and a
// regular file through a link, and leaves each of them what it was.
TEST(HostileOutputTest, OutputsNeverReplaceInputsOrSpecialFiles)
{
    const TestDir dir("zell-hostile");
    fs::copy_file(std::string(ZELL_FIXTURES) + "/fonts/zelltest.bdf", dir / "x.bdf");
    OneGlyphFile(dir);
    WriteFile(dir / "ui.c", "const char* s = \"永和\";\n");
    fs::create_hard_link(dir / "ui.c", dir / "hard.c");
    fs::create_directory(dir / "folder");
    const std::string pySocket = "python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('sock')\"";
    ASSERT_EQ(std::system(("cd '" + dir.String() + "' && " + pySocket).c_str()), 0);
    const std::string preview = "--preview 永 --font-file x.bdf --png ";
    const struct {
        std::string args;
        int nStatus;
        std::string reason;
        const char* pszKept;  // the name that must keep its bytes and type
    } kCases[] = {
        {"--strings-of ui.c -o ui.c", 2, "ui.c: is an input of this run", "ui.c"},
        {"--strings-of ui.c -o hard.c", 2, "hard.c: is an input of this run", "ui.c"},
        {"--text 永 --font-file x.bdf -o x.bdf", 2, "x.bdf: is an input of this run", "x.bdf"},
        {"--text 永 --fallback ./x.bdf -o x.bdf", 2, "x.bdf: is an input of this run", "x.bdf"},
        {preview + "x.bdf", 2, "x.bdf: is an input of this run", "x.bdf"},
        {preview + "sock", 1, "sock: cannot be written: not a regular file", "sock"},
        {preview + "folder", 1, "folder: cannot be written: is a folder", "folder"},
        {"--decode one.h --png folder/", 1, "folder/: cannot be written: is a folder", "folder"},
        {"--text 永 -o folder", 1, "folder: cannot be written: is a folder", "folder"},
        {"--decode one.h --png one.h", 2, "one.h: is an input of this run", "one.h"},
    };
    for (const auto& c : kCases) {
        const fs::path kept = dir / c.pszKept;
        const fs::file_type type = fs::symlink_status(kept).type();
        const std::string bytes = fs::is_regular_file(kept) ? Slurp(kept) : "";
        const RunResult r = Shell(dir, c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.args << ": " << r.strErr;
        EXPECT_NE(r.strErr.find(c.reason), std::string::npos) << c.args << ": " << r.strErr;
        EXPECT_EQ(fs::symlink_status(kept).type(), type) << c.args;
        if (type == fs::file_type::regular) {
            EXPECT_EQ(Slurp(kept), bytes) << c.args;
        }
    }

    // A FIFO is written as it goes; a link is written through.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("real.png", dir / "link.png");
    for (const std::string name : {"pipe.png", "link.png"}) {
        const std::string reader = name == "pipe.png"
                                       ? "{ timeout 20 cat pipe.png > real.png 2>/dev/null </dev/null & } &&"
                                       : "";
        const RunResult r = Shell(dir, preview + name, reader);
        EXPECT_EQ(r.nStatus, 0) << name << ": " << r.strErr;
        for (int nWait = 0; nWait < 100 && Slurp(dir / "real.png").size() < 8; ++nWait)
            usleep(20000);
        EXPECT_EQ(Slurp(dir / "real.png").substr(1, 3), "PNG") << name;
        EXPECT_EQ(fs::symlink_status(dir / name).type(),
                  name == "pipe.png" ? fs::file_type::fifo : fs::file_type::symlink);
        fs::remove(dir / "real.png");
    }
}

// In a shared sticky folder (as /tmp) a link is followed only when it is
// the user's own or the folder owner's, as the kernel follows links there:
// another user's link to the victim's file does not redirect the output.
TEST(HostileOutputTest, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    const TestDir dir("zell-hostile");
    fs::create_directory(dir / "shared");
    ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
    WriteFile(dir / "victim.h", "the victim's");
    const uid_t nOther = 65534;
    const struct {
        const char* pszLink;
        uid_t linkOwner;
        uid_t folderOwner;
        bool bFollowed;
    } kCases[] = {
        {"others.h", nOther, getuid(), false},
        {"own.h", getuid(), getuid(), true},
        {"folder-owners.h", nOther, nOther, true},
    };
    for (const auto& c : kCases) {
        const fs::path link = dir / "shared" / c.pszLink;
        fs::create_symlink(dir / "victim.h", link);
        if (lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
            chown((dir / "shared").c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0) {
            std::cout << "skipped " << c.pszLink << ": links cannot be given to another user here\n";
            continue;
        }
        const RunResult r = Shell(dir, std::string("--text 永 -o shared/") + c.pszLink);
        EXPECT_EQ(r.nStatus, c.bFollowed ? 0 : 1) << c.pszLink << ": " << r.strErr;
        EXPECT_EQ(Slurp(dir / "victim.h") != "the victim's", c.bFollowed) << c.pszLink;
        EXPECT_TRUE(fs::is_symlink(link)) << c.pszLink;
        if (!c.bFollowed) {
            EXPECT_NE(r.strErr.find("a link of another user's"), std::string::npos) << r.strErr;
        }
        WriteFile(dir / "victim.h", "the victim's");
    }
    chown((dir / "shared").c_str(), getuid(), static_cast<gid_t>(-1));
}
