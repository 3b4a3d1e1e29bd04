#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/CSourceWriter.h"
#include "document/formats/FormatDescription.h"
#include "document/formats/GlyphLine.h"

#include <cstdint>
#include <string>
#include <vector>

struct ExportOptions;
struct GlyphSettings;

// One glyph of a smooth font: its lit box from the pen on the baseline,
// its advance and its 8-bit alpha rows.
struct VlwGlyph {
    char32_t codePoint = 0;
    InkBox box;
    int advance = 0;
    std::vector<std::uint8_t> alpha;
};

// A TFT_eSPI smooth font (.vlw): a header of six big-endian int32, seven a
// glyph, then each glyph's alpha rows, glyphs by code point; or the same
// bytes as a C array for loadFont(const uint8_t[]).
class VlwFormat : public GlyphFormatOf<VlwGlyph> {
public:
    VlwFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Built() const override { return m_sizes; }
    char32_t TooLarge() const override { return m_tooLarge; }

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, VlwGlyph& prepared) const override;
    bool AddGlyph(const Glyph& glyph, VlwGlyph& prepared) override;
    std::string Refusal();
    std::string ArrayRefusal() const;
    std::string Bytes() const;

    GlyphFileWriter& m_writer;
    std::string m_strArray;  // the C array's name; empty for the .vlw file itself
    int m_nBpp = 8;
    Toolchain m_toolchain;
    int m_nSize = 0;
    GlyphLine m_line;
    std::vector<VlwGlyph> m_glyphs;
    bool m_bBitmap = false;
    DataSizes m_sizes;
    char32_t m_tooLarge = 0;
};

extern const FormatDescription kVlwFormat;
