// A format added beside the table's own receives drawn glyphs through the
// document: what each character is, its fixed-cell dots, and its ink box
// and advance from the same drawing.
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "document/formats/InkDots.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What a glyph held while Add ran: its dots are the run's until then.
struct Received {
    Glyph glyph;
    std::vector<std::uint8_t> rows;  // the dots, copied
    std::vector<std::uint8_t> ink;   // the ink box's dots as a proportional format cuts them
    std::string prepared;
};

std::vector<Received> g_received;

// Keeps every glyph it is given, with what its Prepare made of it.
class RecordingFormat : public GlyphFormatOf<std::string> {
public:
    bool Begin(const GlyphFileSource&) override { return true; }
    void PrepareGlyph(int nIndex, const Glyph& glyph, std::string& prepared) const override
    {
        prepared = std::to_string(nIndex) + ":" + std::string(glyph.chars);
    }
    bool AddGlyph(const Glyph& glyph, std::string& prepared) override
    {
        g_received.push_back(
            {glyph, {glyph.dots.bits.begin(), glyph.dots.bits.end()}, LitInkOf(glyph).levels, prepared});
        return true;
    }
    std::string Finish() override { return {}; }
};

std::unique_ptr<IGlyphFormat> MakeRecorder(const ExportOptions&, const GlyphSettings&, GlyphFileWriter&)
{
    return std::make_unique<RecordingFormat>();
}

constexpr FormatDescription kRecorder = {
    .name = "recorder",
    .label = "recorder",
    .summary = "records what it receives",
    .fileFilter = "*",
    .options = OptionBits({FormatOption::Ascii}),
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeRecorder,
};

// The fixture font "Zell Test" (ascent 5, descent 1): 永 is a 5 x 6 box
// from the pen's column down to one row below the baseline, advance 6; 一
// three dots one column right of the pen and two rows up, advance 4; 二
// has no bitmap, advance 5.
struct Expected {
    const char* utf8;
    char32_t codePoint;
    std::uint16_t gbk;
    InkBox ink;
    int advance;
};

const Expected kExpected[] = {
    {"二", U'二', 0xB6FE, {}, 5},
    {"一", U'一', 0xD2BB, {1, 3, 3, 1}, 4},
    {"永", U'永', 0xD3C0, {0, 5, 5, 6}, 6},
};

constexpr int kMore = 20;

class FormatTableTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        g_received.clear();
        // Twenty more characters after 永 in code order, so that three jobs
        // share the list.
        std::string text = Utf8ToCp936("永一二A");
        for (unsigned char trail = 0xA1; trail < 0xA1 + kMore; ++trail)
            text += {'\xD7', static_cast<char>(trail)};
        WriteFile(dir / "src.txt", text);
        ASSERT_TRUE(doc.OnFileOpen((dir / "src.txt").string()).Ok());
        settings.strFaceName = "Zell Test";
        settings.nSize = 6;
        settings.cell = {8, 7};
        doc.SetJobs(GetParam());
    }

    TestDir dir{"zell-format-table"};
    CZellDoc doc;
    GlyphSettings settings;
};

