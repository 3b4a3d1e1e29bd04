/*
 * Gathers the glyphs with the bits their runs take, and builds, checks and writes the font only in
 * Finish, because the field widths depend on all glyphs together. TooLarge and Built tell about
 * the font only after Finish.
 */
#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/CSourceWriter.h"
#include "document/formats/FormatDescription.h"
#include "document/formats/u8g2/U8g2Font.h"

// A C source defining one u8g2 font, `const uint8_t NAME[]`, with a
// proportional glyph for every character of the text.
class U8g2Format : public GlyphFormatOf<U8g2Glyph> {
public:
    U8g2Format(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    char32_t TooLarge() const override { return m_tooLarge; }
    DataSizes Built() const override { return m_sizes; }

private:
    // Changes only prepared; AddGlyph alone appends to m_glyphs, and its call order becomes the
    // font's order.
    void PrepareGlyph(int nIndex, const Glyph& glyph, U8g2Glyph& prepared) const override;
    bool AddGlyph(const Glyph& glyph, U8g2Glyph& prepared) override;
    std::string Source(const U8g2Font& font) const;
    std::string CheckTarget(const U8g2Font& font) const;

    // Held by reference, as is m_writer, so both must outlive this object.
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    std::string m_strName;
    bool m_bMonospace = false;
    Toolchain m_toolchain = Toolchain::Generic;
    bool m_bBitmap = false;
    std::vector<U8g2Glyph> m_glyphs;
    char32_t m_tooLarge = 0;
    DataSizes m_sizes;
};

extern const FormatDescription kU8g2Format;
