#include "engine/GlyphRenderer.h"

#include <algorithm>

TextExtent CGlyphRenderer::Measure(const CFont* pFont)
{
    m_pFont = pFont;
    TextExtent extent;
    if (pFont && !pFont->IsNull())
        extent = pFont->GetFace()->MeasureText(kReferenceChar);
    m_cxRef = extent.cx;
    m_cyRef = extent.cy;
    return extent;
}

void CGlyphRenderer::SetCell(const GlyphSettings& settings)
{
    m_cell = settings.cell;
    m_align = settings.align;
}

void CGlyphRenderer::SetHalfWidth()
{
    m_cell.nWidth = (m_cell.nWidth + 1) / 2;
    m_cxRef = (m_cxRef + 1) / 2;
}

bool CGlyphRenderer::Render(std::string_view text, std::span<std::uint8_t> dots, DrawReport* pReport) const
{
    if (!m_pFont || m_pFont->IsNull())
        return false;
    const int w = m_cell.nWidth;
    const int h = m_cell.nHeight;
    if (w <= 0 || h <= 0)
        return true;
    const std::size_t nDots = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (dots.size() < nDots)
        return false;

    std::fill_n(dots.begin(), nDots, std::uint8_t{0});
    const int x = IsRight(m_align) ? w - m_cxRef : 0;
    const int y = IsBottom(m_align) ? h - m_cyRef : 0;
    const DrawReport report = m_pFont->GetFace()->DrawText(text, x, y, GlyphCell{dots.data(), w, h});
    if (pReport)
        *pReport = report;
    return true;
}
