#include "platform/Cp936.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    const char* pBytes;
    char32_t expected;
};

// Windows' own table where other GBK tables differ: the middle dot and em
// dash of row A1, and the user-defined areas mapped to private use.
const CodeCase kCodes[] = {
    {"\xA1\xA4", 0x00B7}, {"\xA1\xAA", 0x2014}, {"\xAA\xA1", 0xE000}, {"\xAF\xFE", 0xE233}, {"\xF8\xA1", 0xE234},
    {"\xA1\x40", 0xE4C6}, {"\xD3\xC0", 0x6C38}, {"\xB0\xA1", 0x554A}, {"\x80", 0x20AC},     {"A", U'A'},
};

TEST(Cp936, DecodesWindowsTable)
{
    for (const CodeCase& c : kCodes)
        EXPECT_EQ(Cp936ToCodePoints(c.pBytes), std::u32string(1, c.expected)) << "code " << c.pBytes;
}

TEST(Cp936, TruncatedLeadByteDecodesToReplacement)
{
    EXPECT_EQ(Cp936ToCodePoints("A\x81"), U"A\uFFFD");
}

TEST(Cp936, Utf8RoundTripKeepsHanziAndPrivateUse)
{
    const std::string cp936 = "\xD3\xC0\xB0\xA1\xAA\xA1";
    const std::string utf8 = Cp936ToUtf8(cp936);
    EXPECT_EQ(utf8, "永啊\xEE\x80\x80");
    EXPECT_EQ(Utf8ToCp936(utf8), cp936);
}

TEST(Cp936, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp936("a한\xF0\x9F\x98\x80"
                          "b"),
              "a??b");
}

}  // namespace

// Two-byte entries converted together give each entry what it gives alone,
// also when one of them is no character, a single byte and a lead byte, or
// a byte pair that would pair up across entries.
TEST(Cp936, PairsGiveTheCodePointOfEachEntryAlone)
{
    const std::string lists[] = {
        std::string("\xD3\xC0\xB0\xA1\xAA\xA1\xA1\x40", 8),  // characters only: one conversion
        std::string("\xD3\xC0\x81\x30\xB0\xA1", 6),          // a lead byte before a digit
        std::string("\x80\xB0\xA1\xD3\xC0\xB0", 6),          // the euro, then pairs across entries
        std::string("\xB0\xA1\xFF\xFF\x41\x42", 6),          // no character, then ASCII
        std::string("\xB0\xA1\xD3", 3),                      // a half entry at the end is left out
    };
    for (const std::string& list : lists) {
        std::u32string expected;
        for (std::size_t i = 0; i + 2 <= list.size(); i += 2) {
            const std::u32string one = Cp936ToCodePoints(list.substr(i, 2));
            expected.push_back(one.size() == 1 && one[0] != U'\uFFFD' ? one[0] : 0);
        }
        EXPECT_EQ(Cp936PairCodePoints(list), expected) << list;
    }
}
