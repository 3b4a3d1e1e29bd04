#include "engine/GlyphRenderer.h"

#include <cstring>

TextExtent CGlyphRenderer::Measure(CFont* pFont)
{
    m_pFont = pFont;
    TextExtent extent;
    if (pFont && !pFont->IsNull())
        extent = pFont->GetFace()->MeasureText(kReferenceChar);
    m_cxRef = extent.cx;
    m_cyRef = extent.cy;
    return extent;
}

void CGlyphRenderer::SetCell(int nWidth, int nHeight, int nAlign)
{
    m_nCellWidth = nWidth;
    m_nCellHeight = nHeight;
    m_nAlign = nAlign;
}

bool CGlyphRenderer::Render(const char* lpszText, std::uint8_t* pDots) const
{
    if (!m_pFont || m_pFont->IsNull())
        return false;
    const int w = m_nCellWidth;
    const int h = m_nCellHeight;
    if (w <= 0 || h <= 0)
        return true;

    std::memset(pDots, 0, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const bool bRight = m_nAlign == 2 || m_nAlign == 3;
    const bool bBottom = m_nAlign == 1 || m_nAlign == 3;
    const int x = bRight ? w - m_cxRef : 0;
    const int y = bBottom ? h - m_cyRef : 0;
    m_pFont->GetFace()->DrawText(lpszText, x, y, GlyphCell{pDots, w, h});
    return true;
}
