// Zell's GFX fonts drawn by Adafruit GFX itself: every glyph GFX draws is
// Zell's own glyph dot for dot, at the pen position and advance its metrics
// give, alone (drawChar) and in a line (write with NAME_code).
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "document/formats/GfxFormat.h"
#include "platform/Cp936.h"
#include "tests/support/CodePoints.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A glyph as Zell drew it in its fixed cell, with where the pen stood.
struct ZellGlyph {
    char32_t codePoint = 0;
    Cell cell{0, 0};
    std::vector<std::uint8_t> dots;  // W x H, one byte a dot
    int penX = 0;
    int baseline = 0;
    int advance = 0;
};

std::vector<ZellGlyph> g_recorded;

class Recorder : public IGlyphFormat {
public:
    bool Begin(const GlyphFileSource&) override { return true; }
    void Prepare(int, const Glyph&, std::string&) const override {}
    bool Add(const Glyph& glyph, const std::string&) override
    {
        ZellGlyph got{glyph.codePoint, glyph.cell, {}, glyph.penX, glyph.baseline, glyph.advance};
        for (int y = 0; y < glyph.cell.nHeight; ++y)
            for (int x = 0; x < glyph.cell.nWidth; ++x)
                got.dots.push_back((glyph.dots.bits[y * glyph.dots.pitch + x / 8] >> (7 - x % 8)) & 1);
        g_recorded.push_back(std::move(got));
        return true;
    }
    std::string Finish() override { return {}; }
};

std::unique_ptr<IGlyphFormat> MakeRecorder(const ExportOptions&, const GlyphSettings&, GlyphFileWriter&)
{
    return std::make_unique<Recorder>();
}

constexpr FormatDescription kRecorder = {
    .name = "recorder",
    .label = "recorder",
    .summary = "records what it receives",
    .fileFilter = "*",
    .options = OptionBits({FormatOption::Monospace}),
    .index = GlyphIndex::Unicode,
    .makeWriter = MakeRecorder,
};

constexpr const char* kPhrase = "永和九年，岁在癸丑。Temp 25°C！";

// Hangul: AR PL SungtiL GB has no glyph for it, WenQuanYi Zen Hei has.
constexpr const char* kPhraseWithHangul = "永和九年，岁在癸丑。Temp 25°C！한";

struct Case {
    const char* name;
    const char* face;  // an installed face, or with bFontFile a file of the fixture fonts
    int size;
    bool bMonospace;
    const char* phrase = kPhrase;
    bool bFontFile = false;
    const char* fallback = nullptr;  // the face that draws what the font lacks
};

const Case kCases[] = {
    {"ZenHei12", "WenQuanYi Zen Hei", 12, false},
    {"ZenHei16", "WenQuanYi Zen Hei", 16, false},
    {"ZenHei24", "WenQuanYi Zen Hei", 24, false},
    {"ZenHei16Mono", "WenQuanYi Zen Hei", 16, true},
    {"ZenHei24Mono", "WenQuanYi Zen Hei", 24, true},
    {"Sung12", "AR PL SungtiL GB", 12, false},
    {"Sung16", "AR PL SungtiL GB", 16, false},
    {"Sung24", "AR PL SungtiL GB", 24, false},
    {"Sung12Mono", "AR PL SungtiL GB", 12, true},
    {"Sung16Mono", "AR PL SungtiL GB", 16, true},
    {"Sung16FallbackHangul", "AR PL SungtiL GB", 16, false, kPhraseWithHangul, false, "WenQuanYi Zen Hei"},
    {"Sung16MonoFallbackHangul", "AR PL SungtiL GB", 16, true, kPhraseWithHangul, false, "WenQuanYi Zen Hei"},
    // The fixture BDF holds 永, 一, 口 and an empty 二; the rest comes from the fallback.
    {"BdfFileWithFallback", "zelltest.bdf", 6, false, "永一口二，Temp 5°C！", true, "WenQuanYi Zen Hei"},
};

// A code point none of the phrases holds.
constexpr char32_t kAbsent = U'龘';

struct Drawn {
    std::vector<ZellGlyph> glyphs;  // in code point order, as the font holds them
    int monoAdvance = 0;            // the widest advance, for a monospace font
};

std::vector<Drawn> g_drawn;
std::filesystem::path g_dir;
std::string g_why;  // why the fonts or the driver could not be made

