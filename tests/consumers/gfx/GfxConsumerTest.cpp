// Zell's GFX fonts drawn by Adafruit GFX itself: every glyph GFX draws is
// Zell's own glyph dot for dot, at the pen position and advance its metrics
// give, alone (drawChar), in a line (write with NAME_code) and as UTF-8
// text (NAME_print), sitting on the cursor's baseline as the library's own
// fonts do.
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "document/formats/gfx/GfxFormat.h"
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

class Recorder : public GlyphFormatOf<std::string> {
public:
    bool Begin(const GlyphFileSource&) override { return true; }
    void PrepareGlyph(int, const Glyph&, std::string&) const override {}
    bool AddGlyph(const Glyph& glyph, std::string&) override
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
    .bProportional = true,
    .makeWriter = MakeRecorder,
};

constexpr const char* kPhrase = "永和九年，岁在癸丑。Temp 25°C！";

// More characters beyond ASCII than the codes past it: the last take codes
// below the space.
constexpr const char* kPhraseOfLowCodes =
    "啊阿埃挨哎唉哀皑癌蔼矮艾碍爱隘鞍氨安俺按暗岸胺案肮昂盎凹敖熬翱袄傲奥懊澳芭捌扒叭吧笆八疤巴拔跋靶把耙坝霸罢爸白"
    "柏百摆佰败拜稗斑班搬扳般颁板版扮拌伴瓣半办绊邦帮梆榜膀绑棒磅蚌镑傍谤苞胞包褒剥薄雹保堡饱宝抱报暴豹鲍爆杯碑悲卑"
    "北辈背贝钡倍狈备惫焙被奔苯本笨崩绷甭泵蹦迸逼鼻比鄙笔彼碧蓖蔽毕毙毖币庇痹闭敝弊必 25°C";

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
    {"ZenHei16Temperature", "WenQuanYi Zen Hei", 16, false, "温度 23.5°C"},
    {"ZenHei12LowCodes", "WenQuanYi Zen Hei", 12, false, kPhraseOfLowCodes},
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
        if (c.fallback && doc.GetLastReport().gaps.fallbackDrawn.empty())
            return std::string(c.name) + ": nothing drawn from " + c.fallback;
        if (!doc.GetLastReport().gaps.vecNoGlyph.empty())
            return std::string(c.name) + ": no glyph for " + doc.GetLastReport().gaps.vecNoGlyph.front();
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
        table += "    {&" + name + ", " + name + "_code, " + name + "_print, " + name + "_width},\n";
    }
    WriteFile(g_dir / "fonts.inc", includes + table + "};\n");
    // Without Adafruit_GFX.h, only the font's data and gfxfont.h, the fonts
    // compile too, NAME_print left out; for the AVR as well, with its own
    // PROGMEM and pgm_read_* (Arduino's C++11).
    WriteFile(g_dir / "data-only.cpp", "#ifdef __AVR__\n#include <avr/pgmspace.h>\n#else\n#include <Arduino.h>\n"
                                       "#endif\n#include <gfxfont.h>\n" +
                                           includes +
                                           "int main() { return font0_width(\"25C\") + font0_code(0x6C38); }\n");
    const std::string warnings = " -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Werror";
    const std::string flags = " -std=c++20 -DARDUINO=100" + warnings;
    const std::string dataOnly = " -fsyntax-only -isystem " ZELL_GFX_DIR " -I " + g_dir.string() + " " +
                                 (g_dir / "data-only.cpp").string();
    std::string failed = Shell(std::string(ZELL_CXX) + flags + " -isystem " ZELL_GFX_SHIM + dataOnly);
    if (failed.empty() && std::system("command -v avr-g++ >/dev/null") == 0)
        failed = Shell("avr-g++ -mmcu=atmega2560 -std=gnu++11" + warnings + dataOnly);
    if (!failed.empty())
        return failed;
    // The fonts compile clean of warnings after #include <Adafruit_GFX.h>.
    return Shell(std::string(ZELL_CXX) + flags + " -isystem " ZELL_GFX_SHIM " -isystem " ZELL_GFX_DIR " -I " +
                 g_dir.string() + " " ZELL_GFX_DRIVER " " ZELL_GFX_LIB " -o " + (g_dir / "driver").string());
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

