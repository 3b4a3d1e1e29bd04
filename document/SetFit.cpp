#include "document/SetFit.h"

#include "engine/CoverageLevels.h"
#include "engine/GlyphRenderer.h"

#include <algorithm>
#include <vector>

namespace {

// The box of the dots drawn, from the pen's start on the baseline (y up);
// the drawing's own box is the image's, which may have blank edges.
InkBox DrawnInk(const Glyph& glyph, const InkBox& image)
{
    const int x0 = std::max(0, glyph.penX + image.left), y0 = std::max(0, glyph.baseline - image.top);
    const int x1 = std::min(glyph.cell.nWidth, x0 + image.width), y1 = std::min(glyph.cell.nHeight, y0 + image.height);
    int left = x1, right = -1, top = y1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (LevelAt(glyph.dots, x, y) == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return {left - glyph.penX, glyph.baseline - top, right - left + 1, bottom - top + 1};
}

}  // namespace

SetInk MeasureSetInk(const CFont& font, const GlyphSettings& settings, const RunChars& chars, int nBpp)
{
    // Each glyph drawn whole, in a cell of its own ink: the work is that of
    // the glyph's real dots, whatever metrics the font states.
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    renderer.SetCell(settings);
    // Grey ink counts from the faintest coverage, as the check for cut ink does.
    renderer.SetBpp(nBpp > 1 ? 8 : 1);
    renderer.SetWhole(true);
    SetInk set;
    set.nAscent = renderer.MeasureAscent();
    std::vector<std::uint8_t> rows;
    for (int i = 0; i < chars.nCount; ++i) {
        Glyph glyph = chars.identify(i);
        DrawReport report;
        const bool bDrawn = glyph.chars.empty()
                                ? renderer.RenderGlyph(std::u32string_view(&glyph.codePoint, 1), rows, glyph, &report)
                                : renderer.RenderGlyph(glyph.chars, rows, glyph, &report);
        if (!bDrawn)
            continue;
        set.ink.Add(DrawnInk(glyph, report.ink));
    }
    return set;
}

void PlaceFitted(const SetInk& set, GlyphSettings& settings)
{
    const InkBox& ink = set.ink;
    settings.bFit = true;
    settings.nFitX = IsRight(settings.align) ? settings.cell.nWidth - (ink.left + ink.width) : -ink.left;
    const int nBaseline = IsBottom(settings.align) ? settings.cell.nHeight - ink.height + ink.top : ink.top;
    settings.nFitY = nBaseline - set.nAscent;
}
