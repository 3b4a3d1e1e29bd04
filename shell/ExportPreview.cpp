#include "shell/ExportPreview.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kGlyphSide = 48;  // pixels a glyph's longer side takes at most
constexpr int kGap = 6;

}  // namespace

CExportPreview::CExportPreview(QWidget* pParent) : QWidget(pParent)
{
    setMinimumHeight(kGlyphSide + 2 * kGap);
}

void CExportPreview::SetGlyphs(Cell cell, std::vector<std::vector<std::uint8_t>> glyphs)
{
    m_cell = cell;
    m_glyphs = std::move(glyphs);
    updateGeometry();
    update();
}

int CExportPreview::Scale() const
{
    return std::max(1, kGlyphSide / std::max({m_cell.nWidth, m_cell.nHeight, 1}));
}

QSize CExportPreview::sizeHint() const
{
    const int n = static_cast<int>(m_glyphs.size());
    return {kGap + n * (m_cell.nWidth * Scale() + kGap), m_cell.nHeight * Scale() + 2 * kGap};
}

void CExportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int nScale = Scale();
    const QRect cell(0, 0, m_cell.nWidth * nScale, m_cell.nHeight * nScale);
    int x = kGap;
    for (const std::vector<std::uint8_t>& dots : m_glyphs) {
        painter.fillRect(cell.translated(x, kGap), QColor(0xE0, 0xF0, 0xE0));
        for (int y = 0; y < m_cell.nHeight; ++y) {
            for (int dx = 0; dx < m_cell.nWidth; ++dx) {
                const std::size_t i = static_cast<std::size_t>(y) * m_cell.nWidth + dx;
                if (i < dots.size() && dots[i])
                    painter.fillRect(x + dx * nScale, kGap + y * nScale, nScale, nScale, QColor(0x10, 0x30, 0x10));
            }
        }
        x += cell.width() + kGap;
    }
}
