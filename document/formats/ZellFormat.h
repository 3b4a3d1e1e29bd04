#pragma once

#include "document/formats/FixedCellFormat.h"
#include "document/formats/FormatDescription.h"

// The glyph data file: the header, then an hz<n>[] array per character and
// an asc<n>[] array per half-width one (an entry of one byte), or the
// bitmap's one braced list.
class ZellFormat : public FixedCellFormat {
public:
    using FixedCellFormat::FixedCellFormat;

    bool Begin(const GlyphFileSource& source) override;

private:
    void PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                     std::string& prepared) const override;

    bool m_bBitmap = false;
};

extern const FormatDescription kZellFormat;
