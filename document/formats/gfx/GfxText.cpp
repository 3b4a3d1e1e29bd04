/*
 * Makes the C++ text functions that go with a font by filling a template with the font's name and
 * first code. In the result NAME_width and NAME_print walk the text alike: NAME_next decodes one
 * character and moves on by at least one byte, NAME_code maps it to a code, and code 0 means the
 * font lacks it. The output relies on NAME_code and NAME_glyphs being defined ahead of it.
 */
#include "document/formats/gfx/GfxText.h"

#include <string_view>

namespace {

// NAME and FIRST stand for the font's name and its first code. NAME_width
// reads the glyph table only, so that it serves a sketch that draws with
// its own code; NAME_print needs Adafruit_GFX and is left out without it.
constexpr std::string_view kFunctions = R"(
// The code point that starts at *utf8, moving *utf8 past it; 0xFFFD for a
// byte that starts no character.
static inline uint32_t NAME_next(const char **utf8)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(*utf8);
    uint32_t cp = *p++;
    int more = cp >= 0xF8 ? -1 : cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : cp >= 0x80 ? -1 : 0;
    if (more < 0) {
        *utf8 = reinterpret_cast<const char *>(p);
        return 0xFFFD;
    }
    if (more)
        cp &= 0x3Fu >> more;
    for (; more > 0; --more, ++p) {
        if ((*p & 0xC0) != 0x80) {
            cp = 0xFFFD;
            break;
        }
        cp = cp << 6 | (*p & 0x3F);
    }
    *utf8 = reinterpret_cast<const char *>(p);
    return cp;
}

// The width in pixels of the UTF-8 text as NAME_print draws it (its
// widest line), the characters the font lacks left out.
static inline int NAME_width(const char *utf8)
{
    int width = 0;
    int line = 0;
    while (*utf8) {
        const uint32_t cp = NAME_next(&utf8);
        const uint8_t code = NAME_code(cp);
        if (cp == '\n')
            line = 0;
        else if (code)
            line += pgm_read_byte(&NAME_glyphs[code - FIRST].xAdvance);
        if (line > width)
            width = line;
    }
    return width;
}

#ifdef _ADAFRUIT_GFX_H
// Draws the UTF-8 text at gfx's cursor with this font (set by setFont),
// '\n' starting a line; the characters the font lacks are skipped. Gives
// how many characters it drew.
static inline size_t NAME_print(Adafruit_GFX &gfx, const char *utf8)
{
    size_t drawn = 0;
    while (*utf8) {
        const uint32_t cp = NAME_next(&utf8);
        const uint8_t code = NAME_code(cp);
        if (cp == '\n') {
            gfx.write('\n');
        } else if (code) {
            gfx.write(code);
            ++drawn;
        }
    }
    return drawn;
}
#endif
)";

void ReplaceAll(std::string& text, std::string_view from, const std::string& to)
{
    // The search resumes after the inserted text, so a name that itself contains NAME, such as
    // MYNAME, is not replaced again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// firstCode must be the code of the glyph table's first entry: with 32, code 65 reads entry 33.
std::string GfxTextFunctions(const std::string& name, int firstCode)
{
    std::string text(kFunctions);
    // FIRST is filled in before NAME, so that a font name containing FIRST stays as it is.
    ReplaceAll(text, "FIRST", std::to_string(firstCode));
    ReplaceAll(text, "NAME", name);
    return text;
}
