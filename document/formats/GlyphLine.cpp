/*
 * Tracks the rows a line needs above and below the baseline: Begin sets the source's split, then
 * Hold widens it or, in a cell, takes the first glyph's.
 */
#include "document/formats/GlyphLine.h"

#include <algorithm>

void GlyphLine::Begin(const GlyphFileSource& source)
{
    m_nAbove = source.nAscent;
    m_nBelow = source.cyRef - source.nAscent;
}

void GlyphLine::Hold(const Glyph& glyph, const InkBox& lit)
{
    if (!m_bWhole) {
        if (!m_bPlaced) {
            m_nAbove = glyph.baseline;
            m_nBelow = glyph.cell.nHeight - glyph.baseline;
            m_bPlaced = true;
        }
        return;
    }
    if (lit.Empty())
        return;
    m_nAbove = std::max(m_nAbove, lit.top);
    // A top of 10 and height of 13 reach 3 rows below.
    m_nBelow = std::max(m_nBelow, lit.height - lit.top);
}
