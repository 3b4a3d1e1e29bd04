#pragma once

#include "document/GlyphFile.h"
#include "engine/Glyph.h"

#include <utility>
#include <vector>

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
    // Holds the glyph and keeps what was prepared of it (its code point and
    // lit box) in glyphs, which the run fills in code point order: the same
    // code point again is the same glyph.
    template <class Prepared>
    void Keep(const Glyph& glyph, Prepared& prepared, std::vector<Prepared>& glyphs)
    {
        if (!glyphs.empty() && glyphs.back().codePoint >= glyph.codePoint)
            return;
        Hold(glyph, prepared.box);
        glyphs.push_back(std::move(prepared));
    }

    int Above() const { return m_nAbove; }
    int Below() const { return m_nBelow; }
    int Height() const { return m_nAbove + m_nBelow; }

private:
    bool m_bWhole = false;
    bool m_bPlaced = false;  // a cell's line, once a glyph said where its baseline is
    int m_nAbove = 0;
    int m_nBelow = 0;
};
