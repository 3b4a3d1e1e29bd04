// The GFX font source: what its reader gives back, how codes are laid out,
// and the limits of GFX's fields refused before anything is written.
#include "document/formats/gfx/GfxFont.h"
#include "document/GlyphFileReader.h"
#include "document/formats/gfx/GfxBits.h"
#include "document/formats/gfx/GfxReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Dots = std::vector<std::uint8_t>;

// A glyph whose dots alternate ink and blank from its first dot on.
GfxGlyph MakeGlyph(char32_t codePoint, InkBox ink, int advance)
{
    // A box of no ink gives no dots; the max keeps a negative product from turning into a huge
    // unsigned size.
    Dots dots(static_cast<std::size_t>(std::max(0, ink.width * ink.height)));
    // Two dots in three are inked, and the code point shifts where the blank falls, so
    // neighbouring characters get different bits. For '2' (50), dot 0 is inked, dot 1 is blank
    // since 51 divides by 3, and dot 2 is inked.
    for (std::size_t i = 0; i < dots.size(); ++i)
        dots[i] = (i + codePoint) % 3 != 0;
    return {codePoint, ink, advance, PackGfxBits(dots)};
}

// The dots the reader should return for a glyph, unpacked from the glyph's own bits at offset 0.
Dots DotsOf(const GfxGlyph& glyph)
{
    // The packed bits are held as chars; copying them into unsigned bytes suits the unpacker and
    // keeps a value such as 0x88 from being taken as negative.
    const std::vector<std::uint8_t> bytes(glyph.bits.begin(), glyph.bits.end());
    return UnpackGfxBits(bytes, 0, glyph.ink.width, glyph.ink.height);
}

// The name prefixes the tables in the source, so later searches for font_bitmaps depend on "font".
// The 14 is the yAdvance, which the tests find again as the last number of the font record.
GfxFontOptions Options(bool bMonospace = false)
{
    return {"font", "Face 12 px", 14, bMonospace};
}

// '2', 'C' with a gap between, a space of no ink, and two hanzi, one
// reaching left of the pen and below the baseline.
std::vector<GfxGlyph> Phrase()
{
    // An ink box is left, top, width, height. For 永 the top of 10 and height of 12 put two rows
    // below the baseline. The list must stay in ascending code point order, as the writer refuses
    // any other.
    return {MakeGlyph(U' ', {}, 4), MakeGlyph(U'2', {0, 9, 5, 9}, 6), MakeGlyph(U'C', {1, 9, 6, 9}, 7),
            MakeGlyph(U'永', {-1, 10, 13, 12}, 12), MakeGlyph(U'，', {2, 2, 3, 4}, 12)};
}

// Consecutive code points from U+4E00, thus already ascending, with one box and advance for all.
// The limit cases change a single value in them.
std::vector<GfxGlyph> Hanzi(int nCount, InkBox ink, int advance)
{
    std::vector<GfxGlyph> glyphs;
    for (int i = 0; i < nCount; ++i)
        glyphs.push_back(MakeGlyph(static_cast<char32_t>(0x4E00 + i), ink, advance));
    return glyphs;
}

