/*
 * Draws text through the face of a kept font and fills a Glyph with packed rows, ink box, advance
 * and pen position. Every drawing asks OriginX and OriginY where to start, and these depend on the
 * cell, the reference extent and the fit or whole state held here, so Measure and SetCell must
 * come first. One-bit text goes straight into rows when the face can do that and through a
 * byte-per-dot buffer otherwise; deeper levels are drawn as 8-bit coverage and then cut to the
 * depth.
 */
#include "engine/GlyphRenderer.h"

#include "engine/CoverageLevels.h"
#include "engine/DotLayout.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"

#include <algorithm>

// The pointer is kept, not owned, so the font must outlive the drawing. A null font gives a zero
// extent, and the stored ascent is dropped because it belonged to the font before.
TextExtent CGlyphRenderer::Measure(const CFont* pFont)
{
    m_pFont = pFont;
    m_nAscent = 0;
    TextExtent extent;
    if (pFont && !pFont->IsNull())
        extent = pFont->GetFace()->MeasureText(kReferenceChar);
    m_cxRef = extent.cx;
    m_cyRef = extent.cy;
    return extent;
}

// Drawing no text places only the baseline.
int CGlyphRenderer::MeasureAscent() const
{
    if (!m_pFont || m_pFont->IsNull())
        return 0;
    std::uint8_t dot = 0;
    return m_pFont->GetFace()->DrawText({}, 0, 0, GlyphCell{&dot, 1, 1}).baseline;
}

// Ends half-width mode but leaves the reference width alone: after SetHalfWidth that stays halved
// until the next Measure.
void CGlyphRenderer::SetCell(const GlyphSettings& settings)
{
    m_cell = settings.cell;
    m_align = settings.align;
    m_bFit = settings.bFit;
    m_bHalfWidth = false;
    m_nFitX = settings.nFitX;
    m_nFitY = settings.nFitY;
}

// A 15-dot cell becomes 8 wide. Each call halves the cell and the reference width again, so call
// it once after Measure and SetCell.
void CGlyphRenderer::SetHalfWidth()
{
    m_cell.nWidth = (m_cell.nWidth + 1) / 2;
    m_cxRef = (m_cxRef + 1) / 2;
    m_bHalfWidth = true;
}

bool CGlyphRenderer::Render(std::string_view text, std::span<std::uint8_t> dots, DrawReport* pReport) const
{
    if (!m_pFont || m_pFont->IsNull())
        return false;
    const int w = m_cell.nWidth;
    const int h = m_cell.nHeight;
    // An empty cell counts as drawn: the result is true, and neither dots nor pReport is written.
    if (w <= 0 || h <= 0)
        return true;
    const std::size_t nDots = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (dots.size() < nDots)
        return false;

    std::fill_n(dots.begin(), nDots, std::uint8_t{0});
    const DrawReport report = m_pFont->GetFace()->DrawText(text, OriginX(), OriginY(), GlyphCell{dots.data(), w, h});
    if (pReport)
        *pReport = report;
    return true;
}

bool CGlyphRenderer::RenderRows(std::string_view text, std::span<std::uint8_t> rows, DrawReport* pReport) const
{
    if (!m_pFont || m_pFont->IsNull() || m_cell.nWidth <= 0 || m_cell.nHeight <= 0)
        return false;
    const std::size_t nBytes = GlyphByteCount(m_cell, ScanOrder::RowsHighLeft);
    if (rows.size() < nBytes)
        return false;
    std::fill_n(rows.begin(), nBytes, std::uint8_t{0});
    const std::optional<DrawReport> report = m_pFont->GetFace()->DrawTextRows(
        text, OriginX(), OriginY(),
        GlyphRows{rows.data(), m_cell.nWidth, m_cell.nHeight, static_cast<int>(RowPitch(m_cell.nWidth))});
    if (report && pReport)
        *pReport = *report;
    return report.has_value();
}

bool CGlyphRenderer::RenderGlyph(std::string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                                 DrawReport* pReport)
{
    // Levels are drawn by code point: the text is converted once, not for
    // each drawing of a whole glyph.
    if (m_nBpp > 1)
        return RenderGlyph(std::u32string_view(Cp936ToDrawnCodePoints(text)), rows, glyph, pReport);
    return m_bWhole ? DrawWhole(text, rows, glyph, pReport) : DrawGlyph(text, rows, glyph, pReport);
}

bool CGlyphRenderer::RenderGlyph(std::u32string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                                 DrawReport* pReport)
{
    return m_bWhole ? DrawWhole(text, rows, glyph, pReport) : DrawGlyph(text, rows, glyph, pReport);
}

