/*
 * Carries out one export: draws a text's glyphs or packs a picture's dots, hands them to the
 * format's writer and reports what came of it. Write chooses the font and size, and WriteFormat
 * opens the sink, lets the text or the bitmap branch feed the format, and then finishes and
 * closes. The budget is checked on the planned sizes before a text is drawn and again on the final
 * sizes. Fitting changes m_settings and m_pFont in place, so Write and Fitted put both back before
 * they return.
 */
#include "document/ExportRun.h"

#include "document/DrawingOutOfMemory.h"
#include "document/FontOfSettings.h"
#include "document/GbkCode.h"
#include "document/GenerationProgress.h"
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/GlyphOfChars.h"
#include "document/GlyphRun.h"
#include "document/PixelColour.h"
#include "document/SetFit.h"
#include "engine/DotLayout.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// A glyph's character in UTF-8, for notes and messages.
std::string CharOf(const Glyph& glyph)
{
    // Characters outside GBK carry no code page bytes, only their code point.
    return glyph.chars.empty() ? CodePointToUtf8(glyph.codePoint) : Cp936ToUtf8(glyph.chars);
}

// The glyphs of a character list's entries, their code points converted
// together.
std::vector<Glyph> GlyphsOfList(std::span<const unsigned char> charList, int nCount)
{
    // The length 2 * nEntries leaves the list's two-byte terminator out of the conversion.
    const auto nEntries = static_cast<std::size_t>(nCount);
    const std::u32string cps = Cp936PairCodePoints(
        std::string_view(reinterpret_cast<const char*>(charList.data()), 2 * nEntries));
    std::vector<Glyph> glyphs(nEntries);
    for (std::size_t i = 0; i < nEntries; ++i) {
        const std::string_view chars = EntryChars(charList, static_cast<int>(i));
        glyphs[i].chars = chars;
        glyphs[i].gbk = CodeOfChars(chars);
        glyphs[i].codePoint = cps[i];
    }
    return glyphs;
}

}  // namespace

// m_pFont points at the caller's font, which must therefore outlive the run.
ExportRun::ExportRun(const ExportSource& source, const GlyphSettings& settings, const ExportOptions& options,
                     const CFont& font, FaceSource faces)
    : m_source(source),
      m_settings(settings),
      m_options(options),
      m_askedFont(font),
      m_pFont(&font),
      m_faces(std::move(faces))
{
}

// Each call remakes the same m_ownFont, so the font of the call before is gone. The caller has to
// point m_pFont back at the asked font when done.
void ExportRun::UseOwnFont(const LogicalFont& logFont)
{
    MakeFont(m_ownFont, logFont, m_faces);
    m_pFont = &m_ownFont;
}

ExportReport ExportRun::Write(const ExportSink& sink)
{
    // Clearing both lets one object write several times without carrying over gaps or a fit.
    m_report = {};
    m_fit = {};
    const GlyphSettings asked = m_settings;
    if (m_source.kind == SourceKind::Text && DrawsWhole(m_options)) {
        // Whole glyphs need no fit; their font holds for this run only.
        m_bWhole = true;
        UseOwnFont(LogicalFontOf(m_settings, true));
    } else if (m_source.kind == SourceKind::Text && m_settings.bFit) {
        // The fitted size and origin hold for this run only.
        FitSet();
    }
    m_report.outcome = WriteFormat(sink);
    m_bWhole = false;
    m_settings = asked;
    m_pFont = &m_askedFont;
    return m_report;
}

// Runs the fit without writing anything. A picture, or settings that ask for no fit, come back
// unchanged.
GlyphSettings ExportRun::Fitted()
{
    if (m_source.kind != SourceKind::Text || !m_settings.bFit)
        return m_settings;
    const GlyphSettings asked = m_settings;
    FitSet();
    const GlyphSettings fitted = m_settings;
    m_settings = asked;
    m_pFont = &m_askedFont;
    return fitted;
}

