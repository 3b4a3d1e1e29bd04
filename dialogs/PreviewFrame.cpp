/*
 * Holds one picture and paints it scaled inside the frame. SetPicture stores the image and
 * requests a repaint. paintEvent works out the rectangle afresh each time, so it follows the
 * widget's current size.
 */
#include "dialogs/PreviewFrame.h"

#include <QPainter>

PreviewFrame::PreviewFrame(QWidget* pParent) : QFrame(pParent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PreviewFrame::SetPicture(const QImage& image)
{
    m_image = image;
    update();
}

QRect PreviewFrame::ScaledRect(const QSize& picture, const QRect& rcFrame)
{
    const int bw = picture.width();
    const int bh = picture.height();
    if (bw <= 0 || bh <= 0)
        return QRect();
    const int left = rcFrame.left();
    const int top = rcFrame.top();
    const int rw = rcFrame.width();
    const int rh = rcFrame.height();
    // Computed in this order and truncated, so the pixels come out the same
    // on every machine.
    if (bw > bh) {
        // A 200x100 picture in a 135x104 frame at 0,0 gets dh = 67 and d = 18.
        const int dh = static_cast<int>(static_cast<double>(bh) / bw * rw + top) - top;
        const int d = (rh - dh) / 2;
        return QRect(left, top + d, rw, dh);
    }
    const int dw = static_cast<int>(static_cast<double>(bw) / bh * rh + left) - left;
    // Negative when dw exceeds rw, which spreads the overflow over both sides.
    const int d = (rw - dw) / 2;
    return QRect(left + d, top, dw, rh);
}

void PreviewFrame::paintEvent(QPaintEvent* pEvent)
{
    QFrame::paintEvent(pEvent);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QRect rcInside = contentsRect();
    // Keeps an overflowing picture off the border.
    painter.setClipRect(rcInside);
    painter.drawImage(ScaledRect(m_image.size(), rcInside), m_image);
}