std::string Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0 ? std::string() : "failed: " + command;
}

// Writes each case's font and Zell's glyphs, then builds the driver with
// all the fonts once.
std::string MakeFonts()
{
    std::string includes;
    std::string table = "const Font kFonts[] = {\n";
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        CZellDoc doc;
        WriteFile(g_dir / "phrase.txt", c.phrase);
        if (!doc.OnFileOpen((g_dir / "phrase.txt").string()).Ok())
            return "cannot open the phrase";
        GlyphSettings settings;
        if (c.bFontFile)
            settings.strFontFile = std::string(ZELL_FIXTURES) + "/fonts/" + c.face;
        else
            settings.strFaceName = c.face;
        if (c.fallback)
            settings.fallbacks = {c.fallback};
        settings.nSize = c.size;
        settings.cell = {c.size, c.size};
        ExportOptions options;
        options.format = &kRecorder;
        g_recorded.clear();
        if (!doc.Export(settings, options, (g_dir / "recorded").string()).Ok())
            return "cannot draw the phrase";
        // A fallback row holds characters the font lacks, drawn by the fallback.
        if (c.fallback && doc.GetGlyphGaps().fallbackDrawn.empty())
            return std::string(c.name) + ": nothing drawn from " + c.fallback;
        if (!doc.GetGlyphGaps().vecNoGlyph.empty())
            return std::string(c.name) + ": no glyph for " + doc.GetGlyphGaps().vecNoGlyph.front();
        Drawn drawn{g_recorded, 0};
        for (const ZellGlyph& glyph : drawn.glyphs)
            drawn.monoAdvance = std::max(drawn.monoAdvance, glyph.advance);
        g_drawn.push_back(std::move(drawn));

        const std::string name = "font" + std::to_string(i);
        options.format = &kGfxFormat;
        options.strName = name;
        options.bMonospace = c.bMonospace;
        const Outcome written = doc.Export(settings, options, (g_dir / (name + ".h")).string());
        if (!written.Ok())
            return std::string(c.name) + ": " + written.strReason;
        includes += "#include \"" + name + ".h\"\n";
        table += "    {&" + name + ", " + name + "_code},\n";
    }
    WriteFile(g_dir / "fonts.inc", includes + table + "};\n");
    // The fonts compile clean of warnings after #include <Adafruit_GFX.h>.
    return Shell(std::string(ZELL_CXX) + " -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Werror" +
                 " -DARDUINO=100 -isystem " ZELL_GFX_SHIM " -isystem " ZELL_GFX_DIR " -I " + g_dir.string() +
                 " " ZELL_GFX_DRIVER " " ZELL_GFX_LIB " -o " + (g_dir / "driver").string());
}

class GfxConsumerTest : public testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite()
    {
        g_dir = std::filesystem::temp_directory_path() / ("zell-gfx-consumer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(g_dir);
        g_why = MakeFonts();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(g_dir); }

    void SetUp() override { ASSERT_TRUE(g_why.empty()) << g_why; }

    const Case& TheCase() const { return kCases[GetParam()]; }
    const Drawn& Glyphs() const { return g_drawn[GetParam()]; }
    int Advance(const ZellGlyph& glyph) const { return TheCase().bMonospace ? Glyphs().monoAdvance : glyph.advance; }

    // The driver's answer to the commands, one line each of its output.
    std::vector<std::string> Drive(const std::string& commands) const
    {
        const std::filesystem::path in = g_dir / "commands";
        const std::filesystem::path out = g_dir / "output";
        WriteFile(in, commands);
        EXPECT_EQ(Shell((g_dir / "driver").string() + " < " + in.string() + " > " + out.string()), "");
        std::vector<std::string> lines;
        std::istringstream text(Slurp(out));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

// Rows of 0 and 1 for a w x h picture.
using Picture = std::vector<std::string>;

Picture Blank(int w, int h)
{
    return Picture(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '0'));
}

// Zell's glyph with its cell's top-left dot at (x, y).
void Paste(const ZellGlyph& glyph, int x, int y, Picture& picture)
{
    for (int r = 0; r < glyph.cell.nHeight; ++r)
        for (int c = 0; c < glyph.cell.nWidth; ++c)
            if (glyph.dots[static_cast<std::size_t>(r * glyph.cell.nWidth + c)])
                picture[static_cast<std::size_t>(y + r)][static_cast<std::size_t>(x + c)] = '1';
}

std::string Shown(const Picture& picture)
{
    std::string text;
    for (const std::string& row : picture)
        text += row + "\n";
    return text;
}

TEST_P(GfxConsumerTest, DrawCharPutsZellsGlyphAtItsPen)
{
    // A margin of a cell all round: GFX must draw nothing outside the cell.
    const int m = TheCase().size;
    std::string commands;
    for (const ZellGlyph& glyph : Glyphs().glyphs) {
        const int w = glyph.cell.nWidth + 2 * m;
        const int h = glyph.cell.nHeight + 2 * m;
        commands += "char " + std::to_string(GetParam()) + " " + std::to_string(glyph.codePoint) + " " +
                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(m + glyph.penX) + " " +
                    std::to_string(m + glyph.baseline) + "\n";
    }
    const std::vector<std::string> lines = Drive(commands);
    std::size_t at = 0;
    for (const ZellGlyph& glyph : Glyphs().glyphs) {
        Picture want = Blank(glyph.cell.nWidth + 2 * m, glyph.cell.nHeight + 2 * m);
        Paste(glyph, m, m, want);
        ASSERT_LE(at + want.size(), lines.size());
        const Picture got(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at + want.size()));
        at += want.size();
        EXPECT_EQ(Shown(got), Shown(want)) << "U+" << std::hex << static_cast<unsigned>(glyph.codePoint);
    }
}

