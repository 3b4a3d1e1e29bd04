#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"
#include "document/formats/GlyphLine.h"

#include <cstdint>
#include <string>
#include <vector>

struct ExportOptions;
struct GlyphSettings;

// One glyph of a BDF font: its lit box from the pen on the baseline, its
// advance and its rows as hex, a byte for each eight dots.
struct BdfGlyph {
    char32_t codePoint = 0;
    InkBox box;
    int advance = 0;
    std::string rows;
};

// A BDF 2.1 bitmap font (the interchange form X11 and font converters
// read): each glyph by its code point, with its box, offsets and advance.
class BdfFormat : public GlyphFormatOf<BdfGlyph> {
public:
    BdfFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, BdfGlyph& prepared) const override;
    bool AddGlyph(const Glyph& glyph, BdfGlyph& prepared) override;
    std::string Head() const;

    GlyphFileWriter& m_writer;
    std::string m_strFamily;
    int m_nSize = 0;
    GlyphLine m_line;
    std::vector<BdfGlyph> m_glyphs;
    bool m_bBitmap = false;
};

extern const FormatDescription kBdfFormat;
