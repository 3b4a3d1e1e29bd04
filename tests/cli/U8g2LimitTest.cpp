// The limits of --format u8g2: a font u8g2 cannot hold is refused with
// what passes the limit, and no file is written.
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

// zell-cli writing TEXT at nSize px as a u8g2 font to font.c in dir; the
// exit status, stderr in err.txt.
int WriteU8g2(const TestDir& dir, const std::string& text, int nSize, const std::string& extra = {})
{
    const std::string cmd = "cd '" + dir.String() + "' && '" ZELL_BINARY_DIR "/zell-cli' --text '" + text +
                            "' --font 'WenQuanYi Zen Hei' --size " + std::to_string(nSize) +
                            " --format u8g2 --name zell_font " + extra + " -o font.c 2> err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Refusal {
    const char* name;
    const char* text;
    int nSize;
    const char* said;   // what the message names
    const char* extra;  // more options
};

const Refusal kRefusals[] = {
    {"RecordOver255Bytes", "永龘", 100, "\xE2\x80\x9C龘\xE2\x80\x9D (U+9F98) at 100 px needs a glyph record of ", ""},
    // The fallback draws 😀, which the face lacks (a character no face has
    // is left out).
    {"CodePointAboveFFFF", "永\xF0\x9F\x98\x80", 16, "(U+1F600) lies beyond U+FFFF",
     "--fallback /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class U8g2Refusal : public testing::TestWithParam<Refusal> {};

TEST_P(U8g2Refusal, LimitIsReportedAndNoFileWritten)
{
    const Refusal& r = GetParam();
    TestDir dir("zell-u8g2-refusal");
    EXPECT_EQ(WriteU8g2(dir, r.text, r.nSize, r.extra), 1);
    const std::string err = Slurp(dir / "err.txt");
    EXPECT_NE(err.find(r.said), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "font.c"));
}

INSTANTIATE_TEST_SUITE_P(Limits, U8g2Refusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// The refusal of a glyph record over the limit names the largest size
// that holds it: that size writes the font, one pixel more does not.
TEST(U8g2RecordLimit, RefusalNamesTheLargestSizeThatFits)
{
    TestDir dir("zell-u8g2-largest");
    ASSERT_EQ(WriteU8g2(dir, "永龘", 100), 1);
    const std::string said = Slurp(dir / "err.txt");
    const std::string lead = "the largest size that holds it is ";
    const std::size_t at = said.find(lead);
    ASSERT_NE(at, std::string::npos) << said;
    const int nLargest = std::atoi(said.c_str() + at + lead.size());
    EXPECT_NE(said.find(std::to_string(nLargest) + " px"), std::string::npos) << said;
    ASSERT_GT(nLargest, 0) << said;
    ASSERT_LT(nLargest, 100) << said;
    EXPECT_EQ(WriteU8g2(dir, "永龘", nLargest), 0) << Slurp(dir / "err.txt");
    EXPECT_EQ(WriteU8g2(dir, "永龘", nLargest + 1), 1) << nLargest + 1 << " px";
    EXPECT_NE(Slurp(dir / "err.txt").find("龘"), std::string::npos) << Slurp(dir / "err.txt");
}

}  // namespace
