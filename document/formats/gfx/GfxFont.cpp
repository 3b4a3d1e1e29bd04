#include "document/formats/gfx/GfxFont.h"

#include "document/formats/CText.h"
#include "document/formats/gfx/GfxText.h"
#include "platform/Cp936.h"

#include <algorithm>

namespace {

// The codes past ASCII, then those below the space but 0 (NAME_code's "no
// character") and '\n' and '\r', which write() takes as line controls.
constexpr int kFirstHigh = 0x7F;
constexpr int kLastCode = 0xFF;
constexpr std::size_t kHighCodes = kLastCode + 1 - kFirstHigh;
constexpr std::size_t kLowCodes = 0x1F - 2;
constexpr std::size_t kOtherCodes = kHighCodes + kLowCodes;
constexpr std::size_t kMaxBitmapBytes = 0xFFFF;  // what a 16-bit bitmapOffset reaches
constexpr std::size_t kBytesPerLine = 12;

// "U+6C38 '永'": quoted, so that a backslash never ends a comment line.
std::string CharName(char32_t codePoint)
{
    return CharLabel(codePoint, CharShown::Quoted);
}

// The code of the k-th character beyond ASCII; past 0xFF once the codes
// run out.
int OtherCode(std::size_t k)
{
    if (k < kHighCodes)
        return kFirstHigh + static_cast<int>(k);
    if (k >= kOtherCodes)
        return kLastCode + 1 + static_cast<int>(k - kOtherCodes);
    const std::size_t low = k - kHighCodes;
    return 1 + static_cast<int>(low) + (low >= '\n' - 1) + (low >= '\r' - 2);
}

// The 8-bit code of each character, in code point order: ASCII keeps its
// own, so that print() draws it or nothing, and the others take OtherCode.
struct CodeLayout {
    std::size_t nAscii = 0;
    std::vector<int> codes;
    int first = 0;  // the glyph table's first code
    int last = 0;   // the glyph table's last code
};

CodeLayout LayOutCodes(std::span<const char32_t> codePoints)
{
    CodeLayout layout;
    while (layout.nAscii < codePoints.size() && codePoints[layout.nAscii] < 0x80)
        ++layout.nAscii;
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        layout.codes.push_back(i < layout.nAscii ? static_cast<int>(codePoints[i]) : OtherCode(i - layout.nAscii));
    if (!layout.codes.empty()) {
        layout.first = *std::min_element(layout.codes.begin(), layout.codes.end());
        layout.last = *std::max_element(layout.codes.begin(), layout.codes.end());
    }
    return layout;
}

std::vector<char32_t> CodePointsOf(const std::vector<GfxGlyph>& glyphs)
{
    std::vector<char32_t> codePoints;
    for (const GfxGlyph& glyph : glyphs)
        codePoints.push_back(glyph.codePoint);
    return codePoints;
}

// A GFXglyph's fields but the bitmap offset, as drawChar reads them: the
// box's top-left dot at (xOffset, yOffset) from the cursor, whose y is the
// row just above the baseline, y down.
struct GlyphFields {
    int width = 0;
    int height = 0;
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
};

GlyphFields FieldsOf(const GfxGlyph& glyph, int nAdvance)
{
    if (glyph.ink.Empty())
        return {0, 0, nAdvance, 0, 0};
    // As Adafruit's own fonts: the row just above the baseline is drawn at
    // the cursor's y.
    return {glyph.ink.width, glyph.ink.height, nAdvance, glyph.ink.left, 1 - glyph.ink.top};
}

int WidestAdvance(const std::vector<GfxGlyph>& glyphs)
{
    int nWidest = 0;
    for (const GfxGlyph& glyph : glyphs)
        nWidest = std::max(nWidest, glyph.advance);
    return nWidest;
}

// write() takes '\n' and '\r' as line controls and NAME_code's search
// needs each code point once, ascending.
std::string CheckCodePoints(const std::vector<GfxGlyph>& glyphs)
{
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].codePoint < 0x20 || glyphs[i].codePoint == 0x7F)
            return CharName(glyphs[i].codePoint) + " is a control character, which a GFX font cannot draw";
        if (i > 0 && glyphs[i].codePoint <= glyphs[i - 1].codePoint)
            return "the characters must come once each in ascending code point order, and " +
                   CharName(glyphs[i].codePoint) + " does not";
    }
    return {};
}

