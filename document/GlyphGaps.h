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
    std::vector<std::string> vecNoGlyph;  // the face has no glyph for them
    std::vector<std::string> vecInkCut;   // some ink fell outside the cell
    // The fallback faces (UTF-8) and how many characters each drew.
    std::vector<std::pair<std::string, int>> fallbackDrawn;

    bool Empty() const { return vecNoGlyph.empty() && vecInkCut.empty(); }
};
