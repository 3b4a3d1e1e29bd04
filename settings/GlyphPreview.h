#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

// A glyph matrix shown magnified: at one step every dot is drawn from a
// two-image dot bitmap (unlit, lit) whose colours are replaced at paint
// time, at larger steps as a square in a one-pixel grid, and scaled down
// one pixel a dot; a grey level is lit in a colour between the unlit and
// the lit one.
// The control keeps its own copy of the matrix and sizes itself to it.
class CGlyphPreview : public QFrame {
    Q_OBJECT
public:
    explicit CGlyphPreview(QWidget* pParent = nullptr);

    // 0: 12 x 12 dots, 2: 6 x 6, 3: 3 x 3, anything else 21 x 21.
    void SetDotStyle(int nStyle);
    // Sizes take effect at the next SetMatrix; negative sizes count as 0.
    void SetRows(int nRows);
    void SetColumns(int nColumns);
    void SetColors(const QColor& clrBack, const QColor& clrOn, const QColor& clrOff);
    // The client area becomes exactly the magnified matrix times the zoom,
    // inside a 2-pixel edge on each side; a matrix larger than the bounds is
    // shown scaled down to them.
    void FitToMatrix();
    // The largest size FitToMatrix gives, edges included; an empty size
    // sets no bound.
    void SetBounds(const QSize& bounds) { m_bounds = bounds; }
    QSize Bounds() const { return m_bounds; }
    // Each dot drawn nZoom times its side, 1-kMaxZoom, or 0 (the start):
    // as large as the bounds take; takes effect at the next FitToMatrix.
    void SetZoom(int nZoom);
    int Zoom() const { return m_nZoom; }
    // One whole step larger (positive) or smaller; a step that reaches the
    // bounds fills them.
    void StepZoom(int nSteps);
    // What the client area shows per dot side: whole steps, under 1 when
    // scaled down. Zoomed in, dots are squares in a one-pixel grid.
    double Scale() const;
    static constexpr int kMaxZoom = 64;
    // Copies columns x rows bytes (non-zero = lit) and repaints; returns the
    // byte count. A null pDots shows every dot unlit.
    int SetMatrix(const std::uint8_t* pDots);
    // Dots hold levels of nBpp bits (2, 4 or 8), 0 unlit and the highest
    // fully lit; at 1 (the default) every non-zero dot is lit. Takes effect
    // at the next paint.
    void SetBpp(int nBpp);
    // Each dot drawn in its own colour instead (columns x rows, row by row,
    // alpha laid over the unlit colour), as a colour or grey display shows a
    // picture; until the next SetMatrix. Repaints.
    void SetColours(std::vector<QRgb> colours);

    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    int Bpp() const { return m_nBpp; }
    const std::vector<std::uint8_t>& Dots() const { return m_dots; }
    // The dots' own colours, opaque; empty when they are lit or unlit.
    const std::vector<QRgb>& Colours() const { return m_colours; }

    static constexpr int kEdge = 2;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // The dot bitmap in the control's colours, lit dots in clrOn.
    QImage MappedDotBitmap(const QColor& clrOn) const;
    // One pixel a dot, for a matrix scaled down.
    QImage DotImage() const;
    // The largest whole step the bounds take; kMaxZoom without bounds that
    // limit it, 0 when even one step is too large.
    int FitZoom() const;
    // Zoomed in: each dot a square of nSide pixels, its first row and
    // column in the background colour.
    void PaintSquares(QPainter& painter, const QRect& client, int nSide) const;
    // The colour dot nIndex is painted in.
    QRgb DotColour(std::size_t nIndex) const;

    std::vector<std::uint8_t> m_dots;
    std::vector<QRgb> m_colours;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nBpp = 1;
    QColor m_clrOff;
    QColor m_clrOn;
    QColor m_clrBack;
    QString m_strDotBitmap;
    int m_nDotWidth = 0;
    int m_nDotHeight = 0;
    int m_nZoom = 0;
    QSize m_bounds;
};
