#pragma once

#include "document/ExportOptions.h"
#include "document/ExportReport.h"
#include "document/ExportSink.h"
#include "document/ExportSource.h"
#include "document/FaceSource.h"
#include "document/GlyphSettings.h"
#include "engine/GlyphRenderer.h"
#include "platform/Font.h"

#include <string>
#include <string_view>
#include <vector>

class IGenerationProgress;
class IGlyphFormat;
struct DrawReport;
struct Glyph;
struct GlyphFileSource;
struct RunChars;

// One export: the source's glyphs drawn with the settings' font in the
// options' format, written to a sink, and what the run did.
class ExportRun {
public:
    // settings: bounded as the document bounds them; font: their font, which
    // the run draws with unless it needs another (a fitted size, glyphs
    // drawn whole), made from faces. Source and font outlive the run.
    ExportRun(const ExportSource& source, const GlyphSettings& settings, const ExportOptions& options,
              const CFont& font, FaceSource faces);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Threads a text source is drawn on (see GlyphRun); 1 to start with.
    void SetJobs(int nJobs) { m_nJobs = nJobs < 1 ? 1 : nJobs; }
    void SetProgress(IGenerationProgress* pProgress) { m_pProgress = pProgress; }

    // Writes the source to the sink. A refused run's reason is its
    // outcome's; what it wrote before it was refused stays in the sink
    // (a file's caller drops it by not committing).
    ExportReport Write(const ExportSink& sink);
    // What the run would write, before it runs (the sizes a format can
    // tell beforehand).
    DataSizes Plan() const;
    // The settings with --fit applied as Write applies it to a text source:
    // the fitted size and origin; the settings as they are otherwise.
    GlyphSettings Fitted();
    // The largest size below the settings' at which the format holds the
    // character's glyph, drawn alone with the same settings; 0 for none.
    int LargestSizeHolding(char32_t c) const;

private:
    Outcome WriteFormat(const ExportSink& sink);
    // Draws with a font of the run's own, made for the logical font.
    void UseOwnFont(const LogicalFont& logFont);
    // Places the set by its ink (bFit), drawing smaller until it fits.
    void FitSet();
    // The entries a text source gives the format; unicode holds those of a
    // format indexed by code points.
    RunChars TextChars(std::vector<Glyph>& unicode) const;
    // What a format learns of a text source of nCount entries before its glyphs.
    GlyphFileSource TextSource(int nCount) const;
    // Why the data is more than the options' budget; empty when it fits.
    std::string OverBudget() const;
    // With bAscii the half-width entries follow the double-byte ones.
    // Empty when every entry was drawn, else why one was not (UTF-8).
    std::string WriteTextSource(IGlyphFormat& format);
    // What a format indexed by code points draws: the printable ASCII and
    // every other character, those without a GBK code too, in code point
    // order.
    std::vector<Glyph> UnicodeEntries() const;
    // Stops at the first write that fails, which the writer keeps for
    // Close.
    // bLeaveOutMissing: characters no face has are not written.
    void WriteAsciiEntries(IGlyphFormat& format, std::string_view chars, bool bLeaveOutMissing);
    // The ASCII characters --ascii draws for the format: the text's, or all
    // the printable ones for a format that holds them all.
    std::string_view AsciiChars() const;
    // Keeps what the face could not draw of an entry.
    void NoteGaps(const Glyph& glyph, const DrawReport& report);
    // False when the picture's dots could not be made.
    bool WriteBitmapSource(IGlyphFormat& format);
    // What a format learns of a bitmap source: its size, and its pixels
    // and conversion for a format that writes a picture's colours.
    GlyphFileSource BitmapSource() const;
    // Why the format cannot write what the picture's conversion asks for
    // (grey levels or colours); empty when it can.
    std::string PixelsRefused() const;

    const ExportSource& m_source;
    GlyphSettings m_settings;  // as drawn: a fitted run's size and origin while it runs
    ExportOptions m_options;
    const CFont& m_askedFont;
    const CFont* m_pFont;
    CFont m_ownFont;
    FaceSource m_faces;
    CGlyphRenderer m_renderer;
    int m_nJobs = 1;
    IGenerationProgress* m_pProgress = nullptr;
    bool m_bWhole = false;  // the run draws each glyph whole
    GlyphGaps::Fit m_fit;
    ExportReport m_report;
};