std::string CheckCodes(const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs)
{
    const std::size_t nOthers = glyphs.size() - layout.nAscii;
    if (GfxCodesHold(nOthers))
        return {};
    return std::to_string(nOthers) + " characters beyond ASCII, and GFX's codes are 8-bit: beside ASCII's own, " +
           CHex(kFirstHigh, 2) + "-" + CHex(kLastCode, 2) + " and " + CHex(1, 2) + "-" + CHex(0x1F, 2) +
           " but the line controls hold " + std::to_string(kOtherCodes) + " of them, up to " +
           CharName(glyphs[layout.nAscii + kOtherCodes - 1].codePoint);
}

std::string CheckFields(const std::vector<GfxGlyph>& glyphs, const GfxFontOptions& options, int nWidest)
{
    if (options.yAdvance < 0 || options.yAdvance > 255)
        return "lines " + std::to_string(options.yAdvance) +
               " pixels apart do not fit GFX's yAdvance, which holds 0 to 255; draw at a smaller size";
    for (const GfxGlyph& glyph : glyphs) {
        const GlyphFields f = FieldsOf(glyph, options.bMonospace ? nWidest : glyph.advance);
        const struct {
            const char* name;
            int value;
            int low;
            int high;
        } fields[] = {
            {"width", f.width, 0, 255},        {"height", f.height, 0, 255},      {"xAdvance", f.xAdvance, 0, 255},
            {"xOffset", f.xOffset, -128, 127}, {"yOffset", f.yOffset, -128, 127},
        };
        for (const auto& field : fields) {
            if (field.value < field.low || field.value > field.high)
                return CharName(glyph.codePoint) + " needs a " + field.name + " of " + std::to_string(field.value) +
                       ", and a GFX glyph's " + field.name + " holds " + std::to_string(field.low) + " to " +
                       std::to_string(field.high) + "; draw at a smaller size";
        }
    }
    return {};
}

std::string CheckBitmapBytes(const std::vector<GfxGlyph>& glyphs, Toolchain toolchain)
{
    // avr-gcc takes no array over 32767 bytes.
    const bool bAvr = toolchain == Toolchain::Avr;
    const std::size_t nLimit = bAvr ? kLargestAvrArray : kMaxBitmapBytes;
    std::size_t nTotal = 0;
    std::size_t nFit = 0;
    for (const GfxGlyph& glyph : glyphs) {
        nTotal += glyph.bits.size();
        if (nTotal <= nLimit)
            ++nFit;
    }
    if (nTotal <= nLimit)
        return {};
    return "the bitmaps take " + std::to_string(nTotal) + " bytes, more than the " + std::to_string(nLimit) +
           (bAvr ? " one avr-gcc array holds" : " GFX's 16-bit offsets reach") + ": at this size the first " +
           std::to_string(nFit) + " characters fit" +
           (nFit ? ", up to " + CharName(glyphs[nFit - 1].codePoint) : std::string());
}

std::string CheckToolchain(Toolchain toolchain)
{
    if (toolchain == Toolchain::Sdcc || toolchain == Toolchain::C51)
        return "Adafruit GFX is a C++ library, and sdcc and c51 compile C only: use --toolchain avr or generic";
    return {};
}

// The bytes of the arrays and of the GFXfont: a GFXglyph is 7 bytes on AVR
// and padded to 8 where a uint16_t aligns to 2; the GFXfont holds two
// pointers (2 bytes on AVR, 4 on 32-bit targets), three 16-bit and 8-bit
// fields, padded to its pointers' alignment.
DataSizes SizesOf(const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs, Toolchain toolchain)
{
    const bool bAvr = toolchain == Toolchain::Avr;
    DataSizes sizes;
    sizes.bCounted = true;
    sizes.nGlyphs = glyphs.size();
    for (const GfxGlyph& glyph : glyphs)
        sizes.nGlyphBytes += glyph.bits.size();
    sizes.nGlyphBytes = std::max<std::size_t>(sizes.nGlyphBytes, 1);  // an empty array keeps one byte
    const std::size_t nEntries = static_cast<std::size_t>(layout.last - layout.first + 1);
    sizes.nIndexBytes = nEntries * (bAvr ? 7 : 8) + 4 * glyphs.size() + (bAvr ? 9 : 16);
    return sizes;
}

