// Zell's smooth fonts drawn by TFT_eSPI's own loader and drawGlyph, from a
// .vlw file and from a flash array: every glyph is Zell's drawing level for
// level, at the place its metrics give from the cursor, and a line of them
// moves on by their advances.
#include "document/ZellDoc.h"
#include "document/formats/VlwFormat.h"
#include "tests/support/GlyphRecorder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPhrase = "永和九年，岁在癸丑。Temp 25°C！gj";

struct Case {
    const char* name;
    const char* face;
    int size;
    int bpp;
    const char* text;  // null for the whole of GB2312
    bool bArray;       // loaded from the C array instead of the file
    bool bCell;        // drawn in the size's square cell instead of whole
};

const Case kCases[] = {
    {"ZenHei16Gb2312", "WenQuanYi Zen Hei", 16, 8, nullptr, false, false},
    {"ZenHei24Gb2312", "WenQuanYi Zen Hei", 24, 8, nullptr, false, false},
    {"Sung16OneBitArray", "AR PL SungtiL GB", 16, 1, kPhrase, true, false},
    {"ZenHei24FourBitArray", "WenQuanYi Zen Hei", 24, 4, kPhrase, true, false},
    {"Sung24InCell", "AR PL SungtiL GB", 24, 8, kPhrase, false, true},
};

constexpr int kMargin = 2;

// Columns more before a glyph's cell than the margin, so that the cursor is
// never at column 0, where drawGlyph moves it to the glyph's left edge.
int Left(const RecordedGlyph& glyph)
{
    return std::max(0, 1 - (kMargin + glyph.penX));
}

std::string Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0 ? std::string() : "failed: " + command;
}

std::int32_t Int32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// Rows of two hex digits a dot.
using Picture = std::vector<std::string>;

Picture Blank(int w, int h)
{
    return Picture(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(2 * w), '0'));
}

// Zell's glyph, its levels as 8-bit alpha, with its cell's top-left dot at (x, y).
void Paste(const RecordedGlyph& glyph, int bpp, int x, int y, Picture& picture)
{
    static const char kHex[] = "0123456789abcdef";
    const unsigned full = (1u << bpp) - 1;
    for (int r = 0; r < glyph.cell.nHeight; ++r)
        for (int c = 0; c < glyph.cell.nWidth; ++c) {
            const unsigned alpha = glyph.At(c, r) * 255 / full;
            if (alpha == 0)
                continue;
            std::string& row = picture[static_cast<std::size_t>(y + r)];
            row[static_cast<std::size_t>(2 * (x + c))] = kHex[alpha >> 4];
            row[static_cast<std::size_t>(2 * (x + c) + 1)] = kHex[alpha & 15];
        }
}

std::string Shown(const Picture& picture, std::size_t from, std::size_t n)
{
    std::string text;
    for (std::size_t i = from; i < from + n && i < picture.size(); ++i)
        text += picture[i] + "\n";
    return text;
}

class TftConsumerTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("zell-tft-consumer-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Zell's glyphs, the .vlw file, and the driver built with the array
    // when the case loads one.
    std::string Make()
    {
        const Case& c = GetParam();
        if (c.text) {
            WriteFile(m_dir / "text.txt", c.text);
            if (!m_doc.OnFileOpen((m_dir / "text.txt").string()).Ok())
                return "cannot open the text";
        } else {
            m_doc.OpenCharSet(CharSet::Gb2312);
        }
        GlyphSettings settings;
        settings.strFaceName = c.face;
        settings.nSize = c.size;
        settings.cell = {c.size, c.size};
        ExportOptions options;
        options.nBpp = c.bpp;
        options.bGlyphCell = c.bCell;
        if (!RecordGlyphs(m_doc, settings, options, (m_dir / "recorded").string(), m_glyphs))
            return "cannot draw the text";
        options.format = &kVlwFormat;
        const Outcome file = m_doc.Export(settings, options, (m_dir / "zell.vlw").string());
        if (!file.Ok())
            return file.strReason;
        m_vlw = Slurp(m_dir / "zell.vlw");
        std::string header = "static const uint8_t zell_unused[] = {0};\n#define ZELL_VLW_ARRAY zell_unused\n";
        if (c.bArray) {
            options.formatValues["vlw-array"] = "zell_font";
            const Outcome array = m_doc.Export(settings, options, (m_dir / "zell_font.h").string());
            if (!array.Ok())
                return array.strReason;
            header = "#include \"zell_font.h\"\n#define ZELL_VLW_ARRAY zell_font\n";
        }
        WriteFile(m_dir / "array.h", header);
        return Shell(std::string(ZELL_CXX) +
                     " -std=c++20 -w -isystem " ZELL_TFT_SHIM " -isystem " ZELL_TFT_DIR " -DZELL_VLW_ARRAY_HEADER='\"" +
                     (m_dir / "array.h").string() + "\"' " ZELL_TFT_DRIVER " " ZELL_TFT_LIB " -o " +
                     (m_dir / "driver").string());
    }

    // The driver's lines: the loaded line metrics, then the canvases.
    std::vector<std::string> Drive(const std::string& commands) const
    {
        WriteFile(m_dir / "commands", commands);
        const std::string args = GetParam().bArray ? "" : " " + (m_dir / "").string() + " zell";
        EXPECT_EQ(Shell((m_dir / "driver").string() + args + " < " + (m_dir / "commands").string() + " > " +
                        (m_dir / "output").string()),
                  "");
        std::vector<std::string> lines;
        std::istringstream text(Slurp(m_dir / "output"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    int Ascent() const { return Int32At(m_vlw, 16); }

    CZellDoc m_doc;
    std::filesystem::path m_dir;
    std::vector<RecordedGlyph> m_glyphs;
    std::string m_vlw;
};

// Each glyph alone, the cursor placed so that its cell lands a margin in
// from the canvas's corner: TFT_eSPI draws exactly Zell's dots there, the
// line it loaded holds every glyph's ink.
TEST_P(TftConsumerTest, EveryGlyphIsZellsDrawingAtItsPlace)
{
    ASSERT_EQ(Make(), "");
    ASSERT_FALSE(m_glyphs.empty());
    const int m = kMargin;
    std::string commands;
    for (const RecordedGlyph& glyph : m_glyphs)
        commands += std::to_string(glyph.cell.nWidth + 2 * m + Left(glyph)) + " " +
                    std::to_string(glyph.cell.nHeight + 2 * m) + " " + std::to_string(m + Left(glyph) + glyph.penX) +
                    " " + std::to_string(m + glyph.baseline - Ascent()) + " " + std::to_string(glyph.codePoint) + "\n";
    const std::vector<std::string> lines = Drive(commands);
    ASSERT_FALSE(lines.empty());
    int maxAscent = 0, yAdvance = 0;
    std::istringstream(lines.front()) >> maxAscent >> yAdvance;
    EXPECT_EQ(maxAscent, Ascent());
    std::size_t at = 1;
    for (const RecordedGlyph& glyph : m_glyphs) {
        SCOPED_TRACE("U+" + std::to_string(glyph.codePoint));
        Picture want = Blank(glyph.cell.nWidth + 2 * m + Left(glyph), glyph.cell.nHeight + 2 * m);
        Paste(glyph, GetParam().bpp, m + Left(glyph), m, want);
        ASSERT_LE(at + want.size(), lines.size());
        const Picture got(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at + want.size()));
        at += want.size();
        ASSERT_EQ(Shown(got, 0, got.size()), Shown(want, 0, want.size()));
        // The line from the cursor's row down yAdvance rows holds the ink.
        const int cursorY = m + glyph.baseline - Ascent();
        for (int r = 0; r < static_cast<int>(got.size()); ++r) {
            const bool bInked = got[static_cast<std::size_t>(r)].find_first_not_of('0') != std::string::npos;
            EXPECT_TRUE(!bInked || (r >= cursorY && r < cursorY + yAdvance)) << "row " << r;
        }
    }
}

// The glyphs one after another from one cursor: each pen moves on by the
// advance before it. The loader moves a space by a width of its own, from
// the line's height, and never looks for its glyph: the line leaves it out.
TEST_P(TftConsumerTest, ALineMovesOnByTheAdvances)
{
    ASSERT_EQ(Make(), "");
    std::erase_if(m_glyphs, [](const RecordedGlyph& glyph) { return glyph.codePoint == U' '; });
    const std::size_t n = std::min<std::size_t>(m_glyphs.size(), 24);
    const int m = GetParam().size;
    int width = 2 * m, top = 0, bottom = 0;
    for (std::size_t i = 0; i < n; ++i) {
        width += m_glyphs[i].advance + m_glyphs[i].cell.nWidth;
        top = std::max(top, m_glyphs[i].baseline);
        bottom = std::max(bottom, m_glyphs[i].cell.nHeight - m_glyphs[i].baseline);
    }
    const int baseline = m + top;
    Picture want = Blank(width, baseline + bottom + m);
    std::string command = std::to_string(width) + " " + std::to_string(want.size()) + " " + std::to_string(m) + " " +
                          std::to_string(baseline - Ascent());
    int pen = m;
    for (std::size_t i = 0; i < n; ++i) {
        const RecordedGlyph& glyph = m_glyphs[i];
        Paste(glyph, GetParam().bpp, pen - glyph.penX, baseline - glyph.baseline, want);
        pen += glyph.advance;
        command += " " + std::to_string(glyph.codePoint);
    }
    const std::vector<std::string> lines = Drive(command + "\n");
    ASSERT_EQ(lines.size(), want.size() + 1);
    const Picture got(lines.begin() + 1, lines.end());
    EXPECT_EQ(Shown(got, 0, got.size()), Shown(want, 0, want.size()));
}

INSTANTIATE_TEST_SUITE_P(Fonts, TftConsumerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