// Lowers the size one step at a time until the ink of the whole set fits the cell, then places
// that ink. If 16 is asked and 14 is the first size that fits, 15 and 14 are measured and 14 is
// kept. When no smaller size will do, the asked size returns and m_fit says that it does not fit.
void ExportRun::FitSet()
{
    std::vector<Glyph> unicode;
    const RunChars chars = TextChars(unicode);
    SetInk set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(m_options));
    // Taken before the loop, so the fit keeps the ink's extent at the asked size.
    m_fit = {m_settings.nSize, m_settings.nSize, set.ink.width, set.ink.height};
    // A smaller size counts only while the same face draws it (a strike
    // face has no other sizes, and the mapper would pick another face).
    const std::string strFace = m_pFont->GetFace()->Matched().strFile;
    while (!set.FitsIn(m_settings.cell) && m_settings.nSize > 1) {
        --m_settings.nSize;
        UseOwnFont(LogicalFontOf(m_settings));
        // Leaving here keeps set as measured at a size that did not fit, which makes the check
        // below go back to the asked size.
        if (!IsUsable(*m_pFont) || m_pFont->GetFace()->Matched().strFile != strFace)
            break;
        set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(m_options));
    }
    m_fit.nSize = m_settings.nSize;
    if (!set.FitsIn(m_settings.cell) && m_settings.nSize != m_fit.nAskedSize) {
        m_fit.bFits = false;
        m_fit.nSize = m_settings.nSize = m_fit.nAskedSize;
        m_pFont = &m_askedFont;
        // PlaceFitted needs the ink of the size that will be drawn, so the set is measured again
        // after going back.
        set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(m_options));
    }
    if (!set.ink.Empty())
        PlaceFitted(set, m_settings);
}

// For a Unicode format the returned object reads from the caller's vector by reference, so the
// vector must live, unchanged, as long as the result. For a GBK format the vector stays empty.
RunChars ExportRun::TextChars(std::vector<Glyph>& unicode) const
{
    if (m_options.format->index != GlyphIndex::Unicode)
        return CharListChars(m_source.CharList());
    unicode = UnicodeEntries();
    return RunChars{static_cast<int>(unicode.size()), [&unicode](int i) { return unicode[i]; }};
}

Outcome ExportRun::WriteFormat(const ExportSink& sink)
{
    // Checked before the sink is opened, so this refusal writes nothing to it.
    if (const std::string strRefused = PixelsRefused(); !strRefused.empty())
        return {Outcome::Unwritable, sink.strName, strRefused};
    GlyphFileWriter writer;
    if (sink.pMemory)
        writer.OpenMemory(*sink.pMemory, sink.strName);
    else if (!writer.Open(sink.nFd, sink.strName))
        return writer.Close();
    // TextSource reads the reference extent and the ascent from m_renderer, so measuring has to
    // come before the source is written.
    m_renderer.Measure(m_pFont);
    m_renderer.SetCell(m_settings);
    m_renderer.SetWhole(m_bWhole);
    const std::unique_ptr<IGlyphFormat> pFormat = m_options.format->makeWriter(m_options, m_settings, writer);
    // A proportional format counts only as it builds: what it writes is
    // held back until its sizes pass the budget.
    if (m_options.nBudget != 0 && WritesProportional(m_options))
        writer.Hold();
    bool bMatrixMade = true;
    std::string strNotDrawn;
    if (m_source.kind == SourceKind::Text)
        strNotDrawn = WriteTextSource(*pFormat);
    else if (m_source.bGlyphBitmap)
        bMatrixMade = WriteBitmapSource(*pFormat);
    // Finish is called even after the source stopped early, because it is where a format tells why
    // it refused a glyph.
    std::string strRefused = pFormat->Finish();
    DataSizes& sizes = m_report.sizes;
    m_report.leftOut = pFormat->LeftOut();
    // Sizes counted while building replace the planned ones; otherwise the plan stands.
    if (const DataSizes built = pFormat->Built(); built.bCounted)
        sizes = built;
    sizes.nFileBytes = writer.BytesWritten();
    // NoteGaps counts left-out characters as entries too, so 100 entries with 3 left out make 97
    // glyphs. A picture counts as one glyph or none.
    if (!sizes.bCounted)
        sizes.nGlyphs = m_source.kind == SourceKind::Text ? m_report.gaps.nEntries - m_report.gaps.nLeftOut
                                                          : std::size_t{m_source.bGlyphBitmap};
    // nFileBytes has to be set by now, as it is the total of a format that does not count its
    // data. An earlier refusal keeps its own message.
    if (strRefused.empty() && strNotDrawn.empty())
        strRefused = OverBudget();
    if (strRefused.empty())
        writer.Release();
    m_report.tooLarge = pFormat->TooLarge();
    const Outcome closed = writer.Close();
    // The writer is closed in every case, but its outcome is returned only when nothing else
    // failed. A missing matrix is told first, then a text that was not drawn, then the format's or
    // the budget's refusal.
    if (!bMatrixMade)
        return {Outcome::Unwritable, sink.strName, std::strerror(ENOMEM)};
    if (!strNotDrawn.empty())
        return {Outcome::Unwritable, sink.strName, strNotDrawn};
    if (!strRefused.empty())
        return {Outcome::Unwritable, sink.strName, strRefused};
    return closed;
}