// The cursor y of a first line whose tallest ink reaches the top row.
int FirstLineY(const std::vector<GfxGlyph>& glyphs)
{
    int nTop = 1;
    for (const GfxGlyph& glyph : glyphs)
        if (!glyph.ink.Empty())
            nTop = std::max(nTop, glyph.ink.top);
    return nTop - 1;
}

std::string Header(const GfxFontOptions& options, const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs)
{
    const std::string& n = options.name;
    const std::string y = std::to_string(FirstLineY(glyphs));
    std::string out = std::string(kGfxFontMarker) + n + "\n";
    out += "// " + options.face + ", " + std::to_string(glyphs.size()) + " characters on codes " +
           CHex(static_cast<unsigned>(layout.first), 2) + "-" + CHex(static_cast<unsigned>(layout.last), 2) +
           ": ASCII keeps its own,\n// the others take " + CHex(kFirstHigh, 2) + "-" + CHex(kLastCode, 2) +
           ", then 0x01-0x1F but 0x0A and 0x0D, in code point order.\n";
    out += "// After #include <Adafruit_GFX.h>: display.setFont(&" + n + "); display.setCursor(0, " + y + ");\n";
    out += "// " + n + "_print(display, \"温度 25C\"); draws UTF-8 text, " + n + "_width(text) is its width.\n";
    out += "// The cursor's y is the row just above the baseline; " + y + " puts the tallest ink on row 0.\n";
    out += "// display.write(" + n + "_code(0x6C38)); " + n + "_code gives 0 for a character the font lacks.\n";
    return out + "\n#pragma once\n\n";
}

// The glyph of each code from first to last, in code point order; -1 for a
// code without a character.
std::vector<int> GlyphOfCode(const CodeLayout& layout)
{
    std::vector<int> glyphOf(static_cast<std::size_t>(layout.last - layout.first + 1), -1);
    for (std::size_t i = 0; i < layout.codes.size(); ++i)
        glyphOf[static_cast<std::size_t>(layout.codes[i] - layout.first)] = static_cast<int>(i);
    return glyphOf;
}

// The glyphs' bits in code order, as the glyph table lists them.
std::string Bitmaps(const GfxFontOptions& options, const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs)
{
    std::string out = "const uint8_t " + options.name + "_bitmaps[] PROGMEM = {\n";
    bool bAny = false;
    const std::vector<int> glyphOf = GlyphOfCode(layout);
    for (std::size_t c = 0; c < glyphOf.size(); ++c) {
        if (glyphOf[c] < 0 || glyphs[static_cast<std::size_t>(glyphOf[c])].bits.empty())
            continue;
        const GfxGlyph& glyph = glyphs[static_cast<std::size_t>(glyphOf[c])];
        const std::string& bits = glyph.bits;
        out += "    // " + CHex(static_cast<unsigned>(layout.first) + static_cast<unsigned>(c), 2) + " " +
               CharName(glyph.codePoint) + "\n";
        AppendHexRows(out, bits, {}, kBytesPerLine);
        bAny = true;
    }
    // An array may not be empty: a font of blank characters keeps one byte.
    if (!bAny)
        out += "    0x00,\n";
    return out + "};\n\n";
}

std::string GlyphEntry(std::size_t nOffset, const GlyphFields& f)
{
    return "    {" + std::to_string(nOffset) + ", " + std::to_string(f.width) + ", " + std::to_string(f.height) + ", " +
           std::to_string(f.xAdvance) + ", " + std::to_string(f.xOffset) + ", " + std::to_string(f.yOffset) + "},";
}

// One entry a code from first to last; a code without a character has an
// empty glyph that draws nothing and does not move the pen.
std::string Glyphs(const GfxFontOptions& options, const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs)
{
    std::string out = "const GFXglyph " + options.name + "_glyphs[] PROGMEM = {\n";
    const int nWidest = WidestAdvance(glyphs);
    std::size_t nOffset = 0;
    const std::vector<int> glyphOf = GlyphOfCode(layout);
    for (std::size_t c = 0; c < glyphOf.size(); ++c) {
        const std::string hex = CHex(static_cast<unsigned>(layout.first) + static_cast<unsigned>(c), 2);
        if (glyphOf[c] < 0) {
            out += GlyphEntry(nOffset, {}) + "  // " + hex + "\n";
            continue;
        }
        const GfxGlyph& glyph = glyphs[static_cast<std::size_t>(glyphOf[c])];
        out += GlyphEntry(nOffset, FieldsOf(glyph, options.bMonospace ? nWidest : glyph.advance)) + "  // " + hex +
               " " + CharName(glyph.codePoint) + "\n";
        nOffset += glyph.bits.size();
    }
    return out + "};\n\n";
}

