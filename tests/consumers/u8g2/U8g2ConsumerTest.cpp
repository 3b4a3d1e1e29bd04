// Fonts of --format u8g2 drawn by u8g2 itself into its in-memory bitmap
// display: every glyph equals Zell's own drawing of it, dot for dot, at the
// place its metrics give; characters outside the text are not found.
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "document/formats/InkDots.h"
#include "platform/Cp936.h"
#include "tests/support/CodePoints.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// A phrase of hanzi, ASCII (with 'A', 'g' and '(' that u8g2 takes its
// ascent and descent from), a Latin-1 sign and full-width punctuation.
const std::string kPhrase = "Ag(温度)：23.5°C，湿度45%！体 Ok";

// n GB2312 characters from 啊 on, in UTF-8: enough for several blocks of
// the Unicode jump table.
std::string Hanzi(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        const char code[] = {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94)};
        text += Cp936ToUtf8(std::string_view(code, 2));
    }
    return text;
}

struct Case {
    const char* name;
    const char* face;  // an installed face, or with fontFile: the fixture file
    int nSize;
    bool bMonospace;
    std::string text;                // drawn as one line with u8g2_DrawUTF8
    std::string more;                // further characters of the font, drawn one by one
    bool bFontFile = false;          // face names a file of tests/fixtures/fonts
    const char* fallback = nullptr;  // the face that draws what the font lacks
};

// Hangul: AR PL SungtiL GB has no glyph for it, WenQuanYi Zen Hei has.
const std::string kPhraseWithHangul = kPhrase + "한";

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Case kCases[] = {
    {"ZenHei12", "WenQuanYi Zen Hei", 12, false, kPhrase, ""},
    {"ZenHei12Mono", "WenQuanYi Zen Hei", 12, true, kPhrase, ""},
    {"ZenHei16", "WenQuanYi Zen Hei", 16, false, kPhrase, ""},
    {"ZenHei16Mono", "WenQuanYi Zen Hei", 16, true, kPhrase, ""},
    {"ZenHei24", "WenQuanYi Zen Hei", 24, false, kPhrase, ""},
    {"ZenHei24Mono", "WenQuanYi Zen Hei", 24, true, kPhrase, ""},
    {"Sungti12", "AR PL SungtiL GB", 12, false, kPhrase, ""},
    {"Sungti12Mono", "AR PL SungtiL GB", 12, true, kPhrase, ""},
    {"Sungti16", "AR PL SungtiL GB", 16, false, kPhrase, ""},
    {"Sungti16Mono", "AR PL SungtiL GB", 16, true, kPhrase, ""},
    {"Sungti24", "AR PL SungtiL GB", 24, false, kPhrase, ""},
    {"Sungti24Mono", "AR PL SungtiL GB", 24, true, kPhrase, ""},
    {"ZenHei16ManyBlocks", "WenQuanYi Zen Hei", 16, false, kPhrase, Hanzi(250)},
    {"Sungti16FallbackHangul", "AR PL SungtiL GB", 16, false, kPhraseWithHangul, "", false, "WenQuanYi Zen Hei"},
    {"Sungti16MonoFallbackHangul", "AR PL SungtiL GB", 16, true, kPhraseWithHangul, "", false, "WenQuanYi Zen Hei"},
    // The fixture BDF holds 永, 一, 口 and an empty 二; the rest comes from the fallback.
    {"BdfFileWithFallback", "zelltest.bdf", 6, false, "Ag永一口二，Ok！", "", true, "WenQuanYi Zen Hei"},
};

std::string FixtureFont(const char* file)
{
    return std::string(ZELL_FIXTURES) + "/fonts/" + file;
}

// Code points no case's text holds, in each part of the font: ASCII, the
// rest of the 8-bit glyphs, before, between and after the Unicode glyphs.
constexpr char32_t kAbsent[] = {U'Z', 0xB1, 0x101, 0x4E00, 0x9000, 0xFFE5};

constexpr int kMargin = 4;

// Glyphs as the document hands them to a format, each with its cell dots
// and, as its ink, the lit box a font stores.
struct Drawn {
    Glyph glyph;
    std::vector<std::uint8_t> rows;
};

std::vector<Drawn> g_drawn;

class Recorder : public GlyphFormatOf<std::string> {
public:
    bool Begin(const GlyphFileSource&) override { return true; }
    void PrepareGlyph(int, const Glyph&, std::string&) const override {}
    bool AddGlyph(const Glyph& glyph, std::string&) override
    {
        Glyph stored = glyph;
        stored.ink = LitInkOf(glyph).box;
        g_drawn.push_back({stored, {glyph.dots.bits.begin(), glyph.dots.bits.end()}});
        return true;
    }
    std::string Finish() override { return {}; }
};