GlyphFileSource ExportRun::TextSource(int nCount) const
{
    const TextExtent extent = m_renderer.GetReferenceExtent();
    GlyphFileSource source;
    source.cxRef = extent.cx;
    source.cyRef = extent.cy;
    source.nAscent = DrawsWhole(m_options) ? m_renderer.MeasureAscent() : 0;
    source.nCharCount = nCount;
    if (m_options.format->index == GlyphIndex::Gbk)
        source.charList = m_source.CharList();
    source.bAscii = WritesAscii(m_options);
    source.asciiChars = AsciiChars();
    source.nAsciiCount = static_cast<int>(source.asciiChars.size());
    // Half the cell's width, rounded up: a cell 16 wide gives 8, and one 15 wide also gives 8.
    source.asciiCell = {(m_settings.cell.nWidth + 1) / 2, m_settings.cell.nHeight};
    return source;
}

std::string ExportRun::OverBudget() const
{
    if (m_options.nBudget == 0)
        return {};
    // The leading :: reaches the free function; without it the name would mean this member.
    return ::OverBudget(m_report.sizes, m_options.nBudget, "--budget " + std::to_string(m_options.nBudget) + " bytes");
}

// Tells the sizes without drawing or writing. The writer is never opened and is there only because
// makeWriter takes one.
DataSizes ExportRun::Plan() const
{
    GlyphFileWriter writer;
    const std::unique_ptr<IGlyphFormat> pFormat = m_options.format->makeWriter(m_options, m_settings, writer);
    if (m_source.kind == SourceKind::Bitmap) {
        GlyphFileSource source = BitmapSource();
        // Without a glyph bitmap the picture is planned as empty, whatever size it states.
        if (!m_source.bGlyphBitmap)
            source.bitmap = {0, 0};
        return pFormat->Plan(source);
    }
    const int nCount = m_options.format->index == GlyphIndex::Unicode ? static_cast<int>(UnicodeEntries().size())
                                                                      : m_source.CharCount();
    return pFormat->Plan(TextSource(nCount));
}

// Returns why the text was not drawn. Empty does not mean that all was written: when Begin or Add
// gives false, the reason is left to Finish or to closing the writer.
std::string ExportRun::WriteTextSource(IGlyphFormat& format)
{
    const bool bAscii = WritesAscii(m_options);
    std::vector<Glyph> unicode;
    const RunChars chars = TextChars(unicode);
    const GlyphFileSource source = TextSource(chars.nCount);
    // The planned sizes are judged here so that a text over the budget is refused before any glyph
    // is drawn.
    m_report.sizes = format.Plan(source);
    if (const std::string strOver = OverBudget(); !strOver.empty())
        return strOver;
    GlyphGaps& gaps = m_report.gaps;
    gaps.fit = m_fit;
    gaps.strFaceFamily = m_pFont->GetFace()->Matched().strFamily;
    // A format found by GBK code holds the text's ASCII only when asked to.
    if (m_options.format->index == GlyphIndex::Gbk && !bAscii) {
        for (const char c : m_source.asciiList)
            gaps.vecAsciiLeftOut.emplace_back(1, c);
    }
    if (m_settings.strFontFile.empty() && !FontMapper::Instance().DrawsNamedFace(m_settings.strFaceName))
        gaps.strFaceAsked = Cp936ToUtf8(m_settings.strFaceName);
    // NoteGaps adds bit i of a glyph's report to counter i, so the counters must stand in the
    // order of the face's fallbacks.
    for (const MatchedFace& fallback : m_pFont->GetFace()->Fallbacks())
        gaps.fallbackDrawn.emplace_back(fallback.strFamily, 0);
    if (!format.Begin(source))
        return {};

    if (m_pProgress)
        m_pProgress->Begin("Progress", chars.nCount);
    bool bWritten = true;
    // prepare touches only the format and the slot it is given; the report, the progress and the
    // written data are changed in add.
    auto prepare = [&format](const RunEntry& entry, PreparedSlot& prepared) {
        format.Prepare(entry.nIndex, entry.glyph, prepared);
    };
    auto add = [&](const RunEntry& entry, PreparedSlot& prepared) {
        if (m_pProgress) {
            // The product is made in long long so that a large index cannot overflow int. Indices
            // start at 0, so entry 50 of 200 shows 25 and the last one shows 99.
            m_pProgress->SetText("完成" + std::to_string(static_cast<long long>(entry.nIndex) * 100 / chars.nCount) +
                                 "% ");
            m_pProgress->StepIt();
        }
        if (m_pProgress && m_pProgress->Cancelled()) {
            m_report.bCancelled = true;
            return false;
        }
        // Noted before the check below, so that a left-out character is still listed among those
        // without a glyph and counted as an entry.
        NoteGaps(entry.glyph, entry.report);
        // A character no face has is left out, so that a library's fallback
        // font draws it.
        if (entry.report.bNoGlyph && WritesProportional(m_options)) {
            ++gaps.nLeftOut;
            return true;
        }
        bWritten = format.Add(entry.glyph, prepared);
        return bWritten;
    };
    GlyphRun run(*m_pFont, m_settings);
    run.SetBpp(DrawnBpp(m_options));
    run.SetWhole(m_bWhole);
    const RunFailure failure = run.Run(chars, m_nJobs, prepare, add);
    // The ASCII glyphs follow the others, and only when every one of those was drawn and accepted.
    if (!failure.Failed() && bWritten && bAscii)
        WriteAsciiEntries(format, source.asciiChars, WritesProportional(m_options));
    if (m_pProgress)
        m_pProgress->End();
    if (m_report.bCancelled)
        return "已取消";
    if (!failure.Failed())
        return {};
    // Out of memory on a drawing thread ends the run as it would here.
    if (failure.bOutOfMemory)
        throw DrawingOutOfMemory(CharOf(chars.identify(failure.nIndex)));
    return "“" + CharOf(chars.identify(failure.nIndex)) + "”无法绘制：" + failure.strWhy;
}

