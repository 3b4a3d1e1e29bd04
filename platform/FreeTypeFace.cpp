#include "platform/FreeTypeFace.h"

#include "platform/Cp936.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The eight dots of every bit pattern, leftmost dot (bit 7) first.
using DotOctet = std::array<std::uint8_t, 8>;
constexpr std::array<DotOctet, 256> kDotsOfByte = [] {
    std::array<DotOctet, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            table[b][k] = static_cast<std::uint8_t>(b >> (7 - k) & 1);
    return table;
}();

// Fills rows [nTop, nTop + nRows) from column x for nWidth dots, clipped.
void FillRun(const GlyphCell& cell, int x, int nTop, int nWidth, int nRows)
{
    const int c0 = std::max(0, x), c1 = std::min(cell.nWidth, x + nWidth);
    const int r0 = std::max(0, nTop), r1 = std::min(cell.nHeight, nTop + nRows);
    for (int r = r0; r < r1 && c0 < c1; ++r)
        std::memset(cell.pDots + static_cast<std::size_t>(r) * cell.nWidth + c0, 1, static_cast<std::size_t>(c1 - c0));
}

}  // namespace

FreeTypeFace::FreeTypeFace(std::shared_ptr<FaceFile> pFile, MatchedFace matched, const FaceStyle& style)
    : m_pFile(std::move(pFile)),
      m_matched(std::move(matched)),
      m_style(style),
      m_metrics(m_pFile->Metrics(style.nPixels))
{
}

std::shared_ptr<FontFace> FreeTypeFace::Clone() const
{
    std::shared_ptr<FaceFile> pFile = m_pFile->Reopen();
    if (!pFile)
        return nullptr;
    return std::make_shared<FreeTypeFace>(std::move(pFile), m_matched, m_style);
}

TextExtent FreeTypeFace::MeasureText(std::string_view cp936)
{
    TextExtent extent{0, m_metrics.nAscent + m_metrics.nDescent};
    for (char32_t c : Cp936ToDrawnCodePoints(cp936))
        extent.cx += m_pFile->Advance(c, m_style.nPixels, m_style.bEmbolden);
    return extent;
}

void FreeTypeFace::DrawText(std::string_view cp936, int x, int y, const GlyphCell& cell)
{
    if (!cell.pDots || cell.nWidth <= 0 || cell.nHeight <= 0)
        return;
    const int nBaseline = y + m_metrics.nAscent;
    int nPen = x;
    for (char32_t c : Cp936ToDrawnCodePoints(cp936)) {
        const GlyphWindow window{-nPen, cell.nWidth - nPen, nBaseline - cell.nHeight, nBaseline};
        const GlyphImage image = m_pFile->Render(c, m_style.nPixels, m_style.bEmbolden, window);
        DrawGlyph(image, nPen, nBaseline, cell);
        nPen += image.nAdvance;
    }
    const int nAdvance = nPen - x;
    if (m_style.bUnderline) {
        const int t = m_metrics.nUnderlineThickness;
        FillRun(cell, x, nBaseline - (m_metrics.nUnderlinePos + t / 2), nAdvance, t);
    }
    if (m_style.bStrikeOut) {
        const int t = m_metrics.nStrikeOutThickness;
        FillRun(cell, x, nBaseline - (m_metrics.nStrikeOutPos + t / 2), nAdvance, t);
    }
}

// Expands only the bytes under the visible columns, a row at a time, and
// ORs them into the cell so earlier glyphs keep their ink.
void FreeTypeFace::DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphCell& cell)
{
    if (!image.pBits)
        return;
    const int x0 = nPenX + image.nLeft, y0 = nBaseline - image.nTop;
    const int c0 = std::max(0, -x0), c1 = std::min(image.nWidth, cell.nWidth - x0);
    const int r0 = std::max(0, -y0), r1 = std::min(image.nRows, cell.nHeight - y0);
    if (c0 >= c1 || r0 >= r1)
        return;
    m_row.resize(static_cast<std::size_t>(image.nPitch) * 8);
    const int b0 = c0 / 8, b1 = (c1 - 1) / 8;
    for (int r = r0; r < r1; ++r) {
        const std::uint8_t* src = image.pBits + static_cast<std::size_t>(r) * image.nPitch;
        for (int b = b0; b <= b1; ++b)
            std::memcpy(m_row.data() + 8 * b, kDotsOfByte[src[b]].data(), 8);
        std::uint8_t* dst = cell.pDots + static_cast<std::size_t>(y0 + r) * cell.nWidth;
        for (int c = c0; c < c1; ++c)
            dst[x0 + c] |= m_row[static_cast<std::size_t>(c)];
    }
}
