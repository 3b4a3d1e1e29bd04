#pragma once

#include "document/DataSizes.h"
#include "document/formats/CSourceWriter.h"
#include "platform/FontFace.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One character of an Adafruit GFX font as its writer keeps it.
struct GfxGlyph {
    char32_t codePoint = 0;
    InkBox ink;        // from the pen's start on the baseline, y up
    int advance = 0;   // pixels the pen moves past it
    std::string bits;  // the ink box's dots as PackGfxBits packs them
};

struct GfxFontOptions {
    std::string name;                          // the font's C name, the prefix of its other names
    std::string face;                          // UTF-8, for the header: the face and size drawn with
    int yAdvance = 0;                          // pixels between lines
    bool bMonospace = false;                   // every character advances as far as the widest
    Toolchain toolchain = Toolchain::Generic;  // lays out the structs, sets the limits
};

struct GfxFontResult {
    std::string source;
    std::string error;  // why nothing was written
    DataSizes sizes;    // the arrays and the GFXfont as the toolchain lays them out

    bool Ok() const { return error.empty(); }
};

// The first line of every GFX font source, by which --decode knows it.
inline constexpr std::string_view kGfxFontMarker = "// Adafruit GFX font by Zell: ";

// A C++ source for Adafruit GFX's setFont: NAME_bitmaps, NAME_glyphs, the
// GFXfont NAME, all in PROGMEM, NAME_code(cp) and the text functions of
// GfxTextFunctions. ASCII codes hold only their own characters; the others
// take 0x7F-0xFF, then 0x01-0x1F but '\n' and '\r'. Glyphs in ascending
// code point order, each once. Refused, with why and what fits, when GFX's
// 8-bit codes, 16-bit bitmap offsets or glyph fields cannot hold them, or,
// on AVR, one array the bitmaps; refused for the C-only 8051 compilers.
GfxFontResult WriteGfxFont(const GfxFontOptions& options, const std::vector<GfxGlyph>& glyphs);

// Whether GFX's 8-bit codes hold this many characters beyond ASCII beside
// ASCII's own: a font of more is refused whatever its bitmaps.
bool GfxCodesHold(std::size_t nBeyondAscii);

// The 8-bit code of each of the ascending code points as WriteGfxFont lays
// them out; a code may pass 0xFF when they do not fit.
std::vector<int> GfxCodes(std::span<const char32_t> codePoints);
