#pragma once

#include "document/GlyphFileReader.h"

#include <string>
#include <string_view>

// Reads a GFX font source as the library draws it: the glyph table, the
// bitmaps and the code points, each glyph with its box and advance. The
// file's cell is the widest advance by the line height.
DecodedFile ReadGfxFont(const std::string& source, const DecodeHints& hints);

// The source starts with the writer's marker line.
bool RecognisesGfxFont(std::string_view bytes);
