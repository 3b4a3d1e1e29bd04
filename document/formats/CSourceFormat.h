#pragma once

#include "document/CSourceWriter.h"
#include "document/ExportOptions.h"
#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"

// One self-contained C source: the glyph data file's header as comments,
// size macros, the codes, the glyphs and their lookup.
class CSourceFormat : public IGlyphFormat {
public:
    CSourceFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    void Prepare(int nIndex, const Glyph& glyph, std::string& prepared) const override;
    bool Add(const Glyph& glyph, const std::string& prepared) override;
    std::string Finish() override;

private:
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    CSourceOptions m_options;
    std::vector<CSourceGlyph> m_glyphs;
};

extern const FormatDescription kCSourceFormat;
