/*
 * Turns the gaps a run recorded into a flat list of notes; the order of the tests is the order a
 * front end shows them.
 */
#include "document/RunNotes.h"

std::vector<RunNote> NotesOf(const GlyphGaps& gaps)
{
    std::vector<RunNote> notes;
    const auto note = [&notes](RunNote::Kind kind, const std::vector<std::string>& chars) {
        if (!chars.empty())
            notes.push_back({kind, chars, {}, 0, {}});
    };
    if (!gaps.strFaceAsked.empty())
        notes.push_back({RunNote::FaceStandIn, {}, {gaps.strFaceAsked, gaps.strFaceFamily}, 0, {}});
    if (!gaps.fit.bFits)
        notes.push_back({RunNote::FitTooLarge, {}, {}, 0, gaps.fit});
    if (gaps.fit.nSize < gaps.fit.nAskedSize)
        notes.push_back({RunNote::FitShrunk, {}, {}, 0, gaps.fit});
    // Every fallback joins this list, even one with a count of 0, because the NoGlyph note names
    // all the faces that lack the character.
    std::vector<std::string> faces{gaps.strFaceFamily};
    for (const auto& [strFallback, nCount] : gaps.fallbackDrawn) {
        faces.push_back(strFallback);
        if (nCount > 0)
            notes.push_back({RunNote::FallbackDrew, {}, {strFallback}, nCount, {}});
    }
    note(RunNote::NoGlyph, gaps.vecNoGlyph);
    // The same test made the lambda push just above, so back() is the NoGlyph note and not an
    // earlier one.
    if (!gaps.vecNoGlyph.empty())
        notes.back().faces = faces;
    note(RunNote::InkCut, gaps.vecInkCut);
    note(RunNote::AsciiLeftOut, gaps.vecAsciiLeftOut);
    note(RunNote::FontCellCut, gaps.vecFontCellCut);
    return notes;
}