// Gathers the ASCII characters, the character list and the characters outside GBK into one list in
// ascending code point order. Duplicates are not removed here.
std::vector<Glyph> ExportRun::UnicodeEntries() const
{
    std::vector<Glyph> entries;
    for (std::size_t i = 0; i < m_source.asciiList.size(); ++i)
        entries.push_back(GlyphOfChars(std::string_view(&m_source.asciiList[i], 1)));
    for (const Glyph& glyph : GlyphsOfList(m_source.CharList(), m_source.CharCount())) {
        // Pairs whose code point came back as 0 are dropped, so there can be fewer entries than
        // CharCount gives.
        if (glyph.codePoint != 0)
            entries.push_back(glyph);
    }
    for (const char32_t c : m_source.noGbk) {
        Glyph glyph;
        glyph.codePoint = c;
        entries.push_back(glyph);
    }
    std::sort(entries.begin(), entries.end(), [](const Glyph& a, const Glyph& b) { return a.codePoint < b.codePoint; });
    return entries;
}

// Gives all 95 printable characters for a format that wants the whole range, else just those of
// the text. The first view is of a static string made once; the second is valid only as long as
// the source.
std::string_view ExportRun::AsciiChars() const
{
    static const std::string s_printable = [] {
        std::string chars;
        // The loop ends with c at 0x7F, which even a signed char can hold.
        for (char c = 0x20; c <= 0x7E; ++c)
            chars += c;
        return chars;
    }();
    return m_options.format->bWholeAscii ? std::string_view(s_printable) : std::string_view(m_source.asciiList);
}

// Draws with a renderer of its own, so that the half width does not carry over to m_renderer.
// Unless bLeaveOutMissing is set, a character without a glyph is still added and keeps its place
// among the planned ASCII entries.
void ExportRun::WriteAsciiEntries(IGlyphFormat& format, std::string_view chars, bool bLeaveOutMissing)
{
    CGlyphRenderer renderer;
    renderer.Measure(m_pFont);
    renderer.SetCell(m_settings);
    renderer.SetHalfWidth();
    renderer.SetWhole(m_bWhole);
    std::vector<std::uint8_t> rows;
    PreparedSlot prepared;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        Glyph glyph = GlyphOfChars(chars.substr(i, 1));
        DrawReport report;
        renderer.RenderGlyph(glyph.chars, rows, glyph, &report);
        NoteGaps(glyph, report);
        if (report.bNoGlyph && bLeaveOutMissing) {
            ++m_report.gaps.nLeftOut;
            continue;
        }
        // The index counts from 0 within the ASCII characters; it does not continue from the
        // list's entries.
        format.Prepare(static_cast<int>(i), glyph, prepared);
        if (!format.Add(glyph, prepared))
            return;
    }
}

