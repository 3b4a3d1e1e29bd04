#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// How many characters a note on what a source or run left out names; the
// rest it only counts.
inline constexpr std::size_t kMaxNamedChars = 20;

// What a run could not draw whole, character by character (UTF-8) in the
// order drawn. The run still writes what it drew.
struct GlyphGaps {
    std::string strFaceFamily;            // UTF-8, the face that drew
    std::string strFaceAsked;             // UTF-8, the name asked for when no face of that name drew
    std::vector<std::string> vecNoGlyph;  // the face has no glyph for them
    std::vector<std::string> vecInkCut;   // some ink fell outside the glyph cell
    // Some ink fell outside the font's own character cell (ascent plus
    // descent), which the drawing clips to.
    std::vector<std::string> vecFontCellCut;
    // The text's ASCII characters, which a format found by GBK code left
    // out: it was not asked for them (--ascii) or cannot hold them.
    std::vector<std::string> vecAsciiLeftOut;
    // The fallback faces (UTF-8) and how many characters each drew.
    std::vector<std::pair<std::string, int>> fallbackDrawn;
    std::size_t nEntries = 0;  // the entries the run drew, with a glyph or without
    std::size_t nLeftOut = 0;  // of them, characters no face has, left out of the font
    // With --fit: the size asked, the size drawn (smaller when the set's
    // ink did not fit the cell at the size asked), and the set's ink box at
    // the size asked.
    struct Fit {
        int nAskedSize = 0;
        int nSize = 0;
        int nInkWidth = 0;
        int nInkHeight = 0;
        bool bFits = true;  // false: no size fits (a strike font), drawn at the size asked
    } fit;

    bool Empty() const { return vecNoGlyph.empty() && vecInkCut.empty() && vecFontCellCut.empty(); }
};
