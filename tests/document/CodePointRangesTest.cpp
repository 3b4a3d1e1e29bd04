#include "document/CodePointRanges.h"
#include "document/RangeFace.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePointRangesTest, ReadsCodePointsAndRangesOrRefusesThem)
{
    const struct {
        const char* ranges;
        std::u32string expected;  // empty: refused
    } kCases[] = {
        {"0x41-0x43", U"ABC"},
        {"U+4E00,65,0xF013", U"\u4E00A\uF013"},
        {"u+10FFFF", U"\U0010FFFF"},
        {"0x43-0x41", U""},
        {"0x110000", U""},
        {"0xD7FF-0xD800", U""},
        {"0x41,", U""},
        {"", U""},
        {"0x41-", U""},
        {"0x41-0x42-0x43", U""},
        {"A", U""},
    };
    for (const auto& c : kCases) {
        std::u32string codePoints = U"x";
        EXPECT_EQ(AppendCodePointRanges(c.ranges, codePoints), !c.expected.empty()) << c.ranges;
        EXPECT_EQ(codePoints, U"x" + c.expected) << c.ranges;
    }
}

// The text a range face is stored as reads back into the same range face:
// runs become ranges, single code points stay single, a face name goes
// back to UTF-8 and a font file stays as it is.
TEST(RangeFaceTest, TextReadsBackIntoTheSameRangeFace)
{
    const struct {
        RangeFace rangeFace;
        const char* text;
    } kCases[] = {
        {{U"ABC\u4E00\uF013\uF014", Utf8ToCp936("文泉驿正黑")}, "U+0041-U+0043,U+4E00,U+F013-U+F014=文泉驿正黑"},
        {{U"\U0010FFFF", "./icons.ttf"}, "U+10FFFF=./icons.ttf"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(RangeFaceText(c.rangeFace), c.text);
        EXPECT_EQ(ParseRangeFace(c.text), c.rangeFace) << c.text;
    }
}

// Ranges come out sorted and each code point once, the face after the first
// '='; text without ranges, '=' or a face is refused.
TEST(RangeFaceTest, ParsesRangesAndFaceOrRefuses)
{
    EXPECT_EQ(ParseRangeFace("0x43,0x41-0x43=a=b"), (RangeFace{U"ABC", "a=b"}));
    for (const char* bad : {"", "0x41", "0x41=", "=face", "0x43-0x41=face", "0xD800=face", "0x41,=face"})
        EXPECT_FALSE(ParseRangeFace(bad).has_value()) << bad;
}

}  // namespace
