/*
 * Turns a list of glyphs into the C++ source text of an Adafruit GFX font: bitmaps, glyph table,
 * code point table, GFXfont and a lookup function. WriteGfxFont lays out the 8-bit codes once, and
 * the range check, the size count and the text sections work from that one layout, so that table
 * positions, comments and the lookup agree. The checks come before any text is made; the first
 * that fails leaves its message in the result and ends the work. GfxCodes gives the same code
 * assignment for bare code points.
 */
#include "document/formats/GfxFont.h"

#include "platform/Cp936.h"

#include <algorithm>
#include <cstdio>

namespace {

// Without ASCII the codes start past '\n' and '\r', which write() takes as
// line controls, and past the 0 that NAME_code gives for no character.
constexpr int kNoAsciiFirst = 0x20;
// The generated NAME_code returns a uint8_t, so no character may get a code past this.
constexpr int kLastCode = 0xFF;
constexpr std::size_t kMaxBitmapBytes = 0xFFFF;  // what a 16-bit bitmapOffset reaches
constexpr std::size_t kBytesPerLine = 12;

// nDigits is the least number of digits, not a limit: Hex(0x9, 2) gives "0x09" and Hex(0x146, 2)
// gives "0x146" uncut.
std::string Hex(unsigned value, int nDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", nDigits, value);
    return text;
}

// "U+6C38 '永'": quoted, so that a backslash never ends a comment line.
std::string CharName(char32_t codePoint)
{
    return CodePointLabel(codePoint) + " '" + CodePointToUtf8(codePoint) + "'";
}

// The 8-bit code of each character: ASCII keeps its own, the others follow
// the last ASCII character present, in code point order.
struct CodeLayout {
    // How many code points lie below 0x80; in an ascending list this is also the index of the
    // first character beyond ASCII.
    std::size_t nAscii = 0;
    int first = kNoAsciiFirst;       // the glyph table's first code
    int otherFirst = kNoAsciiFirst;  // the first code beyond ASCII
    int last = 0;                    // the glyph table's last code
};

// Example: 'A' (0x41), 'C' (0x43) and U+6C38 give nAscii 2, first 0x41, otherFirst 0x44 and last
// 0x44. Two characters with no ASCII beside them take 0x20 and 0x21.
CodeLayout LayOutCodes(std::span<const char32_t> codePoints)
{
    CodeLayout layout;
    // Counts the leading run only, so the result means something just for ascending input.
    // WriteGfxFont calls this before CheckCodePoints, and drops the layout when that check refuses
    // the order.
    while (layout.nAscii < codePoints.size() && codePoints[layout.nAscii] < 0x80)
        ++layout.nAscii;
    if (layout.nAscii > 0) {
        layout.first = static_cast<int>(codePoints.front());
        layout.otherFirst = static_cast<int>(codePoints[layout.nAscii - 1]) + 1;
    }
    // With ASCII alone the count beyond it is 0, and last falls back to otherFirst - 1, the last
    // ASCII character's own code.
    layout.last = layout.otherFirst + static_cast<int>(codePoints.size() - layout.nAscii) - 1;
    return layout;
}

std::vector<char32_t> CodePointsOf(const std::vector<GfxGlyph>& glyphs)
{
    std::vector<char32_t> codePoints;
    for (const GfxGlyph& glyph : glyphs)
        codePoints.push_back(glyph.codePoint);
    return codePoints;
}

// The index i must belong to the list the layout was made from: in 'A', 'C', U+6C38, index 2 gives
// 0x44 + (2 - 2) = 0x44.
int CodeOf(const CodeLayout& layout, std::size_t i, char32_t codePoint)
{
    return i < layout.nAscii ? static_cast<int>(codePoint) : layout.otherFirst + static_cast<int>(i - layout.nAscii);
}

int CodeOf(const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs, std::size_t i)
{
    return CodeOf(layout, i, glyphs[i].codePoint);
}

// A GFXglyph's fields but the bitmap offset, as drawChar reads them: the
// box's top-left dot at (xOffset, yOffset) from the pen on the baseline, y
// down.
struct GlyphFields {
    int width = 0;
    int height = 0;
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
};

GlyphFields FieldsOf(const GfxGlyph& glyph, int nAdvance)
{
    // A blank glyph such as a space has no box but keeps its advance, so it still moves the pen.
    if (glyph.ink.Empty())
        return {0, 0, nAdvance, 0, 0};
    // ink.top counts rows up from the baseline while GFX counts down, hence the sign: a top of 12
    // becomes a yOffset of -12.
    return {glyph.ink.width, glyph.ink.height, nAdvance, glyph.ink.left, -glyph.ink.top};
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
        // The <= refuses a repeated code point as well as a descending one; the layout and the
        // binary search in NAME_code both rest on this.
        if (i > 0 && glyphs[i].codePoint <= glyphs[i - 1].codePoint)
            return "the characters must come once each in ascending code point order, and " +
                   CharName(glyphs[i].codePoint) + " does not";
    }
    return {};
}

