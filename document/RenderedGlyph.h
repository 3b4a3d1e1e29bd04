#pragma once

#include "engine/GlyphSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// One character drawn with the settings, as the preview and the command
// line's --show need it.
struct RenderedGlyph {
    Cell cell{0, 0};                 // the settings' cell, as the document bounds it
    std::vector<std::uint8_t> dots;  // cell.nWidth x cell.nHeight, row-major, 1 = ink
    int cxRef = 0;                   // the reference character's extent in the font
    int cyRef = 0;
    bool bUsableFont = false;   // a face opened and its reference character has height
    bool bNoGlyph = false;      // the face has no glyph for a character of the text
    std::string strFaceFamily;  // UTF-8, the face that drew; empty without a face
    std::string strFaceFile;
};
