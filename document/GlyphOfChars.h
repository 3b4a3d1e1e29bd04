#pragma once

#include "engine/Glyph.h"

#include <string_view>

// A glyph named by its code page 936 bytes (which it points to): their GBK
// code and their Unicode code point, with nothing drawn yet.
Glyph GlyphOfChars(std::string_view chars);