TEST_P(FormatTableTest, FormatReceivesGlyphsWithBoxAndAdvance)
{
    ExportOptions options;
    options.format = &kRecorder;
    options.bAscii = true;
    ASSERT_TRUE(doc.Export(settings, options, (dir / "out").string()).Ok());

    ASSERT_EQ(g_received.size(), 3 + kMore + 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Received& got = g_received[i];
        const Expected& want = kExpected[i];
        const std::string chars = Utf8ToCp936(want.utf8);
        EXPECT_EQ(got.glyph.codePoint, want.codePoint) << want.utf8;
        EXPECT_EQ(got.glyph.gbk, want.gbk) << want.utf8;
        EXPECT_EQ(got.prepared, std::to_string(i) + ":" + chars);
        EXPECT_EQ(got.glyph.ink, want.ink) << want.utf8;
        EXPECT_EQ(got.glyph.advance, want.advance) << want.utf8;
        // The fixed-cell dots are the matrix the preview shows.
        EXPECT_EQ(got.glyph.cell, settings.cell);
        EXPECT_EQ(got.rows, PackGlyph(doc.RenderGlyph(chars, settings).dots, settings.cell, ScanOrder::RowsHighLeft))
            << want.utf8;
    }
    // A proportional format cuts the ink box out of the cell: 永's 5 x 6.
    const std::vector<std::uint8_t> yong = {
        1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1,
    };
    EXPECT_EQ(g_received[2].ink, yong);
    EXPECT_TRUE(g_received[0].ink.empty());
    for (std::size_t i = 3; i < 3 + kMore; ++i)
        EXPECT_EQ(g_received[i].glyph.gbk, 0xD7A1 + (i - 3)) << i;
    // The half-width character comes last, in a cell half as wide.
    const Glyph& ascii = g_received.back().glyph;
    EXPECT_EQ(ascii.codePoint, U'A');
    EXPECT_EQ(ascii.gbk, 0x41);
    EXPECT_EQ(ascii.cell, (Cell{4, 7}));
    EXPECT_EQ(g_received.back().prepared, "0:A");
}

TEST_P(FormatTableTest, AsciiGoesOnlyToAFormatThatTakesIt)
{
    FormatDescription noAscii = kRecorder;
    noAscii.options = 0;
    ExportOptions options;
    options.format = &noAscii;
    options.bAscii = true;
    ASSERT_TRUE(doc.Export(settings, options, (dir / "out").string()).Ok());
    ASSERT_EQ(g_received.size(), 3 + kMore + 0u);
    EXPECT_NE(g_received.back().glyph.chars, "A");
}

// A proportional format indexed by code points gets the ASCII and the
// characters without a GBK code too, in code point order, each drawn by code
// point where code page 936 has no bytes for it; a character no face has is
// noted and left out, for the library's fallback font to draw.
TEST_P(FormatTableTest, UnicodeFormatTakesEveryCharacterInCodePointOrder)
{
    WriteFile(dir / "unicode.txt", "A\xED\x95\x9C\xE6\xB0\xB8\xF0\x9F\x98\x80");  // A한永😀
    ASSERT_TRUE(doc.OnFileOpen((dir / "unicode.txt").string()).Ok());
    FormatDescription unicode = kRecorder;
    unicode.index = GlyphIndex::Unicode;
    unicode.bProportional = true;
    ExportOptions options;
    options.format = &unicode;
    options.bGlyphCell = true;
    GlyphSettings wqy = settings;
    wqy.strFaceName = "WenQuanYi Zen Hei";
    wqy.nSize = 16;
    wqy.cell = {16, 16};
    ASSERT_TRUE(doc.Export(wqy, options, (dir / "out").string()).Ok());

    std::u32string order;
    for (const Received& got : g_received)
        order += got.glyph.codePoint;
    ASSERT_EQ(order, U"A永한");
    EXPECT_EQ(g_received[0].glyph.cell, wqy.cell) << "ASCII in the whole cell";
    EXPECT_EQ(g_received[1].glyph.gbk, 0xD3C0);
    const Glyph& hangul = g_received[2].glyph;
    EXPECT_TRUE(hangul.chars.empty());
    EXPECT_EQ(hangul.gbk, 0);
    EXPECT_FALSE(hangul.ink.Empty()) << "drawn by code point";
    EXPECT_GT(hangul.advance, 0);
    EXPECT_TRUE(std::any_of(g_received[2].rows.begin(), g_received[2].rows.end(), [](auto b) { return b != 0; }));
    EXPECT_EQ(doc.GetLastReport().gaps.vecNoGlyph, (std::vector<std::string>{"\xF0\x9F\x98\x80"}));
    EXPECT_EQ(doc.GetLastReport().sizes.nGlyphs, 3u) << "the glyphs written, without the one left out";
}

INSTANTIATE_TEST_SUITE_P(Jobs, FormatTableTest, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& param) { return "Jobs" + std::to_string(param.param); });

}  // namespace
