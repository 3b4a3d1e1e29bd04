/*
 * Shows an export's result in one of three forms: a row of equal cells, a line of proportional
 * glyphs, or a picture. Each setter fills its own form and empties the others, and paintEvent
 * tells them apart by whether m_picture is null and m_origins is empty. m_cell holds the extent in
 * dots, from which Scale derives the one factor that both sizeHint and the painting use, so the
 * two must keep to the same gaps and rounding.
 */
#include "shell/ExportPreview.h"

#include "widgets/LevelShade.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGlyphSide = 48;  // pixels a glyph's longer side takes at most
constexpr int kGap = 6;
const QColor kGround(0xE0, 0xF0, 0xE0);
const QColor kLit(0x10, 0x30, 0x10);

}  // namespace

CExportPreview::CExportPreview(QWidget* pParent) : QWidget(pParent)
{
    setMinimumHeight(kGlyphSide + 2 * kGap);
}

void CExportPreview::SetGlyphs(Cell cell, std::vector<std::vector<std::uint8_t>> glyphs)
{
    m_cell = cell;
    m_picture = QImage();
    m_glyphs = std::move(glyphs);
    m_bpps.assign(m_glyphs.size(), 1);
    m_boxes.clear();
    m_origins.clear();
    updateGeometry();
    update();
}

// Takes two passes, as no box can be placed before the line's ascent and leftmost ink are known.
// For a lone glyph with inkLeft -2, leftmost becomes -2, the pen starts at 2 and the box lands at
// x 0.
void CExportPreview::SetLine(std::vector<DecodedGlyph> line)
{
    // The line reaches up to the highest box top and down to the lowest
    // box bottom; the pen starts far enough right for a box left of it.
    int ascent = 0;
    int descent = 0;
    int leftmost = 0;
    int pen = 0;
    for (const DecodedGlyph& glyph : line) {
        ascent = std::max(ascent, glyph.inkTop);
        descent = std::max(descent, glyph.cell.nHeight - glyph.inkTop);
        leftmost = std::min(leftmost, pen + glyph.inkLeft);
        pen += glyph.advance;
    }
    m_glyphs.clear();
    m_bpps.clear();
    m_boxes.clear();
    m_origins.clear();
    m_picture = QImage();
    pen = -leftmost;
    int width = pen;
    for (DecodedGlyph& glyph : line) {
        const QPoint origin(pen + glyph.inkLeft, ascent - glyph.inkTop);
        // Ink may reach past the advance, and an advance past the ink, so both ends count.
        width = std::max({width, origin.x() + glyph.cell.nWidth, pen + glyph.advance});
        m_origins.push_back(origin);
        m_boxes.push_back(glyph.cell);
        m_glyphs.push_back(std::move(glyph.dots));
        // PaintDots shifts by this number to get the highest level of a byte-sized dot, so it is
        // held within 1 to 8.
        m_bpps.push_back(std::clamp(glyph.bpp, 1, 8));
        pen += glyph.advance;
    }
    m_cell = {width, ascent + descent};
    updateGeometry();
    update();
}

void CExportPreview::SetPicture(QImage picture)
{
    // The size is read before the picture is moved from below.
    m_cell = {picture.width(), picture.height()};
    m_glyphs.clear();
    m_bpps.clear();
    m_boxes.clear();
    m_origins.clear();
    m_picture = std::move(picture);
    updateGeometry();
    update();
}

double CExportPreview::Scale() const
{
    // Whole pixels a dot up to the glyph side; a larger glyph is drawn
    // smaller, so giant sizes keep the dialog within the screen.
    const int side = std::max(m_origins.empty() ? std::max(m_cell.nWidth, m_cell.nHeight) : m_cell.nHeight, 1);
    // Integer division gives the whole steps: side 20 gives 2 and is drawn 40 pixels long, while
    // side 96 gives 0.5. A line is measured by its height alone, so its width may exceed
    // kGlyphSide.
    return side > kGlyphSide ? static_cast<double>(kGlyphSide) / side : kGlyphSide / side;
}

QSize CExportPreview::sizeHint() const
{
    // Only a row repeats m_cell: three 16 x 16 cells at scale 3 ask for 6 + 3 * 54 = 168 by 60
    // pixels.
    const int n = m_origins.empty() && m_picture.isNull() ? static_cast<int>(m_glyphs.size()) : 1;
    const int nWidth = static_cast<int>(std::ceil(m_cell.nWidth * Scale()));
    const int nHeight = static_cast<int>(std::ceil(m_cell.nHeight * Scale()));
    return {kGap + n * (nWidth + kGap), nHeight + 2 * kGap};
}

void CExportPreview::PaintDots(QPainter& painter, const std::vector<std::uint8_t>& dots, int nBpp, Cell cell,
                               QPointF at) const
{
    // One pixel a dot, then scaled: whole steps stay sharp, smaller ones
    // are smoothed.
    QImage image(std::max(cell.nWidth, 1), std::max(cell.nHeight, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const unsigned nMax = (1u << nBpp) - 1;
    for (int y = 0; y < cell.nHeight; ++y) {
        for (int x = 0; x < cell.nWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * cell.nWidth + x;
            // The bounds test leaves dots beyond the end of a short vector unlit, and unlit dots
            // stay transparent over the ground paintEvent has filled.
            if (i < dots.size() && dots[i])
                image.setPixelColor(x, y, nBpp == 1 ? kLit : LevelShade(kGround, kLit, dots[i], nMax));
        }
    }
    const double scale = Scale();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
    painter.drawImage(QRectF(at, QSizeF(cell.nWidth * scale, cell.nHeight * scale)), image);
}

void CExportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double scale = Scale();
    const QRectF cell(0, 0, m_cell.nWidth * scale, m_cell.nHeight * scale);
    if (!m_picture.isNull()) {
        painter.fillRect(cell.translated(kGap, kGap), kGround);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
        painter.drawImage(cell.translated(kGap, kGap), m_picture);
        return;
    }
    if (!m_origins.empty()) {
        painter.fillRect(cell.translated(kGap, kGap), kGround);
        for (std::size_t i = 0; i < m_glyphs.size(); ++i)
            PaintDots(painter, m_glyphs[i], m_bpps[i], m_boxes[i], QPointF(kGap, kGap) + QPointF(m_origins[i]) * scale);
        return;
    }
    double x = kGap;
    for (const std::vector<std::uint8_t>& dots : m_glyphs) {
        painter.fillRect(cell.translated(x, kGap), kGround);
        PaintDots(painter, dots, 1, m_cell, QPointF(x, kGap));
        // Rounded up as in sizeHint, so the row fits the width asked for.
        x += std::ceil(cell.width()) + kGap;
    }
}
