#pragma once

#include "document/PreparedGlyph.h"
#include "engine/Glyph.h"
#include "engine/GlyphSettings.h"
#include "platform/FontFace.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

class CFont;

// One entry of a run as it is delivered: its place in the list, its glyph
// and the face's report of drawing it (what it could not draw, which
// fallback face drew it).
struct RunEntry {
    int nIndex = 0;
    Glyph glyph;
    DrawReport report;
};

// Prepares an entry for the sink, on the thread that drew it: it may touch
// nothing another thread does.
using RunFormatter = std::function<void(const RunEntry&, PreparedSlot& prepared)>;
// Takes the entries and what was prepared of them in list order; false
// stops the run.
using RunSink = std::function<bool(const RunEntry&, PreparedSlot& prepared)>;

// The characters a run draws: how many, and what entry nIndex is (its code
// point, code page 936 bytes and GBK code) as a glyph not yet drawn.
// identify is called on the drawing threads and only reads.
struct RunChars {
    int nCount = 0;
    std::function<Glyph(int nIndex)> identify;
};

// A code page 936 character list, two bytes an entry.
RunChars CharListChars(std::span<const unsigned char> charList);

// Why a run stopped before its end; nIndex is -1 when nothing failed (the
// list was done or the sink stopped it).
struct RunFailure {
    int nIndex = -1;
    std::string strWhy;
    bool bOutOfMemory = false;  // a drawing ran out of memory

    bool Failed() const { return nIndex >= 0; }
};

// Draws the entries of a character list (two bytes each) with a font in the
// settings' cell and alignment, as glyphs. With more than one
// job the entries are drawn on that many threads, each with a face of its
// own, and come back through a bounded reorder window, prepared by the
// formatter; either way the sink sees them strictly in list
// order, on the calling thread. One job, or a
// face that cannot be opened apart, draws on the calling thread alone.
class GlyphRun {
public:
    GlyphRun(const CFont& font, const GlyphSettings& settings) : m_font(font), m_settings(settings) {}

    // The depth the glyphs are drawn at (1, 2, 4 or 8 bits a dot).
    void SetBpp(int nBpp) { m_nBpp = nBpp; }
    // Each glyph drawn whole in a cell of its own (see CGlyphRenderer::SetWhole).
    void SetWhole(bool bWhole) { m_bWhole = bWhole; }

    RunFailure Run(std::span<const unsigned char> charList, int nJobs, const RunFormatter& format,
                   const RunSink& sink) const;
    // The same for any characters; those without code page 936 bytes are
    // drawn by code point.
    RunFailure Run(const RunChars& chars, int nJobs, const RunFormatter& format, const RunSink& sink) const;

private:
    RunFailure RunHere(const RunChars& chars, const RunFormatter& format, const RunSink& sink) const;
    RunFailure RunOnThreads(const RunChars& chars, int nJobs, const RunFormatter& format, const RunSink& sink) const;

    const CFont& m_font;
    GlyphSettings m_settings;
    int m_nBpp = 1;
    bool m_bWhole = false;
};

// Results each job may have ready ahead of the one the sink waits for, at
// most (large cells get fewer).
inline constexpr int kSlotsPerJob = 64;

// The two bytes of entry nIndex of a character list.
std::string_view EntryChars(std::span<const unsigned char> charList, int nIndex);

// The number of processors online, at least 1.
int OnlineCores();