// Example: with ASCII up to 0x7E the others start at 0x7F, and 256 - 127 = 129 of them fit; 200
// would need codes up to 0x146. Without ASCII they start at 0x20, and 224 fit.
std::string CheckCodes(const CodeLayout& layout, std::size_t nGlyphs)
{
    if (layout.last <= kLastCode)
        return {};
    const std::string beside = layout.nAscii ? " beside this text's ASCII (up to " +
                                                   Hex(static_cast<unsigned>(layout.otherFirst - 1), 2) + ")"
                                             : std::string();
    return std::to_string(nGlyphs - layout.nAscii) + " characters beyond ASCII need codes up to " +
           Hex(static_cast<unsigned>(layout.last), 3) + ", and GFX's codes are 8-bit:" + beside + " " +
           std::to_string(kLastCode + 1 - layout.otherFirst) + " of them fit";
}

// Refuses values that the 8-bit fields of GFXfont and GFXglyph would otherwise cut; the message
// names the first glyph and field out of range.
std::string CheckFields(const std::vector<GfxGlyph>& glyphs, const GfxFontOptions& options, int nWidest)
{
    if (options.yAdvance < 0 || options.yAdvance > 255)
        return "lines " + std::to_string(options.yAdvance) +
               " pixels apart do not fit GFX's yAdvance, which holds 0 to 255; draw at a smaller size";
    for (const GfxGlyph& glyph : glyphs) {
        // Must choose the advance just as Glyphs does, or the value checked would not be the value
        // written.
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
    // The limit is set on the total, not on the last glyph's offset: the offset is smaller by that
    // glyph's own size, so it fits whenever the total does.
    const std::size_t nLimit = bAvr ? kLargestAvrArray : kMaxBitmapBytes;
    std::size_t nTotal = 0;
    std::size_t nFit = 0;
    for (const GfxGlyph& glyph : glyphs) {
        // The loop goes on past the limit because the message states the full total. That total
        // never shrinks, so nFit counts a leading run, unbroken, and glyphs[nFit - 1] is the last
        // character that fits.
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
    // Counts codes, not characters, since gaps take an entry too: 'A', 'C' and U+6C38 span 0x41 to
    // 0x44, which is 4 entries for 3 glyphs.
    const std::size_t nEntries = static_cast<std::size_t>(layout.last - layout.first + 1);
    // The middle term is the uint32_t code point table. For those 3 glyphs the sum is 4 * 7 + 12 +
    // 9 = 49 bytes on AVR and 4 * 8 + 12 + 16 = 60 elsewhere. The machine code of NAME_code is not
    // counted.
    sizes.nIndexBytes = nEntries * (bAvr ? 7 : 8) + 4 * glyphs.size() + (bAvr ? 9 : 16);
    return sizes;
}

std::string Header(const GfxFontOptions& options, const CodeLayout& layout, std::size_t nGlyphs)
{
    const std::string& n = options.name;
    std::string out = std::string(kGfxFontMarker) + n + "\n";
    out += "// " + options.face + ", " + std::to_string(nGlyphs) + " characters on codes " +
           Hex(static_cast<unsigned>(layout.first), 2) + "-" + Hex(static_cast<unsigned>(layout.last), 2) +
           ": ASCII keeps its own,\n// the others follow from " + Hex(static_cast<unsigned>(layout.otherFirst), 2) +
           " in code point order.\n";
    out += "// After #include <Adafruit_GFX.h>: display.setFont(&" + n + "); display.print(\"25C\");\n";
    out += "// display.write(" + n + "_code(0x6C38)); " + n + "_code gives 0 for a character the font lacks.\n";
    return out + "\n#pragma once\n\n";
}

// Writes the glyphs' bytes end to end in list order. Glyphs adds up its offsets over the same
// order, so the two must change together.
std::string Bitmaps(const GfxFontOptions& options, const CodeLayout& layout, const std::vector<GfxGlyph>& glyphs)
{
    std::string out = "const uint8_t " + options.name + "_bitmaps[] PROGMEM = {\n";
    bool bAny = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::string& bits = glyphs[i].bits;
        // A blank glyph adds no byte here and nothing to the running offset in Glyphs, so the two
        // stay in step.
        if (bits.empty())
            continue;
        out += "    // " + Hex(static_cast<unsigned>(CodeOf(layout, glyphs, i)), 2) + " " +
               CharName(glyphs[i].codePoint) + "\n";
        for (std::size_t b = 0; b < bits.size(); ++b) {
            out += b % kBytesPerLine ? " " : "    ";
            // char may be signed; without the cast a byte of 0xFF would widen to 0xFFFFFFFF and
            // print eight digits.
            out += Hex(static_cast<unsigned char>(bits[b]), 2) + ",";
            // A line ends after twelve bytes or after the glyph's last one: 14 bytes give lines of
            // 12 and 2, and exactly 12 give a single line.
            if (b % kBytesPerLine == kBytesPerLine - 1 || b + 1 == bits.size())
                out += "\n";
        }
        bAny = true;
    }
    // An array may not be empty: a font of blank characters keeps one byte.
    if (!bAny)
        out += "    0x00,\n";
    return out + "};\n\n";
}

// The initialiser is positional, so the order must stay that of GFXglyph's members: offset, width,
// height, xAdvance, xOffset, yOffset.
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
    std::size_t next = 0;
    // GFX finds a glyph at index code - first, so each code in the range needs its entry, gaps
    // included.
    for (int code = layout.first; code <= layout.last; ++code) {
        const std::string hex = Hex(static_cast<unsigned>(code), 2);
        // Codes ascend with the glyph index, so one pass with next is enough: 'A' and 'C' match at
        // 0x41 and 0x43, and 0x42 falls to the empty entry while next waits on 'C'.
        if (next < glyphs.size() && CodeOf(layout, glyphs, next) == code) {
            const GfxGlyph& glyph = glyphs[next++];
            out += GlyphEntry(nOffset, FieldsOf(glyph, options.bMonospace ? nWidest : glyph.advance)) + "  // " + hex +
                   " " + CharName(glyph.codePoint) + "\n";
            nOffset += glyph.bits.size();
        } else {
            // The offset just repeats the running one; with a width and height of 0 no bitmap byte
            // is read through it.
            out += GlyphEntry(nOffset, {}) + "  // " + hex + "\n";
        }
    }
    return out + "};\n\n";
}

