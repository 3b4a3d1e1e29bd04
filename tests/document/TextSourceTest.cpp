// Text sources in any encoding, whole character sets, half-width ASCII
// glyphs and what a run reports it could not draw, on the fixture faces.
#include "document/CharList.h"
#include "document/GlyphFile.h"
#include "document/ZellDoc.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf16(const std::u16string& text, bool bBigEndian)
{
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bBigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

std::vector<unsigned char> ListOf(const std::string& cp936)
{
    int nCount = 0;
    const auto pList = ExtractCharList(reinterpret_cast<const unsigned char*>(cp936.data()), cp936.size(), nCount);
    return {pList.get(), pList.get() + 2 * nCount};
}

// The matrix of picture rows ('#' ink) packed as the glyph data file lists it.
std::string BodyOf(const std::vector<std::string>& rows)
{
    std::vector<std::uint8_t> dots;
    for (const std::string& row : rows)
        for (const char c : row)
            dots.push_back(c == '#' ? 1 : 0);
    const Cell cell{static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
    return FormatGlyphBody(PackGlyph(dots, cell, ScanOrder::RowsHighLeft));
}

class TextSourceTest : public ::testing::Test {
protected:
    void SetUp() override { doc.SetWorkingFile((dir / "temp.txt").string()); }

    std::string File(const std::string& bytes)
    {
        WriteFile(dir / "in.txt", bytes);
        return (dir / "in.txt").string();
    }

    std::vector<unsigned char> CharList() const { return {doc.GetCharList().begin(), doc.GetCharList().end()}; }

    std::string Run(const GlyphSettings& settings)
    {
        EXPECT_TRUE(doc.Generate(settings).Ok());
        return doc.GetOutput();
    }

    std::string Export(const GlyphSettings& settings, const ExportOptions& options)
    {
        EXPECT_TRUE(doc.Export(settings, options, (dir / "out.h").string()).Ok());
        return Slurp(dir / "out.h");
    }

    TestDir dir{"zell-text-source"};
    CZellDoc doc;
};

const std::string kText = "永一，口A\r\n中文";

TEST_F(TextSourceTest, EveryEncodingGivesTheCharactersTheGbkFileGives)
{
    const std::string gbk = Utf8ToCp936(kText);
    const std::string lianTong = "\xC1\xAA\xCD\xA8";  // 联通 in GBK: bytes that look like UTF-8
    const std::string brokenUtf8 = kText + "\xE4\xB8";
    const struct {
        const char* pszName;
        std::string bytes;
        TextEncoding encoding;
        std::string expected;  // code page 936
    } cases[] = {
        {"GBK", gbk, TextEncoding::Auto, gbk},
        {"UTF-8", kText, TextEncoding::Auto, gbk},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + kText, TextEncoding::Auto, gbk},
        {"UTF-16 LE", Utf16(u"永一，口A\r\n中文", false), TextEncoding::Auto, gbk},
        {"UTF-16 BE", Utf16(u"永一，口A\r\n中文", true), TextEncoding::Auto, gbk},
        {"lian tong stays GBK", lianTong, TextEncoding::Auto, lianTong},
        {"invalid UTF-8 is GBK", brokenUtf8, TextEncoding::Auto, brokenUtf8},
        {"named GBK reads UTF-8 bytes as GBK", kText, TextEncoding::Gbk, kText},
        {"named UTF-8", kText, TextEncoding::Utf8, gbk},
    };
    for (const auto& c : cases) {
        doc.SetTextEncoding(c.encoding);
        ASSERT_TRUE(doc.OnFileOpen(File(c.bytes)).Ok()) << c.pszName;
        EXPECT_EQ(CharList(), ListOf(c.expected)) << c.pszName;
        EXPECT_TRUE(doc.GetNoGbkChars().empty()) << c.pszName;
    }
    EXPECT_EQ(ListOf(gbk).size(), 2u * 6);
}

TEST_F(TextSourceTest, CharactersWithoutAGbkCodeAreLeftOutAndNamedButKeptAsCodePoints)
{
    ASSERT_TRUE(doc.OnFileOpen(File("永😀一😀\xF0\xA0\x80\x80")).Ok());
    EXPECT_EQ(CharList(), ListOf(Utf8ToCp936("永一")));
    EXPECT_EQ(doc.GetNoGbkChars(), (std::vector<std::string>{"😀", "\xF0\xA0\x80\x80"}));
    // Every character stays a code point, in code point order, ASCII apart.
    EXPECT_EQ(doc.GetCodePoints(), (std::u32string{U'一', U'永', U'😀', U'\U00020000'}));

    // A named encoding the bytes do not fit is refused, not guessed.
    doc.SetTextEncoding(TextEncoding::Utf8);
    const Outcome refused = doc.OnFileOpen(File(Utf8ToCp936("永一")));
    EXPECT_EQ(refused.kind, Outcome::Unsupported);
    EXPECT_FALSE(refused.strReason.empty());
}

TEST_F(TextSourceTest, WholeSetsAreOpenedAsTextSources)
{
    const struct {
        CharSet set;
        int nCount;
        const char* pszFirst;
    } cases[] = {
        {CharSet::Gb2312, 7445, "\xA1\xA1"},
        {CharSet::Gb2312Hanzi, 6763, "\xB0\xA1"},
        {CharSet::Gbk, 21886, "\x81\x40"},
    };
    for (const auto& c : cases) {
        doc.OpenCharSet(c.set);
        EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text);
        EXPECT_EQ(doc.GetCharCount(), c.nCount);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.GetCharList().data()), 2), c.pszFirst);
        // Code page 936 maps 95 GBK codes to the private use area, where no
        // two share a code point: every character is one.
        EXPECT_EQ(doc.GetCodePoints().size(), static_cast<std::size_t>(c.nCount));
    }
}

