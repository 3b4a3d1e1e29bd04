/*
 * Checks the text helpers for C sources against literal expected strings. Each table-driven test
 * runs its rows through one helper or a pair of them and compares what comes back, so a new rule
 * is covered by adding a row. The hex helpers append to the caller's string, while the label,
 * comment and name helpers return a new one. No state passes between the tests, so they may run in
 * any order.
 */
#include "document/formats/CText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CText, HexListsAndRows)
{
    const std::vector<std::uint8_t> five = {0x00, 0x0A, 0x7F, 0xA5, 0xFF};
    const struct {
        bool bRows;
        HexStyle style;
        std::size_t nPerRow;
        const char* want;
    } cases[] = {
        {false, {}, 16, "0x00, 0x0A, 0x7F, 0xA5, 0xFF"},
        {false, {2, HexCase::Lower}, 2, "0x00, 0x0a,\n    0x7f, 0xa5,\n    0xff"},
        {false, {4}, 5, "0x0000, 0x000A, 0x007F, 0x00A5, 0x00FF"},
        {true, {}, 3, "    0x00, 0x0A, 0x7F,\n    0xA5, 0xFF,\n"},
        {true, {}, 5, "    0x00, 0x0A, 0x7F, 0xA5, 0xFF,\n"},
        {true, {6, HexCase::Lower}, 4, "    0x000000, 0x00000a, 0x00007f, 0x0000a5,\n    0x0000ff,\n"},
    };
    for (const auto& c : cases) {
        // The bracket stands for text already in the buffer: a helper that assigned instead of
        // appending would lose it and fail every row.
        std::string out = "[";
        if (c.bRows)
            AppendHexRows(out, five, c.style, c.nPerRow);
        else
            AppendHexList(out, five, c.style, c.nPerRow, "\n    ");
        EXPECT_EQ(out, std::string("[") + c.want);
    }
    // Nothing for no values; a char is taken as the byte it holds.
    std::string out;
    AppendHexRows(out, std::vector<std::uint8_t>{}, {}, 8);
    EXPECT_EQ(out, "");
    // Where char is signed, 0x80 is -128, and widening it without going through unsigned char
    // would print as 0xFFFFFF80.
    AppendHexList(out, std::string("\x80\x01"), {}, 8, "\n");
    EXPECT_EQ(out, "0x80, 0x01");
    // A value wider than its digits keeps all of its own.
    EXPECT_EQ(CHex(0x1F600, 4), "0x1F600");
    EXPECT_EQ(HexDigits(0, 2), "00");
}

TEST(CText, CharLabelsStaySafeInComments)
{
    const struct {
        char32_t c;
        CharShown shown;
        const char* want;
    } cases[] = {
        {U'永', CharShown::Bare, "U+6C38 永"},        {U'永', CharShown::Quoted, "U+6C38 '永'"},
        {U'永', CharShown::Guarded, "U+6C38 \"永\""}, {U' ', CharShown::Bare, "U+0020"},
        {U' ', CharShown::Quoted, "U+0020 ' '"},      {U'\\', CharShown::Quoted, "U+005C '\\'"},
        {U'\\', CharShown::Guarded, "U+005C"},        {U'*', CharShown::Bare, "U+002A *"},
        {U'*', CharShown::Guarded, "U+002A"},         {U'/', CharShown::Guarded, "U+002F"},
        {U'\n', CharShown::Quoted, "U+000A"},         {0x7F, CharShown::Bare, "U+007F"},
        {0x85, CharShown::Bare, "U+0085 \xC2\x85"},   {0x85, CharShown::Guarded, "U+0085"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharLabel(c.c, c.shown), c.want) << static_cast<unsigned>(c.c);
    EXPECT_EQ(BlockComment("a */ b*/"), "/* a * / b* / */");
}

TEST(CText, NamesAndIdentifiers)
{
    const struct {
        const char* name;
        const char* says;  // what the refusal names; null for a name taken
    } cases[] = {
        {"_font9", nullptr},
        {"Zell_16x16", nullptr},
        {"integer", nullptr},
        {"font__16", nullptr},
        {"int", "keyword"},
        {"class", "keyword"},
        {"nullptr", "keyword"},
        {"xor_eq", "keyword"},
        {"__font", "reserved"},
        {"_Font", "reserved"},
        {"16x16", "not a C identifier"},
        {"font-16", "not a C identifier"},
        {"", "not a C identifier"},
    };
    for (const auto& c : cases) {
        // Both checks see every name and must agree on whether it is taken. An inner double
        // underscore passes, as in font__16, while a leading one is reserved.
        const std::string problem = CNameProblem(c.name);
        EXPECT_EQ(IsCIdentifier(c.name), c.says == nullptr) << c.name;
        if (c.says) {
            EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
        }
    }
}

}  // namespace
