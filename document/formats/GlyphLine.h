#pragma once

#include "document/GlyphFile.h"
#include "engine/Glyph.h"

// The line proportional glyphs sit on, as rows above and below the
// baseline. Drawn whole, it starts from the face's ascent and descent and
// grows to hold every glyph's lit box; drawn in a cell, it is the cell,
// split where the glyphs' baseline is.
class GlyphLine {
public:
    explicit GlyphLine(bool bWhole) : m_bWhole(bWhole) {}

    void Begin(const GlyphFileSource& source);
    // Takes a glyph and the part of its ink box that lights dots.
    void Hold(const Glyph& glyph, const InkBox& lit);

    int Above() const { return m_nAbove; }
    int Below() const { return m_nBelow; }
    int Height() const { return m_nAbove + m_nBelow; }

private:
    bool m_bWhole = false;
    bool m_bPlaced = false;  // a cell's line, once a glyph said where its baseline is
    int m_nAbove = 0;
    int m_nBelow = 0;
};