std::unique_ptr<IGlyphFormat> MakeRecorder(const ExportOptions&, const GlyphSettings&, GlyphFileWriter&)
{
    return std::make_unique<Recorder>();
}

const FormatDescription kRecorder = {
    .name = "recorder",
    .label = "recorder",
    .summary = "records",
    .fileFilter = "*",
    .options = 0,
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeRecorder,
};

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ZellCli(const std::string& text, const std::string& font, int nSize, bool bMonospace)
{
    return std::string(ZELL_CLI) + " --text " + Quoted(text) + " " + font + " --size " + std::to_string(nSize) +
           " --cell " + std::to_string(nSize) + "x" + std::to_string(nSize) + (bMonospace ? " --monospace" : "") +
           " --format u8g2 --name zell_font";
}

// The font options of a case as zell-cli takes them.
std::string FontArgs(const Case& c)
{
    std::string args = c.bFontFile ? "--font-file " + Quoted(FixtureFont(c.face)) : "--font " + Quoted(c.face);
    if (c.fallback)
        args += " --fallback " + Quoted(c.fallback);
    return args;
}

bool Dot(const Drawn& drawn, int x, int y)
{
    const Coverage& cell = drawn.glyph.dots;
    if (x < 0 || y < 0 || x >= cell.width || y >= cell.height)
        return false;
    return (drawn.rows[static_cast<std::size_t>(y) * cell.pitch + x / 8] >> (7 - x % 8)) & 1;
}

using Picture = std::vector<std::string>;

// The display with each glyph's cell placed at its column, the cells' top
// row at the margin.
Picture Place(const std::vector<std::pair<const Drawn*, int>>& glyphs, int nWidth, int nHeight)
{
    Picture picture(nHeight, std::string(nWidth, '.'));
    for (const auto& [pDrawn, nColumn] : glyphs) {
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                if (Dot(*pDrawn, x - nColumn, y - kMargin))
                    picture[y][x] = '#';
    }
    return picture;
}

// The driver's output: its first lines, and the display after each.
struct Output {
    std::vector<std::string> heads;
    std::vector<Picture> pictures;
};

Output ReadOutput(const std::string& text, int nHeight)
{
    Output output;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("font ")) {
            output.heads.push_back(line);
            continue;
        }
        output.heads.push_back(line);
        Picture picture;
        for (int y = 0; y < nHeight && std::getline(in, line); ++y)
            picture.push_back(line);
        output.pictures.push_back(picture);
    }
    return output;
}

std::string Hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(c));
    return text;
}

class U8g2Consumer : public testing::TestWithParam<Case> {
protected:
    // The glyphs of the text as the document draws them for a format.
    void Record(const Case& c)
    {
        g_drawn.clear();
        WriteFile(dir / "text.txt", c.text + c.more);
        ASSERT_TRUE(doc.OnFileOpen((dir / "text.txt").string()).Ok());
        GlyphSettings settings;
        if (c.bFontFile)
            settings.strFontFile = FixtureFont(c.face);
        else
            settings.strFaceName = Utf8ToCp936(c.face);
        if (c.fallback)
            settings.fallbacks = {Utf8ToCp936(c.fallback)};
        settings.nSize = c.nSize;
        settings.cell = {c.nSize, c.nSize};
        ExportOptions options;
        options.format = &kRecorder;
        options.bGlyphCell = true;
        ASSERT_TRUE(doc.Export(settings, options, (dir / "recorded").string()).Ok());
    }

    TestDir dir{"zell-u8g2"};
    CZellDoc doc;
};

