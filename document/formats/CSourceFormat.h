#pragma once

#include "document/ExportOptions.h"
#include "document/formats/CSourceWriter.h"
#include "document/formats/FixedCellFormat.h"
#include "document/formats/FormatDescription.h"

// One self-contained C source: the glyph data file's header as comments,
// size macros, the codes, the glyphs and their lookup. All but the glyph
// rows is known from the run's characters, so the rows are written as they
// come and the source is never held whole.
class CSourceFormat : public FixedCellFormat {
public:
    CSourceFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Plan(const GlyphFileSource& source) const override;

private:
    // What the source is written as: glyphs and their lookup, a picture's
    // grey levels or colours, or a picture's dots as an X bitmap.
    enum class Form { Glyphs, Pixels, Xbm };

    // A picture's grey levels or colours, written whole.
    bool BeginPicture(const GlyphFileSource& source);
    // A picture's dots as an X bitmap, written when they come.
    bool BeginXbm(const GlyphFileSource& source);
    void PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                     std::string& prepared) const override;
    bool AddGlyph(const Glyph& glyph, std::string& prepared) override;
    std::size_t RowCode(std::size_t nRow) const;

    CSourceOptions m_options;
    std::vector<std::uint16_t> m_codes;  // of every glyph to come, in order
    std::size_t m_nAdded = 0;
    std::string m_strError;
    bool m_bXbm;    // a picture is asked for as an X bitmap
    bool m_bNamed;  // --name given: else a picture's arrays are named by its size
    Form m_form = Form::Glyphs;
};

extern const FormatDescription kCSourceFormat;
