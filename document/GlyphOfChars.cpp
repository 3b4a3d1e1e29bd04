#include "document/GlyphOfChars.h"

#include "document/GbkCode.h"
#include "platform/Cp936.h"

Glyph GlyphOfChars(std::string_view chars)
{
    Glyph glyph;
    glyph.chars = chars;
    glyph.gbk = CodeOfChars(chars);
    // A pair of bytes that is no character has no code point.
    const std::u32string codePoints = Cp936ToCodePoints(chars);
    if (codePoints.size() == 1 && codePoints[0] != U'\uFFFD')
        glyph.codePoint = codePoints[0];
    return glyph;
}