// Entry i belongs to glyph i, which lets FoundCode work out the code from the index the search
// ends on, with no second table of codes.
std::string CodePoints(const GfxFontOptions& options, const std::vector<GfxGlyph>& glyphs)
{
    std::string out = "// The code points present, ascending, for " + options.name + "_code.\n";
    out += "const uint32_t " + options.name + "_codepoints[] PROGMEM = {\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        out += i % 8 ? " " : "    ";
        // Six digits hold the highest Unicode code point, 0x10FFFF, so the columns line up.
        out += Hex(static_cast<unsigned>(glyphs[i].codePoint), 6) + ",";
        if (i % 8 == 7 || i + 1 == glyphs.size())
            out += "\n";
    }
    return out + "};\n\n";
}

std::string Font(const GfxFontOptions& options, const CodeLayout& layout)
{
    const std::string& n = options.name;
    // The arrays are const but GFXfont's members point to non-const data, so C++ needs the casts.
    return "const GFXfont " + n + " PROGMEM = {const_cast<uint8_t *>(" + n + "_bitmaps), const_cast<GFXglyph *>(" + n +
           "_glyphs),\n    " + Hex(static_cast<unsigned>(layout.first), 2) + ", " +
           Hex(static_cast<unsigned>(layout.last), 2) + ", " + std::to_string(options.yAdvance) + "};\n\n";
}

