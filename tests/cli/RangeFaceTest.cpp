#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>

namespace {

// The line --show prints for a character, with the face that drew it.
std::string ShowLine(const std::string& shown, const std::string& strChar)
{
    const std::size_t at = shown.find("\n" + strChar + ": box");
    return at == std::string::npos ? "no line for " + strChar : shown.substr(at + 1, shown.find('\n', at + 1) - at - 1);
}

// A range face draws the code points of its ranges before the face does,
// those it has; the others, and those it lacks, are drawn as without it.
TEST(RangeFaceTest, DrawsItsCodePointsFirst)
{
    TestDir dir("zell-range-face");
    const std::string face = std::string(ZELL_FIXTURES) + "/fonts/zelltest-outline.ttf";  // has 永, no ASCII
    const std::string cli = "'" ZELL_BINARY_DIR "/zell-cli' --show 永A ";
    int nStatus = 0;
    const std::string plain = RunIn(dir, cli, nStatus);
    ASSERT_EQ(nStatus, 0) << plain;
    const struct {
        std::string ranges;
        bool bDrawsYong;  // the range face draws 永
    } kCases[] = {
        {"0x6C38", true},
        {"0x41,0x6C00-0x6CFF", true},
        {"0x41", false},  // a code point the face lacks
        {"0x6C39", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ranges);
        const std::string shown = RunIn(dir, cli + "--range-face '" + c.ranges + "=" + face + "'", nStatus);
        ASSERT_EQ(nStatus, 0) << shown;
        EXPECT_EQ(ShowLine(shown, "永").ends_with(" (from Zell Outline)"), c.bDrawsYong) << shown;
        EXPECT_EQ(ShowLine(shown, "永") == ShowLine(plain, "永"), !c.bDrawsYong) << shown;
        EXPECT_EQ(ShowLine(shown, "A"), ShowLine(plain, "A"));
    }

    const struct {
        std::string args;
        int nStatus;
        std::string message;
    } kErrors[] = {
        {"--range-face 0x41", 2,
         "zell-cli: bad value for --range-face: '0x41' (takes RANGES=FACE, as 0xF000-0xF2FF=./icons.ttf)\n"},
        {"--range-face 0x41-0x40=./a.ttf", 2,
         "zell-cli: bad value for --range-face: '0x41-0x40=./a.ttf' (takes RANGES=FACE, as "
         "0xF000-0xF2FF=./icons.ttf)\n"},
        {"--range-face 0x41=./missing.ttf", 1, "zell-cli: --range-face ./missing.ttf: "},
    };
    for (const auto& e : kErrors) {
        const std::string out = RunIn(dir, cli + e.args, nStatus);
        EXPECT_EQ(WEXITSTATUS(nStatus), e.nStatus) << e.args << out;
        EXPECT_TRUE(out.starts_with(e.message)) << e.args << out;
    }
}

}  // namespace