void ExportRun::NoteGaps(const Glyph& glyph, const DrawReport& report)
{
    GlyphGaps& gaps = m_report.gaps;
    ++gaps.nEntries;
    // The shift binds before the &: a report of binary 101 adds one to counters 0 and 2 and
    // nothing to counter 1.
    for (std::size_t i = 0; i < gaps.fallbackDrawn.size(); ++i)
        gaps.fallbackDrawn[i].second += static_cast<int>(report.fallbacks >> i & 1);
    if (report.bNoGlyph)
        gaps.vecNoGlyph.push_back(CharOf(glyph));
    if (report.bInkCut)
        gaps.vecInkCut.push_back(CharOf(glyph));
    if (report.bFontCellCut)
        gaps.vecFontCellCut.push_back(CharOf(glyph));
}

// False means only that a picture with dots has no matrix of the right size. A refusal by the
// format still gives true, since Finish tells of it.
bool ExportRun::WriteBitmapSource(IGlyphFormat& format)
{
    const Cell size = m_source.bitmapSize;
    const std::size_t nDots = static_cast<std::size_t>(std::max(size.nWidth, 0)) *
                              static_cast<std::size_t>(std::max(size.nHeight, 0));
    const GlyphFileSource source = BitmapSource();
    // A format given the pixels writes them, not the dots.
    const bool bMade = m_source.bitmap.size() == nDots || source.pPixels;
    if (!bMade && nDots > 0)
        return false;  // no memory for the matrix: write nothing
    m_report.sizes = format.Plan(source);
    // An empty picture states its size and has no array.
    if (!format.Begin(source) || nDots == 0 || source.pPixels)
        return true;
    const std::vector<std::uint8_t> rows = PackGlyph(m_source.bitmap, size, ScanOrder::RowsHighLeft);
    Glyph glyph;
    glyph.cell = size;
    glyph.dots = {rows, size.nWidth, size.nHeight, static_cast<int>(RowPitch(size.nWidth)), 1};
    // Blank borders count as ink: a 16 x 16 picture gets the box 0, 16, 16, 16 and advances by its
    // full width.
    glyph.ink = {0, size.nHeight, size.nWidth, size.nHeight};
    glyph.advance = size.nWidth;
    PreparedSlot prepared;
    format.Prepare(0, glyph, prepared);
    format.Add(glyph, prepared);
    return true;
}

GlyphFileSource ExportRun::BitmapSource() const
{
    GlyphFileSource source;
    source.bBitmap = true;
    source.bitmap = m_source.bitmapSize;
    // The pixels and their conversion are borrowed from m_source, and only for a format that
    // writes colours; the others get the size alone.
    if (m_source.pPixels && m_options.format->bPictureColours) {
        source.pPixels = m_source.pPixels.get();
        source.pConversion = &m_source.conversion;
    }
    return source;
}

std::string ExportRun::PixelsRefused() const
{
    if (!m_source.pPixels || m_options.format->bPictureColours)
        return {};
    const PictureConversion& conversion = m_source.conversion;
    // A chosen colour form is named before the grey depth, so the message names only one of the
    // two.
    const std::string strAsked = conversion.colour != PixelColour::None
                                     ? "colours (" + std::string(PixelColourName(conversion.colour)) + ")"
                                     : "grey levels (" + std::to_string(conversion.nBpp) + " bits a dot)";
    return "--format " + std::string(m_options.format->name) + " writes a picture's dots only; its " + strAsked +
           " are written by " + PictureColourFormatNames();
}

// Tries each size below the set one, from the largest down, with a complete export of this one
// character into memory. The first that succeeds is returned, and 0 when none does or the
// character makes no text. The probe is a separate run, so this one's report and font stay as they
// are.
int ExportRun::LargestSizeHolding(char32_t c) const
{
    const ExportSource alone = ExportSource::OfBytes(CodePointToUtf8(c), TextEncoding::Utf8);
    if (alone.kind != SourceKind::Text)
        return 0;
    // A cell equal to the size shrinks with it, so size 16 in a 16 x 16 cell tries 15 in 15 x 15;
    // a 16 x 20 cell is kept for every trial.
    const bool bCellFollows = m_settings.cell == Cell{m_settings.nSize, m_settings.nSize};
    for (int nSize = m_settings.nSize - 1; nSize > 0; --nSize) {
        GlyphSettings trial = m_settings;
        trial.nSize = nSize;
        if (bCellFollows)
            trial.cell = {nSize, nSize};
        trial = Bounded(trial);
        CFont font;
        MakeFont(font, LogicalFontOf(trial), m_faces);
        if (!IsUsable(font))
            continue;
        // The probe keeps all the options, so a size refused for any reason, the budget included,
        // counts as not holding the character.
        ExportRun probe(alone, trial, m_options, font, m_faces);
        std::string bytes;
        if (probe.Write(ExportSink::Memory(bytes)).outcome.Ok())
            return nSize;
    }
    return 0;
}
