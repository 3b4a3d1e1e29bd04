#pragma once

#include "document/PhrasePreview.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <span>

// The look of a display: its glass, and its dots lit and unlit.
struct DisplayPanel {
    const char* pszName;
    QColor glass;
    QColor lit;
    QColor unlit;
};

// The panels offered: OLEDs lit blue or white on black, an LCD dark on
// green-grey.
std::span<const DisplayPanel> DisplayPanels();

// A display picture drawn dot by dot, each dot zoom pixels a side, a grey
// level in a shade between unlit and lit; from 4x up the dots stand apart
// on the glass, one pixel between them.
class CDisplayView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxZoom = 16;

    explicit CDisplayView(QWidget* pParent = nullptr);

    void SetPicture(const DisplayPicture& picture);
    // Clamped to 1-kMaxZoom.
    void SetZoom(int nZoom);
    int Zoom() const { return m_nZoom; }
    void SetPanel(const DisplayPanel& panel);
    // What the view shows, as a picture of its own size.
    QImage Image() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    DisplayPicture m_picture;
    DisplayPanel m_panel;
    int m_nZoom = 3;
};
