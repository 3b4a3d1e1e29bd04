#pragma once

#include "document/GlyphGaps.h"

#include <string>
#include <vector>

// One thing a run could not do as asked, for a front end to word: which
// kind, the characters (UTF-8) and faces it names, and its numbers.
struct RunNote {
    enum Kind {
        FaceStandIn,   // faces: the face asked for, which no face of that name drew, and the one that did
        FitTooLarge,   // --fit: the set's ink is larger than the cell at any size the face draws
        FitShrunk,     // --fit: drawn at fit.nSize, the largest size at which the set's ink fits
        FallbackDrew,  // nCount characters drawn from the face named
        NoGlyph,       // the characters have no glyph in any of the faces named
        InkCut,        // the characters lose ink outside the glyph cell
        AsciiLeftOut,  // the text's ASCII characters, which the format found by GBK code left out
        FontCellCut,   // the characters lose ink outside the font's own character cell
    };
    Kind kind;
    std::vector<std::string> chars;
    std::vector<std::string> faces;
    int nCount = 0;
    GlyphGaps::Fit fit;
};

// The notes a run's gaps give, in the order a front end shows them; none
// when the run drew everything whole with the face asked for.
std::vector<RunNote> NotesOf(const GlyphGaps& gaps);
