/*
 * Checks the text written for a generated glyph file: the comment header, the block for each
 * character and the list of bytes. Two tests join these pieces as a finished file would and
 * compare the whole with a golden file. The others split the header at its line ends or compare
 * one piece with a literal string. The text is in code page 936, so expected Chinese text is
 * converted before it is compared, or the output is converted back to UTF-8.
 */
#include "document/GlyphFile.h"

#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The lines of a text, each without its CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only a full CR LF ends a line, so a lone LF, such as the one in the face name test, stays
    // inside its line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Anything after the last CR LF would otherwise be dropped without notice.
    EXPECT_EQ(start, text.size()) << "text does not end in CR LF";
    return lines;
}

// The face name is in code page 936 like the rest of the header. The cell of 16 x 8 differs from
// the 15 x 16 reference extent in TextSource, so a header that mixed the two up would show.
GlyphSettings TextSettings()
{
    GlyphSettings settings;
    settings.align = Align::TopRight;
    settings.strFaceName = Utf8ToCp936("宋体");
    settings.cell = {16, 8};
    return settings;
}

GlyphFileSource TextSource(int nCharCount)
{
    GlyphFileSource source;
    source.cxRef = 15;
    source.cyRef = 16;
    source.nCharCount = nCharCount;
    return source;
}

TEST(GlyphFile, TextSourceMatchesGolden)
{
    // 16 x 8 cell: the first glyph has its top row inked, the second its
    // leftmost column.
    std::vector<std::uint8_t> topRow(16 * 8, 0);
    std::vector<std::uint8_t> leftColumn(16 * 8, 0);
    for (int i = 0; i < 16; ++i)
        topRow[i] = 1;
    // Dot y * 16 is the first of row y, since the dots are stored row by row at the cell's width.
    for (int y = 0; y < 8; ++y)
        leftColumn[y * 16] = 1;

    const Cell cell{16, 8};
    // Each glyph packs to 16 bytes, two to a row: the first starts with 0xff 0xff and is then
    // zero, the second repeats 0x80 0x00.
    const std::string text = FormatFileHeader(TextSettings(), TextSource(2)) +
                             FormatGlyphBlock(0, "\xB0\xA1", PackGlyph(topRow, cell, ScanOrder::RowsHighLeft)) +
                             FormatGlyphBlock(1, "\xD3\xC0", PackGlyph(leftColumn, cell, ScanOrder::RowsHighLeft));
    EXPECT_EQ(text, ReadGolden("text_two_chars.txt"));
}

TEST(GlyphFile, BitmapSourceMatchesGolden)
{
    // Ten dots to a row, so a row ends inside a byte and the packing of a part-filled byte is
    // covered.
    const std::uint8_t matrixA[] = {
        1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1,
    };
    GlyphSettings settings = TextSettings();
    settings.align = Align::BottomRight;
    GlyphFileSource source;
    source.bBitmap = true;
    source.bitmap = {10, 3};
    // A bitmap is a single picture, so its body follows the header without the index and character
    // that a text block has.
    const std::string text = FormatFileHeader(settings, source) +
                             FormatGlyphBody(PackGlyph(matrixA, {10, 3}, ScanOrder::RowsHighLeft));
    EXPECT_EQ(text, ReadGolden("bitmap_10x3.txt"));
}

TEST(GlyphFile, TextWithoutCharactersIsHeaderAlone)
{
    const std::vector<std::string> lines = Lines(FormatFileHeader(TextSettings(), TextSource(0)));
    // The header is nine lines, and the count comes last. The ASSERT stops the test before a
    // shorter list is indexed.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], Utf8ToCp936("//字符数0 "));
}

TEST(GlyphFile, FaceNameBytesGoInUnchanged)
{
    GlyphSettings settings = TextSettings();
    settings.strFaceName = "\x81\x0A%d";  // not a valid character, and a format field
    const std::vector<std::string> lines = Lines(FormatFileHeader(settings, TextSource(1)));
    ASSERT_EQ(lines.size(), 9u);
    // The name is joined in as raw bytes, because converting it would alter the invalid pair. The
    // reference extent comes before the cell, each width first.
    EXPECT_EQ(lines[7], Utf8ToCp936("//字体:") + "\x81\x0A%d" + Utf8ToCp936(" 大小15*16点阵 取模大小16*8点阵 "));
}

// The expected lines are UTF-8, so the test converts the output back before comparing.
struct HeaderLinesCase {
    Align align;
    ScanOrder scanOrder;
    const char* alignLine;
    const char* scanLine;
};

class HeaderLines : public testing::TestWithParam<HeaderLinesCase> {};

TEST_P(HeaderLines, NameAlignmentAndScanOrder)
{
    const HeaderLinesCase& c = GetParam();
    GlyphSettings settings = TextSettings();
    settings.align = c.align;
    settings.scanOrder = c.scanOrder;
    const std::vector<std::string> lines = Lines(FormatFileHeader(settings, TextSource(1)));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(Cp936ToUtf8(lines[5]), c.alignLine);
    EXPECT_EQ(Cp936ToUtf8(lines[6]), c.scanLine);
}

// Each alignment is paired with a different scan order, so four cases cover both lines of the
// header.
INSTANTIATE_TEST_SUITE_P(
    EveryValue, HeaderLines,
    testing::Values(
        HeaderLinesCase{Align::TopLeft, ScanOrder::ColumnsHighBottom, "//对齐方式:左上", "//纵向取模 高位在下"},
        HeaderLinesCase{Align::BottomLeft, ScanOrder::ColumnsHighTop, "//对齐方式:左下", "//纵向取模 高位在上"},
        HeaderLinesCase{Align::TopRight, ScanOrder::RowsHighRight, "//对齐方式:右上", "//横向取模 高位在右"},
        HeaderLinesCase{Align::BottomRight, ScanOrder::RowsHighLeft, "//对齐方式:右下", "//横向取模 高位在左"}));

TEST(GlyphFile, BlockNamesIndexAndCharacter)
{
    const std::uint8_t zero = 0;
    // The index forms the array's name and the character goes into the comment beside it as its
    // two raw bytes.
    EXPECT_EQ(FormatGlyphBlock(41, "\xB0\xA1", {&zero, 1}), "hz41[]=\t\t\t\t//\xB0\xA1\r\n\r\n{\r\n0x00 \r\n};\r\n");
}

std::string Repeat(const std::string& token, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += token;
    return out;
}

// A line holds sixteen bytes. Each byte but the last is followed by a comma and a space, the last
// by a space alone. The break comes after every sixteenth byte, so 17 bytes leave one on a second
// line and 32 end in a break.
TEST(GlyphFile, ByteListTokensAndLineBreaks)
{
    const struct {
        const char* pszName;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"empty", {}, ""},
        {"two digits, comma but after the last", {0x0f, 0x10, 0xab}, "0x0f, 0x10, 0xab "},
        {"a break after the sixteenth", std::vector<std::uint8_t>(17, 0xff), Repeat("0xff, ", 16) + "\r\n0xff "},
        {"a full last line ends in a break", std::vector<std::uint8_t>(32, 0),
         Repeat("0x00, ", 16) + "\r\n" + Repeat("0x00, ", 15) + "0x00 \r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteList(c.bytes), c.expected) << c.pszName;
}

}  // namespace