// The phrase in text order, written code by code, with a character the
// font lacks at the end: code 0 draws nothing and moves nothing.
TEST_P(GfxConsumerTest, WriteLaysTheLineOutByAdvance)
{
    const std::u32string phrase = CodePointsOfUtf8(TheCase().phrase) + kAbsent;
    const auto glyphOf = [this](char32_t cp) -> const ZellGlyph* {
        for (const ZellGlyph& glyph : Glyphs().glyphs)
            if (glyph.codePoint == cp)
                return &glyph;
        return nullptr;
    };
    const int m = TheCase().size;
    const int baseline = Glyphs().glyphs.front().baseline;
    int width = 2 * m;
    for (const char32_t cp : phrase)
        if (const ZellGlyph* glyph = glyphOf(cp))
            width += Advance(*glyph);
    const int height = 3 * m;
    Picture want = Blank(width + m, height);
    std::string command = "line " + std::to_string(GetParam()) + " " + std::to_string(width + m) + " " +
                          std::to_string(height) + " " + std::to_string(m) + " " + std::to_string(m + baseline);
    int pen = m;
    for (const char32_t cp : phrase) {
        command += " " + std::to_string(cp);
        const ZellGlyph* glyph = glyphOf(cp);
        if (!glyph) {
            EXPECT_EQ(cp, kAbsent) << "the font lacks U+" << std::hex << static_cast<unsigned>(cp);
            continue;
        }
        Paste(*glyph, pen - glyph->penX, m + baseline - glyph->baseline, want);
        pen += Advance(*glyph);
    }
    EXPECT_EQ(Shown(Drive(command + "\n")), Shown(want));
}

TEST_P(GfxConsumerTest, CodesKeepAsciiAndGiveZeroForWhatIsAbsent)
{
    std::string commands;
    for (const ZellGlyph& glyph : Glyphs().glyphs)
        commands += "code " + std::to_string(GetParam()) + " " + std::to_string(glyph.codePoint) + "\n";
    commands += "code " + std::to_string(GetParam()) + " " + std::to_string(kAbsent) + "\n";
    const std::vector<std::string> codes = Drive(commands);
    ASSERT_EQ(codes.size(), Glyphs().glyphs.size() + 1);
    EXPECT_EQ(codes.back(), "0");
    int previous = 0;
    for (std::size_t i = 0; i < Glyphs().glyphs.size(); ++i) {
        const char32_t cp = Glyphs().glyphs[i].codePoint;
        const int code = std::stoi(codes[i]);
        if (cp < 0x80)
            EXPECT_EQ(code, static_cast<int>(cp));
        else
            EXPECT_EQ(code, previous + 1) << "the others follow on";
        EXPECT_GT(code, previous);
        previous = code;
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, GfxConsumerTest, testing::Range<std::size_t>(0, std::size(kCases)),
                         [](const testing::TestParamInfo<std::size_t>& param) { return kCases[param.param].name; });

}  // namespace
