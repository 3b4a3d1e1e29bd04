#include "document/SetFit.h"

#include "engine/GlyphRenderer.h"

#include <algorithm>
#include <vector>

namespace {

bool DotAt(const Glyph& glyph, int x, int y)
{
    const Coverage& dots = glyph.dots;
    return (dots.bits[static_cast<std::size_t>(y) * dots.pitch + x / 8] >> (7 - x % 8) & 1) != 0;
}

// The box of the dots drawn, from the pen's start on the baseline (y up);
// the drawing's own box is the image's, which may have blank edges.
InkBox DrawnInk(const Glyph& glyph, const InkBox& image)
{
    const int x0 = std::max(0, glyph.penX + image.left), y0 = std::max(0, glyph.baseline - image.top);
    const int x1 = std::min(glyph.cell.nWidth, x0 + image.width), y1 = std::min(glyph.cell.nHeight, y0 + image.height);
    int left = x1, right = -1, top = y1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!DotAt(glyph, x, y))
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

SetInk MeasureSetInk(const CFont& font, const GlyphSettings& settings, const RunChars& chars)
{
    // A cell that holds any glyph whole: ink reaches at most about an em
    // (or a strike's own extent, whatever the size asked) beyond the pen
    // and the character cell.
    CGlyphRenderer renderer;
    const TextExtent extent = renderer.Measure(&font);
    const int nMargin = std::max({settings.nSize, extent.cx, extent.cy, 1});
    GlyphSettings drawn = settings;
    drawn.cell = {4 * nMargin, 4 * nMargin};
    drawn.bFit = true;
    drawn.nFitX = nMargin;
    drawn.nFitY = nMargin;
    renderer.SetCell(drawn);
    SetInk set;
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
        set.nAscent = report.baseline - nMargin;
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
