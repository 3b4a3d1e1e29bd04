#pragma once

#include "document/formats/FixedCellFormat.h"
#include "document/formats/FormatDescription.h"

// The glyphs' bytes alone, one after another, without a header; a
// picture's grey levels or colours as a little-endian processor stores
// its array.
class BinFormat : public FixedCellFormat {
public:
    using FixedCellFormat::FixedCellFormat;

    bool Begin(const GlyphFileSource& source) override;

private:
    void PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                     std::string& prepared) const override;
    bool AddGlyph(const Glyph& glyph, std::string& prepared) override;

    bool m_bPicture = false;
};

extern const FormatDescription kBinFormat;
