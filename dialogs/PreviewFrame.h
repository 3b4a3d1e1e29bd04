#pragma once

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>

// The open dialog's preview: the picture scaled to the frame, keeping its
// aspect ratio, centred on the axis it does not fill and clipped by the
// frame. Nothing else is painted.
class PreviewFrame : public QFrame {
    Q_OBJECT
public:
    explicit PreviewFrame(QWidget* pParent = nullptr);

    // A null image empties the frame.
    void SetPicture(const QImage& image);
    const QImage& GetPicture() const { return m_image; }

    // Where a picture of the given size is drawn in rcFrame: a wider than
    // tall picture spans the full width, any other the full height, even
    // when its other side then overflows the frame. Empty for an empty
    // picture.
    static QRect ScaledRect(const QSize& picture, const QRect& rcFrame);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage m_image;
};
