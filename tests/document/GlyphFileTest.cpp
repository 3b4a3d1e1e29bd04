#include "document/GlyphFile.h"

#include "engine/PackGlyph.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadGolden(const char* name)
{
    std::ifstream file(std::string(ZELL_FIXTURES) + "/golden/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The lines of a text, each without its CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end in CR LF";
    return lines;
}

GlyphFileHeader TextHeader(int nCharCount)
{
    GlyphFileHeader header;
    header.nAlign = 2;
    header.strFaceName = Utf8ToCp936("宋体");
    header.cxRef = 15;
    header.cyRef = 16;
    header.nCellWidth = 16;
    header.nCellHeight = 8;
    header.nCharCount = nCharCount;
    return header;
}

TEST(GlyphFile, TextSourceMatchesGolden)
{
    // 16 x 8 cell: the first glyph has its top row inked, the second its
    // leftmost column.
    std::vector<std::uint8_t> topRow(16 * 8, 0);
    std::vector<std::uint8_t> leftColumn(16 * 8, 0);
    for (int i = 0; i < 16; ++i)
        topRow[i] = 1;
    for (int y = 0; y < 8; ++y)
        leftColumn[y * 16] = 1;

    const std::string text = FormatFileHeader(TextHeader(2)) +
                             FormatGlyphBlock(0, "\xB0\xA1", PackGlyph(topRow.data(), 16, 8, 0)) +
                             FormatGlyphBlock(1, "\xD3\xC0", PackGlyph(leftColumn.data(), 16, 8, 0));
    EXPECT_EQ(text, ReadGolden("text_two_chars.txt"));
}

TEST(GlyphFile, BitmapSourceMatchesGolden)
{
    const std::uint8_t matrixA[] = {
        1, 0, 0, 0, 0, 0, 0, 1, 1, 0,
        0, 1, 1, 1, 1, 1, 1, 0, 0, 1,
        1, 1, 0, 0, 0, 0, 0, 0, 1, 1,
    };
    GlyphFileHeader header;
    header.nAlign = 3;
    header.bBitmap = true;
    header.nBitmapWidth = 10;
    header.nBitmapHeight = 3;
    const std::string text = FormatFileHeader(header) + FormatGlyphBody(PackGlyph(matrixA, 10, 3, 0));
    EXPECT_EQ(text, ReadGolden("bitmap_10x3.txt"));
}

TEST(GlyphFile, TextWithoutCharactersIsHeaderAlone)
{
    const std::vector<std::string> lines = Lines(FormatFileHeader(TextHeader(0)));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], Utf8ToCp936("//字符数0 "));
}

TEST(GlyphFile, FaceNameBytesGoInUnchanged)
{
    GlyphFileHeader header = TextHeader(1);
    header.strFaceName = "\x81\x0A%d";  // not a valid character, and a format field
    const std::vector<std::string> lines = Lines(FormatFileHeader(header));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], Utf8ToCp936("//字体:") + "\x81\x0A%d" +
                            Utf8ToCp936(" 大小15*16点阵 取模大小16*8点阵 "));
}

struct HeaderLinesCase {
    int nAlign;
    int nScanOrder;
    const char* alignLine;
    const char* scanLine;
};

class HeaderLines : public testing::TestWithParam<HeaderLinesCase> {};

TEST_P(HeaderLines, NameAlignmentAndScanOrder)
{
    const HeaderLinesCase& c = GetParam();
    GlyphFileHeader header = TextHeader(1);
    header.nAlign = c.nAlign;
    header.nScanOrder = c.nScanOrder;
    const std::vector<std::string> lines = Lines(FormatFileHeader(header));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(Cp936ToUtf8(lines[5]), c.alignLine);
    EXPECT_EQ(Cp936ToUtf8(lines[6]), c.scanLine);
}

INSTANTIATE_TEST_SUITE_P(EveryValue, HeaderLines,
                         testing::Values(HeaderLinesCase{0, 3, "//对齐方式:左上", "//纵向取模 高位在下"},
                                         HeaderLinesCase{1, 2, "//对齐方式:左下", "//纵向取模 高位在上"},
                                         HeaderLinesCase{2, 1, "//对齐方式:右上", "//横向取模 高位在右"},
                                         HeaderLinesCase{3, 0, "//对齐方式:右下", "//横向取模 高位在左"}));

TEST(GlyphFile, BlockNamesIndexAndCharacter)
{
    EXPECT_EQ(FormatGlyphBlock(41, "\xB0\xA1", "0x00 "),
              "hz41[]=\t\t\t\t//\xB0\xA1\r\n\r\n{\r\n0x00 \r\n};\r\n");
}

}  // namespace
