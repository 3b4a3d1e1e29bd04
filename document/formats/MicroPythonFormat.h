#pragma once

#include "document/GlyphFormat.h"
#include "document/formats/FormatDescription.h"
#include "document/formats/GlyphLine.h"

#include <cstdint>
#include <string>
#include <vector>

struct ExportOptions;
struct GlyphSettings;

// One glyph of a font module: its lit box from the pen on the baseline,
// its advance and its levels (1 for ink), packed once the line is known.
struct PyGlyph {
    char32_t codePoint = 0;
    InkBox box;
    int advance = 0;
    std::vector<std::uint8_t> dots;  // box.width x box.height
};

// A MicroPython font module with the interface font_to_py's modules have,
// so that its Writer draws it: every glyph as tall as the line and as wide
// as its advance (wider where its ink passes it), rows or whole columns as
// the scan order says, found by a binary search of the code points.
class MicroPythonFormat : public GlyphFormatOf<PyGlyph> {
public:
    MicroPythonFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Built() const override { return m_sizes; }

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, PyGlyph& prepared) const override;
    bool AddGlyph(const Glyph& glyph, PyGlyph& prepared) override;

    GlyphFileWriter& m_writer;
    ScanOrder m_scanOrder;
    bool m_bMonospace = false;
    std::string m_strFace;
    GlyphLine m_line;
    std::vector<PyGlyph> m_glyphs;
    bool m_bBitmap = false;
    DataSizes m_sizes;
};

extern const FormatDescription kMicroPythonFormat;
