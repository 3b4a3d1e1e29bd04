/*
 * Draws a glyph picture enlarged on a simulated display panel. Picture, zoom and panel are kept as
 * state; a change of picture or zoom also resizes the widget, a change of panel only repaints it.
 * Image() renders that state, and painting just copies its result, so an exported image and the
 * screen agree.
 */
#include "shell/DisplayView.h"

#include "widgets/LevelShade.h"

#include <QPainter>

#include <algorithm>

namespace {

const DisplayPanel kPanels[] = {
    {"OLED 蓝", QColor(16, 20, 28), QColor(120, 200, 255), QColor(28, 34, 46)},
    {"OLED 白", QColor(10, 10, 10), QColor(235, 235, 235), QColor(30, 30, 30)},
    {"LCD 灰绿", QColor(150, 166, 120), QColor(28, 36, 30), QColor(138, 154, 110)},
};

// From this zoom up a dot leaves one pixel of glass beside it.
constexpr int kGridZoom = 4;

}  // namespace

std::span<const DisplayPanel> DisplayPanels()
{
    return kPanels;
}

CDisplayView::CDisplayView(QWidget* pParent) : QWidget(pParent), m_panel(kPanels[0])
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CDisplayView::SetPicture(const DisplayPicture& picture)
{
    m_picture = picture;
    updateGeometry();
    resize(sizeHint());
    update();
}

void CDisplayView::SetZoom(int nZoom)
{
    m_nZoom = std::clamp(nZoom, 1, kMaxZoom);
    updateGeometry();
    resize(sizeHint());
    update();
}

void CDisplayView::SetPanel(const DisplayPanel& panel)
{
    m_panel = panel;
    update();
}

QSize CDisplayView::sizeHint() const
{
    return {m_picture.size.nWidth * m_nZoom, m_picture.size.nHeight * m_nZoom};
}

QImage CDisplayView::Image() const
{
    const QSize size = sizeHint();
    // A picture without dots still yields a 1 x 1 image, since QPainter cannot paint on a null
    // one.
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    image.fill(m_panel.glass);
    // At zoom 4 a dot fills 3 of its 4 pixels; at zoom 3 it fills all 3.
    const int nDot = m_nZoom >= kGridZoom ? m_nZoom - 1 : m_nZoom;
    QPainter painter(&image);
    const int nWidth = m_picture.size.nWidth;
    // The highest level: 2 bits give 3, 8 bits give 255. The clamp keeps the shift in range and
    // nMax above zero.
    const unsigned nMax = (1u << std::clamp(m_picture.bpp, 1, 8)) - 1;
    for (int y = 0; y < m_picture.size.nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const unsigned nLevel = m_picture.dots[static_cast<std::size_t>(y * nWidth + x)];
            painter.fillRect(x * m_nZoom, y * m_nZoom, nDot, nDot,
                             LevelShade(m_panel.unlit, m_panel.lit, nLevel, nMax));
        }
    }
    return image;
}

void CDisplayView::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, Image());
}