TEST_P(U8g2Consumer, U8g2DrawsEveryGlyphAsZellDoes)
{
    const Case& c = GetParam();
    const std::string font = (dir / "font.c").string();
    const std::string notes = (dir / "notes.txt").string();
    ASSERT_EQ(Shell(ZellCli(c.text + c.more, FontArgs(c), c.nSize, c.bMonospace) + " -o " + font + " 2> " + notes), 0)
        << Slurp(notes);
    // A fallback row holds characters the font lacks, drawn by the fallback.
    if (c.fallback) {
        EXPECT_NE(Slurp(notes).find(std::string("drawn from ") + c.fallback), std::string::npos) << Slurp(notes);
    }
    // The font compiles on its own and after u8g2.h, in the driver.
    const std::string cc = std::string(ZELL_CC) + " -std=c99 -Wall -Wextra -Werror ";
    ASSERT_EQ(Shell(cc + "-pedantic -c " + font + " -o " + (dir / "font.o").string()), 0);
    const std::string driver = (dir / "draw").string();
    ASSERT_EQ(Shell(cc + "-I" U8G2_INCLUDE " -DFONT=zell_font -DFONT_FILE='\"" + font +
                    "\"' " U8G2_DRIVER " " U8G2_LIBRARY " -o " + driver),
              0);
    ASSERT_NO_FATAL_FAILURE(Record(c));
    ASSERT_FALSE(g_drawn.empty());

    std::map<char32_t, const Drawn*> byCode;
    int nWidest = 0;
    int nLeft = 1000, nRight = -1000, nTop = -1000, nBottom = 1000;
    for (const Drawn& drawn : g_drawn) {
        byCode[drawn.glyph.codePoint] = &drawn;
        nWidest = std::max(nWidest, drawn.glyph.advance);
        const InkBox& ink = drawn.glyph.ink;
        if (!ink.Empty()) {
            nLeft = std::min(nLeft, ink.left);
            nRight = std::max(nRight, ink.left + ink.width);
            nTop = std::max(nTop, ink.top);
            nBottom = std::min(nBottom, ink.top - ink.height);
        }
        EXPECT_EQ(drawn.glyph.penX, g_drawn[0].glyph.penX);
        EXPECT_EQ(drawn.glyph.baseline, g_drawn[0].glyph.baseline);
    }
    const auto advance = [&](const Drawn& drawn) { return c.bMonospace ? nWidest : drawn.glyph.advance; };
    const int nPenX = g_drawn[0].glyph.penX;
    const int nBaseline = g_drawn[0].glyph.baseline;

    // The line of text: each glyph's cell where the advances before it put it.
    std::vector<std::pair<const Drawn*, int>> line;
    int nPen = 0;
    for (const char32_t ch : CodePointsOfUtf8(c.text)) {
        ASSERT_TRUE(byCode.count(ch)) << Hex(ch);
        line.push_back({byCode[ch], kMargin + nPen});
        nPen += advance(*byCode[ch]);
    }
    const int nHeight = c.nSize + 2 * kMargin;
    const int nWidth = std::max(c.nSize, nPen) + 2 * kMargin;

    std::vector<char32_t> probes;
    std::string args;
    for (const Drawn& drawn : g_drawn)
        probes.push_back(drawn.glyph.codePoint);
    for (const char32_t ch : kAbsent) {
        if (!byCode.count(ch))
            probes.push_back(ch);
    }
    for (const char32_t ch : probes)
        args += " " + Hex(ch);
    const std::string out = (dir / "out.txt").string();
    ASSERT_EQ(Shell(driver + " " + std::to_string(nWidth) + " " + std::to_string(nHeight) + " " +
                    std::to_string(kMargin + nPenX) + " " + std::to_string(kMargin + nBaseline) + " " + Quoted(c.text) +
                    args + " > " + out),
              0);
    const Output output = ReadOutput(Slurp(out), nHeight);
    ASSERT_EQ(output.pictures.size(), probes.size() + 1);

    // u8g2's reference ascent and descent come from 'A' and 'g'.
    const InkBox& a = byCode.at(U'A')->glyph.ink;
    const InkBox& g = byCode.at(U'g')->glyph.ink;
    EXPECT_EQ(output.heads[0], "font " + std::to_string(a.top) + " " + std::to_string(g.top - g.height) + " " +
                                   std::to_string(nRight - nLeft) + " " + std::to_string(nTop - nBottom));
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const char32_t ch = probes[i];
        const bool bPresent = byCode.count(ch) != 0;
        const std::string head = output.heads[i + 1];
        EXPECT_EQ(head, "glyph " + Hex(ch) + (bPresent ? " 1 " + std::to_string(advance(*byCode[ch])) : " 0 0"));
        const Picture want = bPresent ? Place({{byCode[ch], kMargin}}, nWidth, nHeight) : Place({}, nWidth, nHeight);
        EXPECT_EQ(output.pictures[i], want) << CodePointToUtf8(ch) << " U+" << Hex(ch);
    }
    EXPECT_EQ(output.heads.back(), "text " + std::to_string(nPen));
    EXPECT_EQ(output.pictures.back(), Place(line, nWidth, nHeight));
}

INSTANTIATE_TEST_SUITE_P(Faces, U8g2Consumer, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
