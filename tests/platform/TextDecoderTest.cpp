/*
 * Checks decoding of file bytes to code page 936 through two tables: inputs that must decode, and
 * inputs that must be refused with an exact message. Each row passes its bytes and a requested
 * encoding to DecodeText; the success test compares the text and the characters left out, the
 * error test the message and an empty text. With Auto the bytes decide the encoding, while a named
 * encoding overrides that choice. A last test covers the lookup of encodings by name.
 */
#include "platform/TextDecoder.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// "A联通" and a line end in code page 936.
const std::string kGbk = "A\xC1\xAA\xCD\xA8\r\n";
const std::string kUtf8 = "A\xE8\x81\x94\xE9\x80\x9A\r\n";
// The s suffix keeps the embedded NULs, at which a plain literal would end. Each pair is low byte
// first: 54 80 is U+8054, 1A 90 is U+901A.
const std::string kUtf16Le = "A\0\x54\x80\x1A\x90\r\0\n\0"s;
const std::string kUtf16Be = "\0A\x80\x54\x90\x1A\0\r\0\n"s;
// U+1F600 here and U+20000 below have no code in code page 936, so they serve as characters that
// must be left out.
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kExtB = "\xF0\xA0\x80\x80";

struct DecodeCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string expected;
    // Characters with no code, as UTF-8, one entry for each in order of first appearance: emoji,
    // A, U+20000, emoji gives two entries.
    std::vector<std::string> leftOut;
};

// The shared strings must stay defined above this table, since its entries copy them during
// initialization. Some literals are split because a hex escape takes in every hex digit that
// follows: "\xDE" joined to "A" would read as \xDEA.
const DecodeCase kCases[] = {
    {"GbkPassesThrough", kGbk, TextEncoding::Auto, kGbk, {}},
    {"Utf8WithoutBom", kUtf8, TextEncoding::Auto, kGbk, {}},
    {"Utf8WithBom", "\xEF\xBB\xBF" + kUtf8, TextEncoding::Auto, kGbk, {}},
    {"Utf16LeByBom", "\xFF\xFE" + kUtf16Le, TextEncoding::Auto, kGbk, {}},
    {"Utf16BeByBom", "\xFE\xFF" + kUtf16Be, TextEncoding::Auto, kGbk, {}},
    {"LianTongStaysGbk", "\xC1\xAA\xCD\xA8", TextEncoding::Auto, "\xC1\xAA\xCD\xA8", {}},
    {"TruncatedUtf8IsGbk", "\xB0\xA1\xE8\x81", TextEncoding::Auto, "\xB0\xA1\xE8\x81", {}},
    {"OverlongUtf8IsGbk", "a\xC0\xAF\xE8\x81\x94", TextEncoding::Auto, "a\xC0\xAF\xE8\x81\x94", {}},
    {"SurrogateInUtf8IsGbk", "\xED\xA0\x80\xE8\x81\x94", TextEncoding::Auto, "\xED\xA0\x80\xE8\x81\x94", {}},
    {"AboveUnicodeIsGbk", "\xF4\x90\x80\x80", TextEncoding::Auto, "\xF4\x90\x80\x80", {}},
    {"AsciiIsGbk", "abc\r\n", TextEncoding::Auto, "abc\r\n", {}},
    {"EmptyIsGbk", "", TextEncoding::Auto, "", {}},
    {"EmojiAndExtBLeftOutOnce",
     kEmoji + "A" + kExtB + kEmoji + "\xE8\x81\x94",
     TextEncoding::Auto,
     "A\xC1\xAA",
     {kEmoji, kExtB}},
    {"Utf16LeEmojiLeftOut",
     "\xFF\xFE\x3D\xD8\x00\xDE"
     "A\0"s,
     TextEncoding::Auto,
     "A",
     {kEmoji}},
    {"InvisibleCharsWithoutCodeLeftOut",
     "a\xE2\x80\x8B\xEF\xBB\xBF\xE8\x81\x94\xE2\x80\x8B",
     TextEncoding::Utf8,
     "a\xC1\xAA",
     {"\xE2\x80\x8B", "\xEF\xBB\xBF"}},
    {"EuroIsSingleByte", "\xE2\x82\xAC", TextEncoding::Auto, "\x80", {}},
    {"NamedGbkKeepsUtf8Bytes", kUtf8, TextEncoding::Gbk, kUtf8, {}},
    {"NamedGbkKeepsBom",
     "\xEF\xBB\xBF"
     "a",
     TextEncoding::Gbk,
     "\xEF\xBB\xBF"
     "a",
     {}},
    {"NamedUtf8ForAscii", "abc", TextEncoding::Utf8, "abc", {}},
    {"NamedUtf8DropsBom", "\xEF\xBB\xBF" + kUtf8, TextEncoding::Utf8, kGbk, {}},
    {"NamedUtf16WithoutBomIsLe", kUtf16Le, TextEncoding::Utf16, kGbk, {}},
    {"NamedUtf16FollowsBeBom", "\xFE\xFF" + kUtf16Be, TextEncoding::Utf16, kGbk, {}},
    {"NamedGbkReadsNulBytes", "a\0b"s, TextEncoding::Gbk, "a\0b"s, {}},
    {"NamedUtf8ReadsNulBytes", "a\0b"s, TextEncoding::Utf8, "a\0b"s, {}},
    {"AFewStrayBytesStayText", kGbk + "\x01\xFF", TextEncoding::Auto, kGbk + "\x01\xFF", {}},
};

class DecodeCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, GivesTheGbkFileBytes)
{
    const DecodeCase& c = GetParam();
    const DecodedText text = DecodeText(c.bytes, c.encoding);
    // Stops here on failure, printing the decoder's message instead of two pointless mismatches.
    ASSERT_TRUE(text.Ok()) << text.strError;
    EXPECT_EQ(text.strCp936, c.expected);
    EXPECT_EQ(text.vecLeftOut, c.leftOut);
}

// CaseName turns the name field into the test name, so names must be unique within a table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TextDecoder, DecodeCases, testing::ValuesIn(kCases), CaseName());

struct ErrorCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    // Compared whole. Offsets count from the start of the input, BOM included: a bad byte right
    // after a UTF-8 BOM is byte 3.
    std::string error;
};

// In the last row 01, 02 and 03 are no characters and C1 AA is one, hence 3 of 4, counting
// characters and not bytes.
const ErrorCase kErrors[] = {
    {"Utf8Truncated", "ab\xE8\x81", TextEncoding::Utf8, "invalid UTF-8 at byte 2"},
    {"Utf8Overlong",
     "\xEF\xBB\xBF"
     "\xC0\xAF",
     TextEncoding::Utf8, "invalid UTF-8 at byte 3"},
    {"Utf8Surrogate", "\xED\xB0\x80", TextEncoding::Utf8, "invalid UTF-8 at byte 0"},
    {"Utf8BomThenGbk",
     "\xEF\xBB\xBF"
     "\xC1\xAA",
     TextEncoding::Auto, "invalid UTF-8 at byte 3"},
    {"Utf16OddLength", "a\0b"s, TextEncoding::Utf16, "invalid UTF-16 at byte 2"},
    {"Utf16LoneHighSurrogate",
     "\xFF\xFE"
     "a\0\x3D\xD8"
     "b\0"s,
     TextEncoding::Auto, "invalid UTF-16 at byte 4"},
    {"Utf16LoneLowSurrogate", "\x00\xDC"s, TextEncoding::Utf16, "invalid UTF-16 at byte 0"},
    {"NulByteIsNoText", "ab\0cd"s, TextEncoding::Auto,
     "not a text file (a NUL byte at byte 2); name its encoding to read it anyway"},
    {"NulByteInUtf8IsNoText", kUtf8 + "\0"s, TextEncoding::Auto,
     "not a text file (a NUL byte at byte 9); name its encoding to read it anyway"},
    {"MostlyNoCharactersIsNoText", "\x01\x02\x03\xC1\xAA"s, TextEncoding::Auto,
     "not a text file (3 of its 4 characters are none); name its encoding to read it anyway"},
};

class DecodeErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(DecodeErrors, NameTheFirstBadByte)
{
    const ErrorCase& c = GetParam();
    const DecodedText text = DecodeText(c.bytes, c.encoding);
    EXPECT_EQ(text.strError, c.error);
    // A refused input must not hand back the part decoded before the bad byte.
    EXPECT_TRUE(text.strCp936.empty());
}

INSTANTIATE_TEST_SUITE_P(TextDecoder, DecodeErrors, testing::ValuesIn(kErrors), CaseName());

TEST(TextDecoder, EncodingNames)
{
    TextEncoding encoding = TextEncoding::Auto;
    EXPECT_TRUE(TextEncodingFromName("utf-16", encoding));
    EXPECT_EQ(encoding, TextEncoding::Utf16);
    EXPECT_TRUE(TextEncodingFromName("gbk", encoding));
    EXPECT_EQ(encoding, TextEncoding::Gbk);
    // Names match exactly, hyphen and case included. A failed lookup leaves the output alone, so
    // the value from "gbk" must still be there at the end.
    EXPECT_FALSE(TextEncodingFromName("utf8", encoding));
    EXPECT_FALSE(TextEncodingFromName("UTF-8", encoding));
    EXPECT_EQ(encoding, TextEncoding::Gbk);
}

}  // namespace