TEST(GfxFont, ReaderGivesBackEachGlyphsCodePointDotsBoxAndAdvance)
{
    // Both spacings go through the same checks; only the expected advance differs.
    for (const bool bMonospace : {false, true}) {
        const std::vector<GfxGlyph> glyphs = Phrase();
        const GfxFontResult result = WriteGfxFont(Options(bMonospace), glyphs);
        ASSERT_TRUE(result.Ok()) << result.error;
        ASSERT_TRUE(RecognisesGfxFont(result.source));
        // Told by its marker, as --decode finds it.
        const DecodedFile file = DecodeGlyphFile(result.source, {});
        ASSERT_TRUE(file.Ok()) << file.strError;
        // 12 is the widest advance in the phrase, not the widest ink, which is 13 for 永; 14 is the
        // yAdvance from Options.
        EXPECT_EQ(file.cell, (Cell{12, 14}));
        ASSERT_EQ(file.glyphs.size(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const DecodedGlyph& got = file.glyphs[i];
            const GfxGlyph& want = glyphs[i];
            EXPECT_EQ(got.codePoint, want.codePoint) << i;
            // A decoded glyph's cell is its own ink box, not the font's 12 x 14 cell.
            EXPECT_EQ(got.cell, (Cell{want.ink.width, want.ink.height})) << i;
            EXPECT_EQ(got.dots, DotsOf(want)) << i;
            EXPECT_EQ(got.inkLeft, want.ink.left) << i;
            EXPECT_EQ(got.inkTop, want.ink.top) << i;
            // Monospace output gives every glyph the 12 of the widest, so the space's 4 comes back
            // as 12.
            EXPECT_EQ(got.advance, bMonospace ? 12 : want.advance) << i;
        }
    }
}

// ASCII codes hold only their own characters, whether the text has ASCII
// or not; the others take 0x7F-0xFF, then 0x01-0x1F but the line controls.
TEST(GfxFont, AsciiKeepsItsCodesAndTheOthersTakeTheRest)
{
    const std::vector<char32_t> mixed = {U' ', U'2', U'C', U'一', U'永', U'，'};
    EXPECT_EQ(GfxCodes(mixed), (std::vector<int>{0x20, 0x32, 0x43, 0x7F, 0x80, 0x81}));
    const std::vector<char32_t> hanzi = {U'一', U'永'};
    EXPECT_EQ(GfxCodes(hanzi), (std::vector<int>{0x7F, 0x80}));
    // One ASCII character and 158 others, which is exactly what the codes hold: 129 in 0x7F-0xFF
    // and 29 in 0x01-0x1F, once 0x0A and 0x0D are left out.
    std::vector<char32_t> many = {U'A'};
    for (char32_t c = 0x4E00; c < 0x4E00 + 158; ++c)
        many.push_back(c);
    // The cases below sit on each side of every jump. Index 129 gets 0x7F + 128 = 0xFF, index 130
    // starts again at 0x01, and the steps from 138 to 139 and from 140 to 141 pass over 0x0A and
    // 0x0D.
    const std::vector<int> codes = GfxCodes(many);
    const struct {
        std::size_t index;  // in many
        int code;
    } cases[] = {{0, 'A'},    {1, 0x7F},   {129, 0xFF}, {130, 0x01}, {138, 0x09},
                 {139, 0x0B}, {140, 0x0C}, {141, 0x0E}, {158, 0x1F}};
    for (const auto& c : cases)
        EXPECT_EQ(codes[c.index], c.code) << c.index;

    const GfxFontResult result = WriteGfxFont(Options(), Phrase());
    ASSERT_TRUE(result.Ok()) << result.error;
    // The two hanzi take 0x7F and 0x80, so the range runs from the space to 0x80.
    EXPECT_NE(result.source.find("0x20, 0x80, 14};"), std::string::npos) << "first, last, yAdvance";
    // 129 of the 140 hanzi fill 0x7F-0xFF and the other 11 go to 0x01-0x0C without 0x0A, so the
    // range has to open at 0x01.
    const GfxFontResult low = WriteGfxFont(Options(), Hanzi(140, {0, 8, 8, 8}, 9));
    ASSERT_TRUE(low.Ok()) << low.error;
    EXPECT_NE(low.source.find("0x01, 0xFF, 14};"), std::string::npos) << "from the low codes on";
    const DecodedFile file = DecodeGlyphFile(low.source, {});
    ASSERT_TRUE(file.Ok()) << file.strError;
    // U+4E8B, the last character, sits on the low code 0x0C, yet must come back last: the glyphs
    // are listed by code point, not by code.
    EXPECT_EQ(file.glyphs.back().codePoint, 0x4E00u + 139) << "read back by code";
    EXPECT_EQ(file.glyphs.back().dots, DotsOf(Hanzi(140, {0, 8, 8, 8}, 9).back()));
}

// Bits run on across rows without padding, the first dot in bit 7.
TEST(GfxBits, PackAndUnpackRunAcrossRows)
{
    // A 3 x 3 diagonal: nine dots read 10001000 1, which gives 0x88 and then 0x80 with seven zero
    // bits of filling at the end.
    const Dots diagonal = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::string packed = PackGfxBits(diagonal);
    EXPECT_EQ(packed, std::string("\x88\x80", 2));
    // The leading 0xFF belongs to no glyph; unpacking from offset 1 would show it if the offset
    // were ignored.
    const std::vector<std::uint8_t> bytes = {0xFF, 0x88, 0x80};
    EXPECT_EQ(UnpackGfxBits(bytes, 1, 3, 3), diagonal);
    // From offset 2 only eight bits remain for nine dots, and the answer is an empty list instead
    // of a partial glyph.
    EXPECT_TRUE(UnpackGfxBits(bytes, 2, 3, 3).empty()) << "the box runs past the bytes";
}

// One font that breaks a single limit, with its other values kept in range so that the expected
// message is the one that comes.
struct LimitCase {
    const char* name;
    std::vector<GfxGlyph> glyphs;
    int yAdvance;
    const char* says;  // what the message names
};

// The yOffset in the messages is 1 - top: a top of 130 gives -129 and a top of -127 gives 128,
// each one step outside a signed byte. In "Bitmaps", 60 x 60 dots take 450 bytes, so 145 glyphs
// end at 65,250, while a 146th would end at 65,700, past 65,535.
std::vector<LimitCase> LimitCases()
{
    // One more than the 158 codes; the last that fits is 0x4E00 + 157 = U+4E9D.
    std::vector<GfxGlyph> withAscii = Hanzi(159, {0, 8, 8, 8}, 9);
    // '~' goes in front to keep the order ascending. It holds its own code 0x7E, so the hanzi
    // still have 158 and the message is the same.
    withAscii.insert(withAscii.begin(), MakeGlyph(U'~', {0, 2, 3, 1}, 4));
    return {
        {"CodesWithoutAscii", Hanzi(159, {0, 8, 8, 8}, 9), 14, "hold 158 of them, up to U+4E9D"},
        {"CodesBesideAscii", withAscii, 14, "hold 158 of them, up to U+4E9D"},
        {"Bitmaps", Hanzi(150, {0, 60, 60, 60}, 61), 70, "first 145 characters fit"},
        {"Width", Hanzi(1, {0, 8, 256, 1}, 9), 14, "width of 256"},
        {"Height", Hanzi(1, {0, 8, 1, 256}, 9), 14, "height of 256"},
        {"Advance", Hanzi(1, {0, 8, 8, 8}, 256), 14, "xAdvance of 256"},
        {"LeftOffset", Hanzi(1, {-129, 8, 8, 8}, 9), 14, "xOffset of -129"},
        {"TopOffset", Hanzi(1, {0, 130, 8, 8}, 9), 14, "yOffset of -129"},
        {"BelowOffset", Hanzi(1, {0, -127, 8, 8}, 9), 14, "yOffset of 128"},
        {"LineHeight", Hanzi(1, {0, 8, 8, 8}, 9), 256, "yAdvance"},
        {"Control", {MakeGlyph(U'\n', {}, 0)}, 14, "control character"},
        {"Order", {MakeGlyph(U'永', {}, 9), MakeGlyph(U'一', {}, 9)}, 14, "ascending"},
        {"Nothing", {}, 14, "no characters"},
    };
}

class GfxLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(GfxLimits, AreRefusedWithWhatFits)
{
    GfxFontOptions options = Options();
    options.yAdvance = GetParam().yAdvance;
    const GfxFontResult result = WriteGfxFont(options, GetParam().glyphs);
    EXPECT_FALSE(result.Ok());
    // A refusal must hand back no source at all, so a caller has nothing partial to write.
    EXPECT_TRUE(result.source.empty());
    EXPECT_NE(result.error.find(GetParam().says), std::string::npos) << result.error;
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Gfx, GfxLimits, testing::ValuesIn(LimitCases()),
                         [](const testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

// Just inside every limit still writes.
TEST(GfxFont, WritesAtTheLimits)
{
    // Top 129 gives a yOffset of -128, beside the lowest xOffset and the highest advance. The
    // glyph added next has the opposite ends: xOffset 127, yOffset 127 and a width of 255.
    std::vector<GfxGlyph> glyphs = Hanzi(158, {-128, 129, 1, 1}, 255);
    glyphs.push_back(MakeGlyph(0x20000, {127, -126, 255, 2}, 0));
    // Dropping the first hanzi brings the count from 159 back to the 158 that fit, with the order
    // still ascending.
    glyphs.erase(glyphs.begin());
    const GfxFontResult result = WriteGfxFont({"font", "Face", 255, false}, glyphs);
    EXPECT_TRUE(result.Ok()) << result.error;
    const DecodedFile file = DecodeGlyphFile(result.source, {});
    ASSERT_TRUE(file.Ok()) << file.strError;
    // A code point above 0xFFFF has to survive the trip through the source too.
    EXPECT_EQ(file.glyphs.back().codePoint, 0x20000u);
    EXPECT_EQ(file.glyphs.back().inkLeft, 127);
    EXPECT_EQ(file.glyphs.back().inkTop, -126);
}

TEST(GfxReader, RefusesACutOrInconsistentFont)
{
    const std::string source = WriteGfxFont(Options(), Phrase()).source;
    // Swaps one piece of the good source for another. The check is an EXPECT because an ASSERT
    // cannot be used in a lambda that returns a value.
    const auto without = [&source](const std::string& what, const std::string& with) {
        std::string cut = source;
        const std::size_t at = cut.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return cut.replace(at, what.size(), with);
    };
    // In order: the text ends before the glyph table, the last code claims one glyph too many, the
    // code points are out of order, and a bitmap value does not fit a byte.
    const std::string cases[] = {
        source.substr(0, source.find("_glyphs[]")),
        without("0x20, 0x80, 14};", "0x20, 0x81, 14};"),
        without("0x006C38, 0x00FF0C", "0x00FF0C, 0x006C38"),
        without("const uint8_t font_bitmaps[] PROGMEM = {\n", "const uint8_t font_bitmaps[] PROGMEM = {\n0x100, "),
    };
    for (const std::string& bad : cases)
        EXPECT_FALSE(ReadGfxFont(bad, {}).Ok()) << bad.substr(bad.size() > 200 ? bad.size() - 200 : 0);
    // A bitmap table cut short leaves the last glyph's box outside it.
    std::string shortBitmaps = source;
    const std::size_t end = shortBitmaps.find("};", shortBitmaps.find("_bitmaps[]"));
    // Searching back from the table's closing brace finds the last byte. The final glyph's 3 x 4
    // dots need 12 bits, so with one byte gone only eight are left.
    const std::size_t lastByte = shortBitmaps.rfind("0x", end);
    shortBitmaps.erase(lastByte, end - lastByte);
    EXPECT_FALSE(ReadGfxFont(shortBitmaps, {}).Ok());
}

}  // namespace