std::string CodePoints(const GfxFontOptions& options, const std::vector<GfxGlyph>& glyphs)
{
    std::string out = "// The code points present, ascending, for " + options.name + "_code.\n";
    out += "const uint32_t " + options.name + "_codepoints[] PROGMEM = {\n";
    AppendHexRows(out, CodePointsOf(glyphs), {6}, 8);
    return out + "};\n\n";
}

std::string Font(const GfxFontOptions& options, const CodeLayout& layout)
{
    const std::string& n = options.name;
    return "const GFXfont " + n + " PROGMEM = {const_cast<uint8_t *>(" + n + "_bitmaps), const_cast<GFXglyph *>(" + n +
           "_glyphs),\n    " + CHex(static_cast<unsigned>(layout.first), 2) + ", " +
           CHex(static_cast<unsigned>(layout.last), 2) + ", " + std::to_string(options.yAdvance) + "};\n\n";
}

// The code of the entry found at index mid: ASCII keeps its code point, the
// others take OtherCode of their place beyond ASCII, k.
std::string FoundCode(const CodeLayout& layout, std::size_t nGlyphs)
{
    const std::size_t nOthers = nGlyphs - layout.nAscii;
    const std::string k = layout.nAscii ? "(mid - " + std::to_string(layout.nAscii) + ")" : "mid";
    const std::string high = std::to_string(kFirstHigh) + " + " + k;
    // Past the high codes come 1 to 31, '\n' and '\r' skipped.
    const std::string low = k + " - " + std::to_string(kHighCodes - 1) + " + (" + k +
                            " >= " + std::to_string(kHighCodes + '\n' - 1) + ") + (" + k +
                            " >= " + std::to_string(kHighCodes + '\r' - 2) + ")";
    const std::string others =
        "static_cast<uint8_t>(" +
        (nOthers <= kHighCodes ? high : k + " < " + std::to_string(kHighCodes) + " ? " + high + " : " + low) + ")";
    if (layout.nAscii == 0)
        return others;
    if (layout.nAscii == nGlyphs)
        return "static_cast<uint8_t>(cp)";
    return "mid < " + std::to_string(layout.nAscii) + " ? static_cast<uint8_t>(cp) : " + others;
}

std::string CodeFunction(const GfxFontOptions& options, const CodeLayout& layout, std::size_t nGlyphs)
{
    const std::string& n = options.name;
    return "// The code to write() or drawChar() for a Unicode code point; 0 when the font lacks it.\n"
           "static inline uint8_t " +
           n + "_code(uint32_t cp)\n" +
           CSearchBody({"unsigned", "const unsigned", "const uint32_t", "cp", std::to_string(nGlyphs),
                        "pgm_read_dword(&" + n + "_codepoints[mid])", FoundCode(layout, nGlyphs)});
}

}  // namespace

GfxFontResult WriteGfxFont(const GfxFontOptions& options, const std::vector<GfxGlyph>& glyphs)
{
    GfxFontResult result;
    if (glyphs.empty()) {
        result.error = "no characters to put in a GFX font";
        return result;
    }
    const CodeLayout layout = LayOutCodes(CodePointsOf(glyphs));
    result.error = CheckToolchain(options.toolchain);
    if (result.Ok())
        result.error = CheckCodePoints(glyphs);
    if (result.Ok())
        result.error = CheckCodes(layout, glyphs);
    if (result.Ok())
        result.error = CheckFields(glyphs, options, WidestAdvance(glyphs));
    if (result.Ok())
        result.error = CheckBitmapBytes(glyphs, options.toolchain);
    if (!result.Ok())
        return result;
    result.sizes = SizesOf(layout, glyphs, options.toolchain);
    result.source = Header(options, layout, glyphs) + Bitmaps(options, layout, glyphs) +
                    Glyphs(options, layout, glyphs) + CodePoints(options, glyphs) + Font(options, layout) +
                    CodeFunction(options, layout, glyphs.size()) + GfxTextFunctions(options.name, layout.first);
    return result;
}

bool GfxCodesHold(std::size_t nBeyondAscii)
{
    return nBeyondAscii <= kOtherCodes;
}

std::vector<int> GfxCodes(std::span<const char32_t> codePoints)
{
    return LayOutCodes(codePoints).codes;
}
