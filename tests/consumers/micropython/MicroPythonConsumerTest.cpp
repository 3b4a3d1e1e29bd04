// Zell's font modules imported by CPython and drawn by MicroPython's own
// writer.py: a phrase comes out as Zell drew each character, every glyph
// on the module's baseline, the pen moving on by each glyph's width.
#include "document/ZellDoc.h"
#include "document/formats/MicroPythonFormat.h"
#include "platform/Cp936.h"
#include "tests/support/CodePoints.h"
#include "tests/support/GlyphRecorder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPhrase = "永和九年，岁在癸丑。Temp 25°C！gj";
// Has no ASCII: its case fills the module from the GB2312 set instead of from this phrase, and the
// test fails on a character that was not recorded.
constexpr const char* kHanziPhrase = "永和九年，岁在癸丑。暮春之初，会于会稽山阴之兰亭";

struct Case {
    const char* name;
    const char* face;
    int size;
    ScanOrder scan;
    bool bMonospace;
    bool bCell;          // drawn in the size's square cell instead of whole
    const char* phrase;  // drawn by the Writer
    bool bGb2312;        // the module holds the whole of GB2312, not only the phrase
};

const Case kCases[] = {
    {"ZenHei16", "WenQuanYi Zen Hei", 16, ScanOrder::RowsHighLeft, false, false, kPhrase, false},
    {"Sung16Reversed", "AR PL SungtiL GB", 16, ScanOrder::RowsHighRight, false, false, kPhrase, false},
    {"ZenHei12Mono", "WenQuanYi Zen Hei", 12, ScanOrder::RowsHighLeft, true, false, kPhrase, false},
    {"Sung24InCell", "AR PL SungtiL GB", 24, ScanOrder::RowsHighLeft, false, true, kPhrase, false},
    // More than 512 KiB of glyphs: offsets past 16 bits.
    {"ZenHei24Gb2312", "WenQuanYi Zen Hei", 24, ScanOrder::RowsHighLeft, false, false, kHanziPhrase, true},
};

using Picture = std::vector<std::string>;

// One string with a row per line, so that a failed comparison prints as a picture.
std::string Shown(const Picture& picture)
{
    std::string text;
    for (const std::string& row : picture)
        text += row + "\n";
    return text;
}

// The columns of the glyph's lit dots from its pen, [first, last + 1);
// empty for none.
std::pair<int, int> LitColumns(const RecordedGlyph& glyph)
{
    // These starting values leave first >= end when no dot is lit. A blank cell 16 wide with its
    // pen at 3 gives {13, -3}, so a caller must test first < end before using either.
    int first = glyph.cell.nWidth, end = 0;
    for (int y = 0; y < glyph.cell.nHeight; ++y)
        for (int x = 0; x < glyph.cell.nWidth; ++x)
            if (glyph.At(x, y))
                first = std::min(first, x), end = std::max(end, x + 1);
    return {first - glyph.penX, end - glyph.penX};
}

class MicroPythonConsumerTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The process id and case name keep cases that run at the same time out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("zell-mpy-consumer-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Records Zell's glyphs into m_glyphs, then exports the same document as zellfont.py. Returns
    // an empty string on success, otherwise the reason it failed.
    std::string Make()
    {
        const Case& c = GetParam();
        CZellDoc doc;
        if (c.bGb2312) {
            doc.OpenCharSet(CharSet::Gb2312);
        } else {
            WriteFile(m_dir / "text.txt", c.phrase);
            if (!doc.OnFileOpen((m_dir / "text.txt").string()).Ok())
                return "cannot open the text";
        }
        GlyphSettings settings;
        settings.strFaceName = c.face;
        settings.nSize = c.size;
        settings.cell = {c.size, c.size};
        settings.scanOrder = c.scan;
        ExportOptions options;
        options.bGlyphCell = c.bCell;
        std::vector<RecordedGlyph> glyphs;
        // Recording comes before bMonospace is set, so the glyphs keep their own advances and the
        // test works out the common width itself.
        if (!RecordGlyphs(doc, settings, options, (m_dir / "recorded").string(), glyphs))
            return "cannot draw the text";
        // Keyed by code point for lookup by character; emplace keeps the first glyph if a code
        // point repeats.
        for (RecordedGlyph& glyph : glyphs)
            m_glyphs.emplace(glyph.codePoint, std::move(glyph));
        options.format = &kMicroPythonFormat;
        options.bMonospace = c.bMonospace;
        const Outcome written = doc.Export(settings, options, (m_dir / "zellfont.py").string());
        return written.Ok() ? std::string() : written.strReason;
    }

    std::filesystem::path m_dir;
    std::map<char32_t, RecordedGlyph> m_glyphs;
};

TEST_P(MicroPythonConsumerTest, WriterDrawsThePhraseAsZellDrewIt)
{
    ASSERT_EQ(Make(), "");
    const Case& c = GetParam();
    WriteFile(m_dir / "phrase.txt", c.phrase);
    // The cd lets the file names be relative, and the "." in PYTHONPATH lets the script import the
    // zellfont.py just exported.
    const std::string command = "cd " + m_dir.string() +
                                " && PYTHONPATH=" ZELL_MPY_PATH ":. " ZELL_PYTHON3 " " ZELL_MPY_DRAW
                                " zellfont phrase.txt > drawn";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream drawn(Slurp(m_dir / "drawn"));
    int height = 0, baseline = 0;
    drawn >> height >> baseline;
    Picture got;
    // After the two numbers each row is one token without spaces, one character a dot.
    for (std::string row; drawn >> row;)
        got.push_back(row);
    // The drawing has one row more than the font's height. No expected ink may fall there, so the
    // final comparison also proves that row stayed blank.
    ASSERT_EQ(static_cast<int>(got.size()), height + 1);

    int widest = 0;
    // Monospace takes the widest advance of all the recorded glyphs, not only of those in the
    // phrase.
    for (const auto& [cp, glyph] : m_glyphs)
        widest = std::max(widest, glyph.advance);
    Picture want(got.size(), std::string(got.front().size(), '0'));
    int col = 0;
    for (const char32_t cp : CodePointsOfUtf8(c.phrase)) {
        ASSERT_TRUE(m_glyphs.contains(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
        const RecordedGlyph& glyph = m_glyphs.at(cp);
        // A glyph is as wide as its advance, or as its ink where that passes it.
        const auto [first, end] = LitColumns(glyph);
        const int advance = c.bMonospace ? widest : glyph.advance;
        // Ink left of the pen widens the glyph on that side. With advance 8 and ink [-1, 9), x0 is
        // -1 and width is 10, and the first lit column lands exactly on col. With ink [1, 7), x0
        // is 0 and width stays 8.
        const int x0 = first < end ? std::min(0, first) : 0;
        const int width = (first < end ? std::max(advance, end) : advance) - x0;
        // Lines up the baselines: with the module's at 13 and the glyph's at 12, the cell starts
        // at row 1.
        const int left = col - x0 - glyph.penX, top = baseline - glyph.baseline;
        for (int y = 0; y < glyph.cell.nHeight; ++y)
            for (int x = 0; x < glyph.cell.nWidth; ++x)
                if (glyph.At(x, y)) {
                    // Checked for lit dots only, as a cell's blank rows may reach past the line.
                    ASSERT_TRUE(top + y >= 0 && top + y < height) << "ink outside the module's line";
                    want[static_cast<std::size_t>(top + y)][static_cast<std::size_t>(left + x)] = '1';
                }
        col += width;
    }
    EXPECT_EQ(Shown(got), Shown(want));
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, MicroPythonConsumerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
