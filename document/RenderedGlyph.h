#pragma once

#include "engine/GlyphSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// One character drawn with the settings, as the preview and the command
// line's --show need it.
struct RenderedGlyph {
    Cell cell{0, 0};                 // the settings' cell, as the document bounds it
    std::vector<std::uint8_t> dots;  // cell.nWidth x cell.nHeight, row-major, a dot's level (1 = ink at one bit)
    int bpp = 1;                     // bits a level, 1 to 8
    int cxRef = 0;                   // the reference character's extent in the font
    int cyRef = 0;
    bool bUsableFont = false;   // a face opened and its reference character has height
    std::string strFaceFamily;  // UTF-8, the face that drew; empty without a face
    std::string strFaceFile;
    std::vector<std::string> fallbackFiles;  // the files of the font's fallback and range faces
    // The drawing's ink box shrunk to the dots it lights, the whole of it
    // as a proportional font keeps it, from the pen's start on the baseline (y up),
    // and how far it moved the pen.
    int inkLeft = 0;
    int inkTop = 0;
    int inkWidth = 0;
    int inkHeight = 0;
    int advance = 0;
    bool bNoGlyph = false;             // a character has a glyph in no face
    std::vector<std::string> drawnBy;  // UTF-8, the fallback faces that drew some of it
};
