#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"
#include "document/formats/gfx/GfxFont.h"

struct ExportOptions;
struct GlyphSettings;

// An Adafruit GFX font source: each character's ink box and advance, on
// 8-bit codes that ASCII shares with the characters after it. A bitmap,
// which has no character, is refused.
class GfxFormat : public GlyphFormatOf<GfxGlyph> {
public:
    GfxFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Built() const override { return m_sizes; }

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, GfxGlyph& prepared) const override;
    bool AddGlyph(const Glyph& glyph, GfxGlyph& prepared) override;

    GlyphFileWriter& m_writer;
    GfxFontOptions m_options;
    std::vector<GfxGlyph> m_glyphs;
    bool m_bBitmap = false;
    DataSizes m_sizes;
    bool m_bWhole = false;  // glyphs drawn whole
    int m_nAbove = 0;       // the line's rows above and below the baseline
    int m_nBelow = 0;
    std::size_t m_nBeyondAscii = 0;  // characters past ASCII so far
};

extern const FormatDescription kGfxFormat;
