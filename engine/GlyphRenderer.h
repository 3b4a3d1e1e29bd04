#pragma once

#include "platform/Font.h"

#include <cstdint>

// Turns one character, drawn with a font, into a W x H glyph matrix.
// Calling order: Measure, then SetCell, then Render as often as needed.
class CGlyphRenderer {
public:
    CGlyphRenderer() = default;
    virtual ~CGlyphRenderer() = default;

    // Keeps the font and measures the reference character with it.
    TextExtent Measure(CFont* pFont);

    void SetCell(int nWidth, int nHeight, int nAlign);

    // Draws all bytes of lpszText (code page 936) into the cell placed by
    // the alignment and writes W x H dots to pDots. False, with pDots
    // untouched, when there is no font.
    bool Render(const char* lpszText, std::uint8_t* pDots) const;

    int m_nAlign = 0;
    int m_cxRef = 0;
    int m_cyRef = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    CFont* m_pFont = nullptr;
};

// "永" in code page 936: the character whose extent places every glyph.
inline constexpr char kReferenceChar[] = "\xD3\xC0";
