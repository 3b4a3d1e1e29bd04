#pragma once

#include <string>

// The functions a GFX font source defines for UTF-8 text: NAME_print
// draws a string at the cursor, skipping the characters the font lacks,
// and NAME_width gives its width in pixels. They stand on NAME_code and
// NAME_glyphs, whose first entry is firstCode.
std::string GfxTextFunctions(const std::string& name, int firstCode);
