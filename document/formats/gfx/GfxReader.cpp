/*
 * Reads a GFX font source back into glyphs by picking the numbers out of its text rather than
 * parsing C++. ReadTables strips the comments, collects four tables and checks their sizes and
 * ranges; ReadGfxFont then works out each character's code again with GfxCodes, and ReadEntry
 * turns the table entry at that code into a glyph. ReadTables has to come first, because ReadEntry
 * indexes the glyph table without testing bounds. An error ends the read with its reason in
 * strError.
 */
#include "document/formats/gfx/GfxReader.h"

#include "document/TextLines.h"
#include "document/formats/gfx/GfxBits.h"
#include "document/formats/gfx/GfxFont.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kGlyphFields = 6;
// The GFXfont initialiser also names the two arrays, but Numbers passes over names, which leaves
// the first code, the last code and the line height.
constexpr std::size_t kFontFields = 3;

// The source without its "//" comments, which name characters and codes.
std::string WithoutComments(const std::string& source)
{
    std::string code;
    for (std::string_view line : SplitLines(source, "\n")) {
        // Without a "//" the position is npos and substr keeps the whole line. Digits left in a
        // comment would be taken for table values.
        const std::size_t at = line.find("//");
        code += line.substr(0, at);
        code += '\n';
    }
    return code;
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The numbers of a C initialiser, decimal or 0x hex, with their signs;
// names such as uint8_t are passed over.
std::vector<long long> Numbers(std::string_view text)
{
    std::vector<long long> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        // Only a '-' directly before the word counts as its sign.
        const bool bNegative = i > 0 && text[i - 1] == '-';
        const bool bHex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        const std::string_view digits = bHex ? word.substr(2) : word;
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, bHex ? 16 : 10);
        // A word counts only if it starts with a digit and is read to its end: 0x1F gives 31,
        // while 10u or a value too large for long long is dropped.
        if (std::isdigit(static_cast<unsigned char>(word[0])) && ec == std::errc() &&
            ptr == digits.data() + digits.size())
            numbers.push_back(bNegative ? -value : value);
        i = end;
    }
    return numbers;
}

// The numbers of the initialiser of the definition whose line holds the
// marker: from its "=" to the "};" that ends it.
bool Initialiser(std::string_view code, std::string_view marker, std::vector<long long>& numbers)
{
    const std::size_t at = code.find(marker);
    if (at == std::string_view::npos)
        return false;
    const std::size_t open = code.find('=', at);
    // A table row that closes with "}," does not end the search; only a brace followed by a
    // semicolon does.
    const std::size_t close = code.find("};", at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    numbers = Numbers(code.substr(open + 1, close - open - 1));
    return true;
}

struct Tables {
    std::vector<long long> bitmaps;
    std::vector<long long> glyphs;
    std::vector<long long> codePoints;
    std::vector<long long> font;
    std::vector<std::uint8_t> bytes;  // the bitmaps as bytes
};

std::string ReadTables(const std::string& source, Tables& tables)
{
    const std::string code = WithoutComments(source);
    if (!Initialiser(code, "_bitmaps[]", tables.bitmaps) || !Initialiser(code, "_glyphs[]", tables.glyphs) ||
        !Initialiser(code, "_codepoints[]", tables.codePoints) || !Initialiser(code, "const GFXfont ", tables.font))
        return "not a whole GFX font: the bitmaps, glyphs, code points or font are missing";
    const auto outside = [](long long value, long long low, long long high) { return value < low || value > high; };
    if (tables.font.size() != kFontFields || tables.glyphs.size() % kGlyphFields != 0 ||
        std::any_of(tables.bitmaps.begin(), tables.bitmaps.end(), [&](long long b) { return outside(b, 0, 255); }))
        return "not a whole GFX font: a table is cut short";
    const long long first = tables.font[0];
    const long long last = tables.font[1];
    // Both ends count: codes 32 to 126 need 95 entries, that is 570 numbers. As last is at least
    // first, an empty glyph table is refused.
    if (outside(first, 0, 255) || outside(last, first, 255) || outside(tables.font[2], 0, 255) ||
        static_cast<long long>(tables.glyphs.size() / kGlyphFields) != last - first + 1)
        return "the GFX font's codes do not match its glyph table";
    // Each value was checked to lie in 0 to 255, so the narrowing loses nothing.
    tables.bytes.assign(tables.bitmaps.begin(), tables.bitmaps.end());
    return {};
}

// The glyph table's entry at index, read into glyph; false when a field is
// outside its type or the bitmap.
bool ReadEntry(const Tables& tables, std::size_t index, DecodedGlyph& glyph)
{
    // Six numbers per entry: bitmap offset, width, height, advance, then the x and y offsets. The
    // caller keeps index within the table.
    const long long* f = tables.glyphs.data() + index * kGlyphFields;
    const long long offset = f[0];
    if (offset < 0 || offset > 0xFFFF || f[1] < 0 || f[1] > 255 || f[2] < 0 || f[2] > 255 || f[3] < 0 || f[3] > 255 ||
        f[4] < -128 || f[4] > 127 || f[5] < -128 || f[5] > 127)
        return false;
    const int width = static_cast<int>(f[1]);
    const int height = static_cast<int>(f[2]);
    glyph.dots = UnpackGfxBits(tables.bytes, static_cast<std::size_t>(offset), width, height);
    if (glyph.dots.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    glyph.cell = {width, height};
    glyph.advance = static_cast<int>(f[3]);
    // The y offset grows downward and inkTop upward: an offset of -11 gives inkTop 12, and 0 gives
    // 1.
    glyph.inkLeft = static_cast<int>(f[4]);
    // The row just above the baseline is drawn at the cursor's y; a glyph
    // without dots has no rows.
    glyph.inkTop = width && height ? 1 - static_cast<int>(f[5]) : 0;
    return true;
}

}  // namespace

DecodedFile ReadGfxFont(const std::string& source, const DecodeHints&)
{
    DecodedFile file;
    Tables tables;
    file.strError = ReadTables(source, tables);
    if (!file.Ok())
        return file;
    std::vector<char32_t> codePoints;
    for (const long long cp : tables.codePoints) {
        // Strictly ascending order also rules out duplicates.
        if (cp < 0 || cp > 0x10FFFF || (!codePoints.empty() && cp <= codePoints.back())) {
            file.strError = "the GFX font's code points are not ascending Unicode";
            return file;
        }
        codePoints.push_back(static_cast<char32_t>(cp));
    }
    // The codes are computed, not read from the source, so this must be the layout the writer
    // used, or characters would get the glyphs of others.
    const std::vector<int> codes = GfxCodes(codePoints);
    const int first = static_cast<int>(tables.font[0]);
    const int last = static_cast<int>(tables.font[1]);
    int widest = 0;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        DecodedGlyph glyph;
        glyph.codePoint = codePoints[i];
        // The range test comes before ReadEntry to keep its index within the table. A code past
        // 0xFF fails here too, since last is at most 255.
        if (codes[i] < first || codes[i] > last ||
            !ReadEntry(tables, static_cast<std::size_t>(codes[i] - first), glyph)) {
            file.strError = "the GFX font's glyph of " + CodePointLabel(codePoints[i]) + " lies outside its tables";
            return file;
        }
        widest = std::max(widest, glyph.advance);
        file.glyphs.push_back(std::move(glyph));
    }
    file.cell = {widest, static_cast<int>(tables.font[2])};
    return file;
}

bool RecognisesGfxFont(std::string_view bytes)
{
    // The marker must start at the very first byte; a blank line or a byte order mark before it
    // makes this false.
    return bytes.starts_with(kGfxFontMarker);
}
