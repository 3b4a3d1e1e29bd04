/*
 * Checks the text that CharSetText builds for each character set, which is a run of two-byte codes
 * with nothing between them. Codes turns that text into numbers, and the table kSets gives each
 * set's size, its ends and some codes that must or must not be in it. Two further tests compare
 * whole texts, one set against another and both full sets against files a Python script writes,
 * and the last one covers the lookup of sets by name.
 */
#include "platform/CharSets.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Joins each byte pair with the lead byte high, so "\xB0\xA1" becomes 0xB0A1. The casts to
// unsigned char matter where char is signed, since 0xB0 would otherwise be negative and spoil the
// upper bits.
std::vector<unsigned> Codes(const std::string& text)
{
    std::vector<unsigned> codes;
    // An odd last byte is dropped without notice, so the caller checks the length first.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        codes.push_back(static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]));
    return codes;
}

bool Holds(const std::vector<unsigned>& codes, unsigned code)
{
    // A binary search needs ascending codes, which HoldEachCodeOnceInOrder checks before it calls
    // this.
    return std::binary_search(codes.begin(), codes.end(), code);
}

struct SetCase {
    const char* name;
    CharSet set;
    std::size_t nCount;
    unsigned nFirst;
    unsigned nLast;
    std::vector<unsigned> in;
    std::vector<unsigned> out;
};

// In and out: GB2312's row 2 starts at A2B1, GBK's roman numerals before it
// and its vertical forms in row 6 are not GB2312; the user-defined areas and
// unassigned cells are in no set; GBK's private-use characters are in GBK.
const SetCase kSets[] = {
    {"Gb2312",
     CharSet::Gb2312,
     7445,
     0xA1A1,
     0xF7FE,
     {0xA2B1, 0xA6D8, 0xA8E9, 0xA9EF, 0xB0A1, 0xD7F9},
     {0xA2A1, 0xA2AA, 0xA6E0, 0xA8BB, 0xA2E3, 0xAAA1, 0xD7FA, 0xA9A3}},
    {"Gb2312Hanzi",
     CharSet::Gb2312Hanzi,
     6763,
     0xB0A1,
     0xF7FE,
     {0xB0A1, 0xD3C0, 0xD7F9, 0xD8A1},
     {0xA1A1, 0xA3B0, 0xD7FA}},
    {"Gbk",
     CharSet::Gbk,
     21886,
     0x8140,
     0xFEA0,
     {0xA2A1, 0xA8BC, 0xA989, 0xA995, 0xFE50, 0xFEA0, 0xA6E0},
     {0xAAA1, 0xF8A1, 0xA140, 0xFEA1, 0xA2AB, 0xA17F}},
};

class SetCases : public testing::TestWithParam<SetCase> {};

TEST_P(SetCases, HoldEachCodeOnceInOrder)
{
    const SetCase& c = GetParam();
    const std::string text = CharSetText(c.set);
    ASSERT_EQ(text.size() % 2, 0u);
    const std::vector<unsigned> codes = Codes(text);
    // Stops the test on a wrong count, so front() and back() below are not reached with an empty
    // list.
    ASSERT_EQ(codes.size(), c.nCount);
    EXPECT_EQ(codes.front(), c.nFirst);
    EXPECT_EQ(codes.back(), c.nLast);
    // Looks for a neighbour pair where the left code is greater than or equal to the right one.
    // Finding none proves both the order and that no code comes twice.
    EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end());
    for (unsigned code : c.in)
        EXPECT_TRUE(Holds(codes, code)) << std::hex << code;
    for (unsigned code : c.out)
        EXPECT_FALSE(Holds(codes, code)) << std::hex << code;
}

INSTANTIATE_TEST_SUITE_P(CharSets, SetCases, testing::ValuesIn(kSets), CaseName());

TEST(CharSets, HanziAreTheTailOfGb2312)
{
    const std::string all = CharSetText(CharSet::Gb2312);
    const std::string hanzi = CharSetText(CharSet::Gb2312Hanzi);
    // With 7445 and 6763 codes this skips the first 682, which are 1364 bytes.
    EXPECT_EQ(all.substr(all.size() - hanzi.size()), hanzi);
}

// The benchmark inputs come from Python's codecs, a table of their own.
TEST(CharSets, AgreeWithTheBenchmarkInputs)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const TestDir dir("zell-charsets");
    const std::string cmd = "python3 '" ZELL_SOURCE_DIR "/bench/make-inputs.py' '" + dir.String() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto withoutLineEnds = [](std::string text) {
        // Removing single bytes cannot split a code, because GBK's trail bytes start at 0x40,
        // above CR and LF.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        return text;
    };
    EXPECT_EQ(withoutLineEnds(Slurp(dir / "gb2312.txt")), CharSetText(CharSet::Gb2312));
    EXPECT_EQ(withoutLineEnds(Slurp(dir / "gbk.txt")), CharSetText(CharSet::Gbk));
}

TEST(CharSets, Names)
{
    CharSet set = CharSet::Gbk;
    EXPECT_TRUE(CharSetFromName("gb2312-hanzi", set));
    EXPECT_EQ(set, CharSet::Gb2312Hanzi);
    // A refused name must leave the caller's value as it was.
    EXPECT_FALSE(CharSetFromName("gb18030", set));
    EXPECT_EQ(set, CharSet::Gb2312Hanzi);
}

}  // namespace
