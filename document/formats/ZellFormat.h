#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"

// The glyph data file: the header, then an hz<n>[] array per character and
// an asc<n>[] array per half-width one (an entry of one byte), or the
// bitmap's one braced list.
class ZellFormat : public IGlyphFormat {
public:
    ZellFormat(const GlyphSettings& settings, GlyphFileWriter& writer) : m_settings(settings), m_writer(writer) {}

    bool Begin(const GlyphFileSource& source) override;
    void Prepare(int nIndex, const Glyph& glyph, std::string& prepared) const override;
    bool Add(const Glyph& glyph, const std::string& prepared) override;
    std::string Finish() override { return {}; }
    DataSizes Plan(const GlyphFileSource& source) const override;

private:
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    bool m_bBitmap = false;
};

extern const FormatDescription kZellFormat;
