#pragma once

#include "document/GlyphRun.h"
#include "engine/GlyphSettings.h"
#include "platform/FontFace.h"

class CFont;

// The ink of a whole set drawn with one font: the union of its glyphs' ink
// boxes from the pen's start on the baseline (y up), and the font's ascent.
struct SetInk {
    InkBox ink;
    int nAscent = 0;

    bool FitsIn(Cell cell) const { return ink.width <= cell.nWidth && ink.height <= cell.nHeight; }
};

// Draws every glyph of the set with the font and the settings' size, at
// nBpp bits a dot (grey ink reaches further than the one-bit drawing's).
SetInk MeasureSetInk(const CFont& font, const GlyphSettings& settings, const RunChars& chars, int nBpp = 1);

// Sets the settings' fitted origin so that the set's ink box lies in the
// alignment's corner of the cell.
void PlaceFitted(const SetInk& ink, GlyphSettings& settings);