// "Zell Outline" 16 px: 永 is 16 dots wide, '?' a bar at columns 3-4 of
// rows 2-9 and a dot on rows 11-12. In a 20 x 16 cell aligned top right the
// half-width cell is 10 wide and the reference width 8, so '?' moves 2 right.
TEST_F(TextSourceTest, AsciiBecomesHalfWidthBlocksAfterTheOthers)
{
    GlyphSettings settings;
    settings.strFaceName = "Zell Outline";
    settings.cell = {20, 16};
    settings.align = Align::TopRight;
    ASSERT_TRUE(doc.OpenTextBytes("?" + Utf8ToCp936("永") + "? ", TextEncoding::Gbk, "text").Ok());
    const std::string plain = Run(settings);
    ExportOptions options;
    EXPECT_EQ(Export(settings, options), plain);
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永"), TextEncoding::Gbk, "text").Ok());
    EXPECT_EQ(Run(settings), plain);  // without ASCII nothing changes

    ASSERT_TRUE(doc.OpenTextBytes("?" + Utf8ToCp936("永") + "? ", TextEncoding::Gbk, "text").Ok());
    options.bAscii = true;
    const std::string out = Export(settings, options);
    const std::string countLines = Utf8ToCp936("//字符数1 \r\n//ASCII字符数2 取模大小10*16点阵 \r\n");
    EXPECT_NE(out.find(countLines), std::string::npos) << out;
    std::vector<std::string> question(16, "..........");
    for (int r : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12})
        question[r] = ".....##...";
    const std::string tail = "asc0[]=\t\t\t\t// \r\n" + BodyOf(std::vector<std::string>(16, "..........")) +
                             "asc1[]=\t\t\t\t//?\r\n" + BodyOf(question);
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_LT(out.find("hz0[]"), out.find("asc0[]"));
}

// "Zell Test" 6 px: 口 is eight rows tall, 丂 has no glyph, 一 fits
// anywhere, 永 only when it starts at the left edge.
TEST_F(TextSourceTest, RunNamesMissingGlyphsAndCutInkAndStillWrites)
{
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.cell = {6, 6};
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永一口丂"), TextEncoding::Gbk, "text").Ok());
    const std::string out = Run(settings);
    EXPECT_NE(out.find("hz3[]"), std::string::npos);
    EXPECT_EQ(doc.GetLastReport().gaps.strFaceFamily, "Zell Test");
    EXPECT_EQ(doc.GetLastReport().gaps.vecNoGlyph, (std::vector<std::string>{"丂"}));
    // 口 is cut by the strike's own six rows, whatever the cell.
    EXPECT_TRUE(doc.GetLastReport().gaps.vecInkCut.empty());
    EXPECT_EQ(doc.GetLastReport().gaps.vecFontCellCut, (std::vector<std::string>{"口"}));
    settings.cell = {6, 12};
    Run(settings);
    EXPECT_TRUE(doc.GetLastReport().gaps.vecInkCut.empty());
    EXPECT_EQ(doc.GetLastReport().gaps.vecFontCellCut, (std::vector<std::string>{"口"}));

    // Aligned right in a cell narrower than 永, the glyph cell cuts it and 口.
    settings.cell = {5, 6};
    settings.align = Align::TopRight;
    Run(settings);
    EXPECT_EQ(doc.GetLastReport().gaps.vecInkCut, (std::vector<std::string>{"口", "永"}));
    EXPECT_EQ(doc.GetLastReport().gaps.vecFontCellCut, (std::vector<std::string>{"口"}));
}

}  // namespace
