#pragma once

#include "document/GlyphFileReader.h"
#include "document/GlyphSettings.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <vector>

// A row of glyph matrices, magnified, lit dots dark on a light ground, as a
// display would show them; or a line of proportional glyphs as a display
// library draws text, grey levels in shades between ground and ink; or a
// picture in its own colours.
class CExportPreview : public QWidget {
    Q_OBJECT
public:
    explicit CExportPreview(QWidget* pParent = nullptr);

    // Each glyph is W x H bytes, one a dot, non-zero for lit.
    void SetGlyphs(Cell cell, std::vector<std::vector<std::uint8_t>> glyphs);
    // Glyphs on one baseline: each box placed from the pen by its inkLeft
    // and inkTop, the pen moving on by each advance; each dot a level of
    // the glyph's bpp bits.
    void SetLine(std::vector<DecodedGlyph> line);
    // A picture's grey levels or colours as the display shows them, one
    // pixel a dot.
    void SetPicture(QImage picture);
    const QImage& Picture() const { return m_picture; }
    const std::vector<std::vector<std::uint8_t>>& Glyphs() const { return m_glyphs; }
    // Bits a dot of each glyph.
    const std::vector<int>& Bpps() const { return m_bpps; }
    // The top-left dot of each box of the line, in dots from the line's
    // top-left; empty for a row of cells.
    const std::vector<QPoint>& BoxOrigins() const { return m_origins; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // Pixels a dot: whole steps, under 1 for a glyph larger than the preview's side.
    double Scale() const;
    void PaintDots(QPainter& painter, const std::vector<std::uint8_t>& dots, int nBpp, Cell cell, QPointF at) const;

    Cell m_cell{0, 0};  // each glyph's cell, or the whole line
    std::vector<std::vector<std::uint8_t>> m_glyphs;
    std::vector<int> m_bpps;
    std::vector<Cell> m_boxes;      // the line's glyph boxes
    std::vector<QPoint> m_origins;  // and where they lie
    QImage m_picture;               // shown instead of glyphs unless null
};