// Relies on the face reporting the full ink box even when the cell is a single dot. The settings'
// cell is replaced for the time of the drawing, since DrawGlyph and the origins read m_cell.
template <class Text>
bool CGlyphRenderer::DrawWhole(Text text, std::vector<std::uint8_t>& rows, Glyph& glyph, DrawReport* pReport)
{
    const Cell cell = m_cell;
    if (!m_nAscent)
        m_nAscent = MeasureAscent();
    m_cell = {1, 1};
    m_nWholeX = m_nWholeY = 0;
    DrawReport probe;
    bool bDrawn = DrawGlyph(text, rows, glyph, &probe);
    if (bDrawn && !probe.ink.Empty()) {
        m_cell = {probe.ink.width, probe.ink.height};
        // Moves the pen so the box's top-left dot lands at (0, 0). With ink.left 2 the pen starts
        // at column -2; with ascent 14 and ink.top 12 the origin is row -2, the baseline falls on
        // row 12, and the top ink row is 12 - 12 = 0.
        m_nWholeX = -probe.ink.left;
        m_nWholeY = probe.ink.top - m_nAscent;
        bDrawn = DrawGlyph(text, rows, glyph, pReport);
    } else if (pReport) {
        *pReport = probe;
    }
    // Put back after a failed drawing too, so GetCell and the next glyph see the settings' cell.
    m_cell = cell;
    return bDrawn;
}

bool CGlyphRenderer::DrawGlyph(std::string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                               DrawReport* pReport)
{
    if (m_nBpp > 1)
        return DrawGlyph(std::u32string_view(Cp936ToDrawnCodePoints(text)), rows, glyph, pReport);
    DrawReport report;
    rows.resize(GlyphByteCount(m_cell, ScanOrder::RowsHighLeft));
    // RenderRows also fails without a font or for an empty cell. Render then tells these apart: no
    // font fails here too, while an empty cell succeeds and leaves rows empty.
    if (!RenderRows(text, rows, &report)) {
        // A negative side is raised to 0 first, as casting it to size_t would ask for a huge
        // buffer.
        m_dots.resize(static_cast<std::size_t>(std::max(m_cell.nWidth, 0)) *
                      static_cast<std::size_t>(std::max(m_cell.nHeight, 0)));
        if (!Render(text, m_dots, &report))
            return false;
        PackGlyph(m_dots, m_cell, ScanOrder::RowsHighLeft, false, rows);
    }
    TakeDrawing(rows, report, glyph, pReport);
    return true;
}

bool CGlyphRenderer::DrawGlyph(std::u32string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                               DrawReport* pReport)
{
    if (!m_pFont || m_pFont->IsNull() || m_cell.nWidth <= 0 || m_cell.nHeight <= 0)
        return false;
    const std::optional<DrawReport> report = m_nBpp > 1 ? RenderLevels(text, rows)
                                                        : m_pFont->GetFace()->DrawCodePointRows(
                                                              text, OriginX(), OriginY(), ClearedRows(rows));
    if (!report)
        return false;
    TakeDrawing(rows, *report, glyph, pReport);
    return true;
}

// The buffer is cleared for each glyph, so no ink of the previous one shows through. When the face
// cannot draw levels, rows keeps what it held.
std::optional<DrawReport> CGlyphRenderer::RenderLevels(std::u32string_view text, std::vector<std::uint8_t>& rows)
{
    m_dots.assign(static_cast<std::size_t>(m_cell.nWidth) * static_cast<std::size_t>(m_cell.nHeight), 0);
    const std::optional<DrawReport> report = m_pFont->GetFace()->DrawCodePointLevels(
        text, OriginX(), OriginY(), GlyphLevels{m_dots.data(), m_cell.nWidth, m_cell.nHeight});
    if (report)
        PackLevels(m_dots, m_cell.nWidth, m_cell.nHeight, m_nBpp, rows);
    return report;
}

GlyphRows CGlyphRenderer::ClearedRows(std::vector<std::uint8_t>& rows) const
{
    rows.assign(GlyphByteCount(m_cell, ScanOrder::RowsHighLeft), 0);
    return {rows.data(), m_cell.nWidth, m_cell.nHeight, static_cast<int>(RowPitch(m_cell.nWidth))};
}

// The glyph's dots are a view into rows, not a copy: they hold until rows is resized, drawn into
// again or destroyed. This must run while m_cell and the origin are still those of the drawing, so
// DrawWhole restores the cell only afterwards.
void CGlyphRenderer::TakeDrawing(const std::vector<std::uint8_t>& rows, const DrawReport& report, Glyph& glyph,
                                 DrawReport* pReport) const
{
    glyph.cell = m_cell;
    glyph.dots = {rows, m_cell.nWidth, m_cell.nHeight, static_cast<int>(CoveragePitch(m_cell.nWidth, m_nBpp)), m_nBpp};
    glyph.ink = report.ink;
    glyph.advance = report.advance;
    glyph.penX = OriginX();
    glyph.baseline = report.baseline;
    if (pReport)
        *pReport = report;
}

// A fitted set keeps one origin; half-width glyphs share its baseline and
// are placed across by the alignment.
int CGlyphRenderer::OriginX() const
{
    if (m_bWhole)
        return m_nWholeX;
    if (m_bFit && !m_bHalfWidth)
        return m_nFitX;
    // Right alignment puts the reference character's right edge on the cell's: a cell of 16 and a
    // reference width of 14 start at column 2, and their half-width forms, 8 and 7, at column 1. A
    // reference wider than the cell gives a negative start.
    return IsRight(m_align) ? m_cell.nWidth - m_cxRef : 0;
}

int CGlyphRenderer::OriginY() const
{
    if (m_bWhole)
        return m_nWholeY;
    // Unlike OriginX, the fitted row holds for half-width glyphs too.
    if (m_bFit)
        return m_nFitY;
    return IsBottom(m_align) ? m_cell.nHeight - m_cyRef : 0;
}
