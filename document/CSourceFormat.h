#pragma once

#include "document/CSourceWriter.h"
#include "document/GlyphFormat.h"

// One self-contained C source: the glyph data file's header as comments,
// size macros, the codes, the glyphs and their lookup.
class CSourceFormat : public IGlyphFormat {
public:
    CSourceFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    bool Add(const GlyphEntry& entry) override;
    std::string Finish() override;

private:
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    CSourceOptions m_options;
    std::vector<CSourceGlyph> m_glyphs;
};
