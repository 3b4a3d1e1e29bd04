/*
 * Declares a format whose Begin and Finish write nothing, so the file is just what the Add calls
 * write, in their order.
 */
#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"

// The glyphs' bytes alone, one after another, without a header.
class BinFormat : public IGlyphFormat {
public:
    BinFormat(const GlyphSettings& settings, GlyphFileWriter& writer) : m_settings(settings), m_writer(writer) {}

    bool Begin(const GlyphFileSource&) override { return true; }
    void Prepare(int nIndex, const Glyph& glyph, std::string& prepared) const override;
    bool Add(const Glyph& glyph, const std::string& prepared) override;
    std::string Finish() override { return {}; }
    DataSizes Plan(const GlyphFileSource& source) const override;

private:
    // Both are references, so the settings and the writer must outlive the format.
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
};

extern const FormatDescription kBinFormat;