// The code of the entry found at index mid: ASCII keeps its code point, the
// others count on from otherFirst.
std::string FoundCode(const CodeLayout& layout, std::size_t nGlyphs)
{
    // Repeats CodeOf's arithmetic as generated text. With nAscii 2 and otherFirst 68 (0x44) the
    // expression is 68 + mid - 2, so the entry at index 2 gives 68.
    const std::string others = "static_cast<uint8_t>(" + std::to_string(layout.otherFirst) + " + mid - " +
                               std::to_string(layout.nAscii) + ")";
    if (layout.nAscii == 0)
        return others;
    // With only ASCII in the font the code is the code point itself, and the generated function
    // needs no branch.
    if (layout.nAscii == nGlyphs)
        return "static_cast<uint8_t>(cp)";
    return "mid < " + std::to_string(layout.nAscii) + " ? static_cast<uint8_t>(cp) : " + others;
}

// Generates a binary search over the half-open range [lo, hi) of the code point table. The table
// is in PROGMEM, so it is read with pgm_read_dword, not directly. The bound is the number of
// glyphs, not of codes, as the table has no gaps.
std::string CodeFunction(const GfxFontOptions& options, const CodeLayout& layout, std::size_t nGlyphs)
{
    const std::string& n = options.name;
    return "// The code to write() or drawChar() for a Unicode code point; 0 when the font lacks it.\n"
           "static inline uint8_t " +
           n +
           "_code(uint32_t cp)\n"
           "{\n"
           "    unsigned lo = 0;\n"
           "    unsigned hi = " +
           std::to_string(nGlyphs) +
           ";\n"
           "    while (lo < hi) {\n"
           "        const unsigned mid = lo + (hi - lo) / 2;\n"
           "        const uint32_t at = pgm_read_dword(&" +
           n +
           "_codepoints[mid]);\n"
           "        if (at == cp)\n"
           "            return " +
           FoundCode(layout, nGlyphs) +
           ";\n"
           "        if (at < cp)\n"
           "            lo = mid + 1;\n"
           "        else\n"
           "            hi = mid;\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

}  // namespace

GfxFontResult WriteGfxFont(const GfxFontOptions& options, const std::vector<GfxGlyph>& glyphs)
{
    GfxFontResult result;
    if (glyphs.empty()) {
        result.error = "no characters to put in a GFX font";
        return result;
    }
    // Safe to compute ahead of the checks because glyphs is not empty; its values are used only
    // once CheckCodePoints has passed.
    const CodeLayout layout = LayOutCodes(CodePointsOf(glyphs));
    result.error = CheckToolchain(options.toolchain);
    if (result.Ok())
        result.error = CheckCodePoints(glyphs);
    if (result.Ok())
        result.error = CheckCodes(layout, glyphs.size());
    if (result.Ok())
        result.error = CheckFields(glyphs, options, WidestAdvance(glyphs));
    if (result.Ok())
        result.error = CheckBitmapBytes(glyphs, options.toolchain);
    if (!result.Ok())
        return result;
    result.sizes = SizesOf(layout, glyphs, options.toolchain);
    // Declarations must come before their use in the generated text: Font names the bitmap and
    // glyph arrays, and CodeFunction reads the code point array.
    result.source = Header(options, layout, glyphs.size()) + Bitmaps(options, layout, glyphs) +
                    Glyphs(options, layout, glyphs) + CodePoints(options, glyphs) + Font(options, layout) +
                    CodeFunction(options, layout, glyphs.size());
    return result;
}

// Expects ascending code points but checks neither order nor range, so a code can pass 0xFF: 300
// characters beyond ASCII, with none of ASCII, end at 0x20 + 299 = 0x14B. The int elements hold
// such values uncut.
std::vector<int> GfxCodes(std::span<const char32_t> codePoints)
{
    const CodeLayout layout = LayOutCodes(codePoints);
    std::vector<int> codes;
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        codes.push_back(CodeOf(layout, i, codePoints[i]));
    return codes;
}
