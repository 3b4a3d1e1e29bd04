/*
 * Turns one note of a run into the sentence shown to the user. NoteText switches on the note's
 * kind and reads just the fields that kind uses: the fit figures, faces, count or characters. The
 * helpers word the parts that depend on the options, so a note reads correctly only with the
 * options of its own run.
 */
#include "cli/RunNoteText.h"

#include "cli/CharNote.h"
#include "document/NamedList.h"

namespace {

std::string InkSpan(const GlyphGaps::Fit& fit)
{
    return "--fit: the set's ink spans " + std::to_string(fit.nInkWidth) + 'x' + std::to_string(fit.nInkHeight) +
           " dots";
}

std::string CellText(const CliOptions& options)
{
    return std::to_string(options.settings.cell.nWidth) + 'x' + std::to_string(options.settings.cell.nHeight);
}

// " in A or B": the faces searched for a glyph.
std::string FacesText(const std::vector<std::string>& faces)
{
    // Stays empty when no faces are listed, so the note then reads just "has no glyph".
    std::string text;
    for (const std::string& strFace : faces)
        text += (text.empty() ? " in " : " or ") + PrintableName(strFace);
    return text;
}

// Needs options whose format is set. A format that takes the ASCII option gets the hint to use it;
// for another the hint would be useless, so the note names the format as the reason.
std::string AsciiHow(const CliOptions& options)
{
    const FormatDescription& format = *options.exportOptions.format;
    return format.Takes(FormatOption::Ascii) ? " (--ascii writes ASCII as half-width glyphs)"
                                             : " (--format " + std::string(format.name) + " holds no ASCII glyphs)";
}

}  // namespace

std::string NoteText(const RunNote& note, const CliOptions& options)
{
    switch (note.kind) {
    // Needs two faces in this order: the one asked for, then the one drawn with.
    case RunNote::FaceStandIn:
        return "the face named '" + PrintableName(note.faces[0]) + "' is not a GB2312 face; drawing with " +
               PrintableName(note.faces[1]);
    case RunNote::FitTooLarge:
        return InkSpan(note.fit) + ", more than the " + CellText(options) +
               " cell at any size the face draws; drawn at " + std::to_string(note.fit.nSize) + " px";
    case RunNote::FitShrunk:
        return InkSpan(note.fit) + " at " + std::to_string(note.fit.nAskedSize) + " px, more than the " +
               CellText(options) + " cell; drawn at " + std::to_string(note.fit.nSize) +
               " px, the largest size at which it fits";
    case RunNote::FallbackDrew:
        return std::to_string(note.nCount) + (note.nCount == 1 ? " character" : " characters") + " drawn from " +
               PrintableName(note.faces.front());
    case RunNote::NoGlyph:
        return CharNote(note.chars, "has no glyph" + FacesText(note.faces), "have no glyph" + FacesText(note.faces));
    case RunNote::InkCut:
        return CharNote(note.chars, "loses ink outside the glyph cell (a larger --cell or another --align helps)",
                        "lose ink outside the glyph cell (a larger --cell or another --align helps)");
    case RunNote::AsciiLeftOut:
        return CharNote(note.chars, "is ASCII and was left out" + AsciiHow(options),
                        "are ASCII and were left out" + AsciiHow(options));
    case RunNote::FontCellCut:
        return CharNote(note.chars,
                        "loses ink outside the font's own character cell, which the drawing clips (a smaller "
                        "--size helps)",
                        "lose ink outside the font's own character cell, which the drawing clips (a smaller "
                        "--size helps)");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can report a kind that has no text.
    return {};
}
