/*
 * Checks how a GBK text is reduced to the characters it uses. ExtractCharList must give the
 * two-byte codes sorted, without repeats and closed by two zero bytes, and ExtractAsciiList the
 * printable single bytes. Both have to step over the text in the same way, so that a trail byte is
 * not mistaken for a character. CompareCharCode is checked for its order alone.
 */
#include "document/CharList.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct ExtractCase {
    const char* name;
    Bytes input;
    Bytes block;  // the whole expected block, terminator included
};

// Bytes 81 to FE lead and take the next byte whatever it is, even a line end or zero. So B0 B0 A1
// 41 gives B0B0 and A141, not B0A1.
const ExtractCase kExtractCases[] = {
    {"SortsAndDropsDuplicates",
     {0xC4, 0xE3, 0x41, 0xBA, 0xC3, 0x0D, 0x0A, 0xC4, 0xE3, 0xB0, 0xA1},
     {0xB0, 0xA1, 0xBA, 0xC3, 0xC4, 0xE3, 0x00, 0x00}},
    {"LineFeedTakenAsTrail", {0xC4, 0x0A, 0x41}, {0xC4, 0x0A, 0x00, 0x00}},
    {"CarriageReturnAndZeroTakenAsTrail", {0xB0, 0x0D, 0x41, 0xB0, 0x00, 0x0A}, {0xB0, 0x00, 0xB0, 0x0D, 0x00, 0x00}},
    {"EmptyFile", {}, {0x00, 0x00}},
    {"AsciiAndLineEndsOnly", {'a', 'b', 0x0D, 0x0A, '1'}, {0x00, 0x00}},
    {"SingleBytes80AndFFDoNotPair", {0x80, 0x41, 0xFF, 0x42, 0xFF}, {0x00, 0x00}},
    {"ByteAfter80StillLeads", {0x80, 0xB0, 0xA1}, {0xB0, 0xA1, 0x00, 0x00}},
    {"TrailIsNotScannedAgain", {0xB0, 0xB0, 0xA1, 0x41}, {0xA1, 0x41, 0xB0, 0xB0, 0x00, 0x00}},
    {"OrderIsUnsigned", {0xFE, 0xA1, 0x81, 0x40}, {0x81, 0x40, 0xFE, 0xA1, 0x00, 0x00}},
    {"FinalLeadByteDropped", {0xC4, 0xE3, 0x41, 0xB0}, {0xC4, 0xE3, 0x00, 0x00}},
    {"LoneLeadByteDropped", {0xB0}, {0x00, 0x00}},
    {"ManyRepeatsOnce",
     {0xD3, 0xC0, 0xB0, 0xA1, 0xD3, 0xC0, 0xD3, 0xC0, 0xB0, 0xA1, 0xD3, 0xC0},
     {0xB0, 0xA1, 0xD3, 0xC0, 0x00, 0x00}},
};

class ExtractCharListCases : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractCharListCases, GivesBlockOfEntriesAndTerminator)
{
    const ExtractCase& c = GetParam();
    // Starts at -1 so that a count left unset is caught: -1 x 2 + 2 makes 0, while the shortest
    // block has 2 bytes.
    int nCount = -1;
    const auto pList = ExtractCharList(c.input.data(), c.input.size(), nCount);
    ASSERT_NE(pList, nullptr);
    // Must hold before the next line, which reads as many bytes as the expected block has.
    ASSERT_EQ(static_cast<std::size_t>(nCount) * 2 + 2, c.block.size());
    EXPECT_EQ(Bytes(pList.get(), pList.get() + c.block.size()), c.block);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExtractCharListCases, testing::ValuesIn(kExtractCases), CaseName());

TEST(ExtractAsciiList, KeepsPrintableSingleBytesOnceInCodeOrder)
{
    // Some literals are split because a hex escape takes in every hex digit after it: \x7F
    // followed directly by 2 would be read as one escape.
    const struct {
        const char* name;
        std::string input;
        std::string list;
    } cases[] = {
        {"sorted once", "zA a~ A", " Aaz~"},
        {"controls and DEL left out",
         "\t1\r\n\x7F"
         "2",
         "12"},
        {"trail letters are not ASCII",
         "\x81\x40\xB0\x7E"
         "B",
         "B"},
        {"last single byte kept",
         "\xC4\xE3"
         "q",
         "q"},
        {"lone lead byte at the end", "x\xB0", "x"},
        {"single bytes 80 and FF are no ASCII",
         "\x80"
         "a\xFF",
         "a"},
    };
    for (const auto& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.input.data());
        EXPECT_EQ(ExtractAsciiList(p, c.input.size()), c.list) << c.name;
    }
}

TEST(CompareCharCode, ComparesAsUnsigned16BitValues)
{
    const std::uint16_t low = 0x8140;
    const std::uint16_t high = 0xFEA1;
    // Only the sign of the result is part of the contract.
    EXPECT_LT(CompareCharCode(&low, &high), 0);
    EXPECT_GT(CompareCharCode(&high, &low), 0);
    EXPECT_EQ(CompareCharCode(&high, &high), 0);
}

}  // namespace
