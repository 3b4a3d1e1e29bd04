#pragma once

#include "document/GlyphSettings.h"

#include <QWidget>

#include <cstdint>
#include <vector>

// A row of glyph matrices, magnified, lit dots dark on a light ground, as a
// display would show them.
class CExportPreview : public QWidget {
    Q_OBJECT
public:
    explicit CExportPreview(QWidget* pParent = nullptr);

    // Each glyph is W x H bytes, one a dot, non-zero for lit.
    void SetGlyphs(Cell cell, std::vector<std::vector<std::uint8_t>> glyphs);
    const std::vector<std::vector<std::uint8_t>>& Glyphs() const { return m_glyphs; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int Scale() const;

    Cell m_cell{0, 0};
    std::vector<std::vector<std::uint8_t>> m_glyphs;
};