public:
    const Case& TheCase() const { return kCases[GetParam()]; }
    const Drawn& Glyphs() const { return g_drawn[GetParam()]; }
    int Advance(const ZellGlyph& glyph) const { return TheCase().bMonospace ? Glyphs().monoAdvance : glyph.advance; }
    const ZellGlyph* GlyphOf(char32_t cp) const
    {
        for (const ZellGlyph& glyph : Glyphs().glyphs)
            if (glyph.codePoint == cp)
                return &glyph;
        return nullptr;
    }

protected:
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
                    std::to_string(m + glyph.baseline - 1) + "\n";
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

// Zell's glyphs of the text from the pen on the baseline at (m, m +
// baseline) on, by their advances, the characters the font lacks left out.
struct Laid {
    Picture picture;
    int nDrawn = 0;    // characters the font holds
    int nAdvance = 0;  // their advances
    int cursorY = 0;   // GFX's cursor: the row just above the baseline
};

Laid LayOut(const GfxConsumerTest& test, const std::u32string& text)
{
    Laid laid;
    const int m = test.TheCase().size;
    for (const char32_t cp : text)
        if (const ZellGlyph* glyph = test.GlyphOf(cp))
            laid.nAdvance += test.Advance(*glyph);
    const int baseline = test.Glyphs().glyphs.front().baseline;
    laid.picture = Blank(laid.nAdvance + 3 * m, 3 * m);
    laid.cursorY = m + baseline - 1;
    int pen = m;
    for (const char32_t cp : text) {
        if (const ZellGlyph* glyph = test.GlyphOf(cp)) {
            Paste(*glyph, pen - glyph->penX, m + baseline - glyph->baseline, laid.picture);
            pen += test.Advance(*glyph);
            ++laid.nDrawn;
        }
    }
    return laid;
}

// The canvas size and cursor of a laid out line, as the driver takes them.
std::string Place(const GfxConsumerTest& test, const Laid& laid)
{
    return std::to_string(laid.picture.front().size()) + " " + std::to_string(laid.picture.size()) + " " +
           std::to_string(test.TheCase().size) + " " + std::to_string(laid.cursorY);
}

// The phrase in text order, written code by code, with a character the
// font lacks at the end: code 0 draws nothing and moves nothing.
TEST_P(GfxConsumerTest, WriteLaysTheLineOutByAdvance)
{
    const std::u32string phrase = CodePointsOfUtf8(TheCase().phrase) + kAbsent;
    const Laid laid = LayOut(*this, phrase);
    EXPECT_EQ(laid.nDrawn + 1, static_cast<int>(phrase.size())) << "the font holds all the phrase";
    std::string command = "line " + std::to_string(GetParam()) + " " + Place(*this, laid);
    for (const char32_t cp : phrase)
        command += " " + std::to_string(cp);
    EXPECT_EQ(Shown(Drive(command + "\n")), Shown(laid.picture));
}

