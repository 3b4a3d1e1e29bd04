#pragma once

// What Zell drew of each character as a format receives it, recorded by a
// format that writes nothing, for tests that compare a library's drawing
// with Zell's.
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/ZellDoc.h"
#include "engine/CoverageLevels.h"

#include <memory>
#include <string>
#include <vector>

struct RecordedGlyph {
    char32_t codePoint = 0;
    Cell cell{0, 0};
    std::vector<unsigned> levels;  // W x H, of the run's bpp (1 for ink at one bit)
    int penX = 0;                  // where the pen started in the cell
    int baseline = 0;
    int advance = 0;

    unsigned At(int x, int y) const { return levels[static_cast<std::size_t>(y * cell.nWidth + x)]; }
};

namespace glyph_recorder {

inline std::vector<RecordedGlyph>* g_pGlyphs = nullptr;

class Recorder : public GlyphFormatOf<int> {
public:
    bool Begin(const GlyphFileSource&) override { return true; }
    void PrepareGlyph(int, const Glyph&, int&) const override {}
    bool AddGlyph(const Glyph& glyph, int&) override
    {
        if (!g_pGlyphs->empty() && g_pGlyphs->back().codePoint >= glyph.codePoint)
            return true;
        RecordedGlyph got{glyph.codePoint, glyph.cell, {}, glyph.penX, glyph.baseline, glyph.advance};
        for (int y = 0; y < glyph.cell.nHeight; ++y)
            for (int x = 0; x < glyph.cell.nWidth; ++x)
                got.levels.push_back(LevelAt(glyph.dots, x, y));
        g_pGlyphs->push_back(std::move(got));
        return true;
    }
    std::string Finish() override { return {}; }
};

inline std::unique_ptr<IGlyphFormat> MakeRecorder(const ExportOptions&, const GlyphSettings&, GlyphFileWriter&)
{
    return std::make_unique<Recorder>();
}

inline constexpr FormatDescription kRecorder = {
    .name = "recorder",
    .label = "recorder",
    .summary = "records what it receives",
    .fileFilter = "*",
    .options = OptionBits({FormatOption::Bpp}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeRecorder,
};

}  // namespace glyph_recorder

// The glyphs a run of the document's source with the settings and the
// options (drawn whole or in the cell, at their bpp) hands a proportional
// format, in code point order; false when the run fails. strPath is a file
// the run may create.
inline bool RecordGlyphs(CZellDoc& doc, const GlyphSettings& settings, ExportOptions options,
                         const std::string& strPath, std::vector<RecordedGlyph>& glyphs)
{
    glyphs.clear();
    glyph_recorder::g_pGlyphs = &glyphs;
    options.format = &glyph_recorder::kRecorder;
    return doc.Export(settings, options, strPath).Ok();
}
