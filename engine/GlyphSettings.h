#pragma once

#include "engine/ScanOrder.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Largest cell side and font size the settings can give.
inline constexpr int kMaxCellSide = 400;

// How many fallback faces the settings can name.
inline constexpr std::size_t kMaxFallbacks = 32;

// The corner of the cell the reference character's extent is placed in.
enum class Align {
    TopLeft = 0,
    BottomLeft = 1,
    TopRight = 2,
    BottomRight = 3,
};

inline constexpr int kAlignCount = 4;

constexpr bool IsRight(Align align)
{
    return align == Align::TopRight || align == Align::BottomRight;
}

constexpr bool IsBottom(Align align)
{
    return align == Align::BottomLeft || align == Align::BottomRight;
}

// The size of a glyph matrix in dots.
struct Cell {
    int nWidth = 16;
    int nHeight = 16;

    bool operator==(const Cell&) const = default;
};

// The choices of the settings form. The window, the command line, the
// renderer and the glyph data file header all take this one struct, so the
// same choices give the same bytes.
struct GlyphSettings {
    std::string strFaceName = "\xCB\xCE\xCC\xE5";  // "宋体" in code page 936
    int nSize = 16;                                // em height in pixels
    int nWeightIndex = 4;                          // weight in hundreds, 0-9
    bool bUnderline = false;
    bool bStrikeOut = false;
    // A font file that draws instead of the face named, and its face index
    // in a collection; empty: the face named.
    std::string strFontFile{};
    int nFaceIndex = 0;
    // Faces that draw the characters the face lacks, in order: face names
    // (code page 936), or font files when they hold a '/'.
    std::vector<std::string> fallbacks{};
    // Faces that draw some code points before the face does, each the code
    // points (sorted) and a face name or font file as in fallbacks; they
    // count among the fallbacks' kMaxFallbacks.
    std::vector<std::pair<std::u32string, std::string>> rangeFaces{};
    Cell cell;
    Align align = Align::TopLeft;
    ScanOrder scanOrder = ScanOrder::RowsHighLeft;
    bool bInvert = false;  // ink is a 0 bit, blank a 1 bit
    // One placement for the whole set so that the ink of every glyph fits
    // the cell, in the alignment's corner: the document measures the set and
    // sets nFitX (where the pen starts) and nFitY (the top of the font's
    // character cell) in the cell, and a smaller size when it must.
    bool bFit = false;
    int nFitX = 0;
    int nFitY = 0;

    bool operator==(const GlyphSettings&) const = default;
};