// UTF-8 text of hanzi, ASCII and Latin-1 drawn by NAME_print as Zell lays
// it out, the characters the font lacks ('D', 龘, 温 and 度 but where the
// phrase has them) skipped, and NAME_width as wide as the advances.
TEST_P(GfxConsumerTest, PrintDrawsUtf8TextAndSkipsWhatTheFontLacks)
{
    const std::string text = std::string("温度D龘 ") + TheCase().phrase;
    const Laid laid = LayOut(*this, CodePointsOfUtf8(text.c_str()));
    const std::string font = std::to_string(GetParam());
    const std::vector<std::string> lines = Drive("print " + font + " " + Place(*this, laid) + " " + text + "\nwidth " +
                                                 font + " " + text + "\n");
    ASSERT_EQ(lines.size(), laid.picture.size() + 2);
    EXPECT_EQ(lines.front(), std::to_string(laid.nDrawn)) << "characters drawn";
    EXPECT_EQ(lines.back(), std::to_string(laid.nAdvance)) << "NAME_width";
    const Picture got(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(Shown(got), Shown(laid.picture));
}

// The last row of Zell's cell with a lit dot; -1 for none.
int LowestInkRow(const ZellGlyph& glyph)
{
    int lowest = -1;
    for (std::size_t i = 0; i < glyph.dots.size(); ++i)
        if (glyph.dots[i])
            lowest = static_cast<int>(i) / glyph.cell.nWidth;
    return lowest;
}

// As with the library's own fonts, the row just above the baseline is
// drawn at the cursor's y: a glyph whose ink ends on the baseline has its
// bottom row there, one whose ink ends higher (or lower) as far above it.
TEST_P(GfxConsumerTest, InkOnTheBaselineEndsAtTheCursorsRow)
{
    const int m = TheCase().size;
    const int cursorY = 2 * m;
    std::vector<const ZellGlyph*> inked;
    std::string commands;
    for (const ZellGlyph& glyph : Glyphs().glyphs) {
        if (LowestInkRow(glyph) < 0)
            continue;
        inked.push_back(&glyph);
        commands += "char " + std::to_string(GetParam()) + " " + std::to_string(glyph.codePoint) + " " +
                    std::to_string(3 * m) + " " + std::to_string(4 * m) + " " + std::to_string(m) + " " +
                    std::to_string(cursorY) + "\n";
    }
    ASSERT_FALSE(inked.empty());
    const std::vector<std::string> lines = Drive(commands);
    const auto rows = static_cast<std::size_t>(4 * m);
    ASSERT_EQ(lines.size(), inked.size() * rows);
    for (std::size_t i = 0; i < inked.size(); ++i) {
        int lowest = -1;
        for (std::size_t y = 0; y < rows; ++y)
            if (lines[i * rows + y].find('1') != std::string::npos)
                lowest = static_cast<int>(y);
        const ZellGlyph& glyph = *inked[i];
        EXPECT_EQ(lowest - cursorY, LowestInkRow(glyph) - (glyph.baseline - 1))
            << "U+" << std::hex << static_cast<unsigned>(glyph.codePoint);
    }
}

// ASCII keeps its codes and the others take codes outside printable
// ASCII, so GFX's own print draws the ASCII the set lacks as nothing.
TEST_P(GfxConsumerTest, CodesKeepAsciiToItselfAndGiveZeroForWhatIsAbsent)
{
    const std::string font = std::to_string(GetParam());
    std::string commands;
    for (const ZellGlyph& glyph : Glyphs().glyphs)
        commands += "code " + font + " " + std::to_string(glyph.codePoint) + "\n";
    commands += "code " + font + " " + std::to_string(kAbsent) + "\n";
    std::string lacked;
    for (char c = ' '; c < 0x7F; ++c)
        if (!GlyphOf(static_cast<char32_t>(c)))
            lacked += c;
    ASSERT_FALSE(lacked.empty());
    commands += "plain " + font + " 400 " + std::to_string(3 * TheCase().size) + " 0 " +
                std::to_string(2 * TheCase().size) + " " + lacked + "\n";
    const std::vector<std::string> lines = Drive(commands);
    const std::size_t nGlyphs = Glyphs().glyphs.size();
    ASSERT_EQ(lines.size(), nGlyphs + 1 + static_cast<std::size_t>(3 * TheCase().size));
    EXPECT_EQ(lines[nGlyphs], "0");
    std::vector<int> codes;
    for (std::size_t i = 0; i < nGlyphs; ++i) {
        const char32_t cp = Glyphs().glyphs[i].codePoint;
        const int code = std::stoi(lines[i]);
        if (cp < 0x80)
            EXPECT_EQ(code, static_cast<int>(cp));
        else
            EXPECT_TRUE(code > 0x7E || (code > 0 && code < 0x20 && code != '\n' && code != '\r')) << code;
        codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "each code once";
    for (std::size_t y = nGlyphs + 1; y < lines.size(); ++y)
        EXPECT_EQ(lines[y].find('1'), std::string::npos) << "print(\"" << lacked << "\") drew row " << y;
}

INSTANTIATE_TEST_SUITE_P(Gfx, GfxConsumerTest, testing::Range<std::size_t>(0, std::size(kCases)),
                         [](const testing::TestParamInfo<std::size_t>& param) { return kCases[param.param].name; });

}  // namespace
