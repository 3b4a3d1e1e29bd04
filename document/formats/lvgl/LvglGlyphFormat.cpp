/*
 * Turns drawn glyphs into the records of an LVGL font and keeps the line they sit on. The
 * constructor and Begin settle the depth, the line and a possible refusal; PrepareGlyph cuts a
 * glyph to its lit box and codes it into its own slot, and AddGlyph takes the slots in order,
 * hands the bitmap to the format and stores the record.
 */
#include "document/formats/lvgl/LvglGlyphFormat.h"

#include "document/formats/InkDots.h"
#include "document/formats/lvgl/LvglBits.h"
#include "engine/CoverageLevels.h"

#include <algorithm>

namespace {

void PutCellRows(const Coverage& dots, const LitInk& lit, LvglBitWriter& out)
{
    const std::size_t nBpp = static_cast<std::size_t>(dots.bpp);
    out.Reserve(nBpp * static_cast<std::size_t>(lit.box.width) * static_cast<std::size_t>(lit.box.height));
    // Positions within a row are in bits: at 4 bits a dot, a box 5 wide from column 3 copies 20
    // bits from bit 12.
    for (int y = lit.cellY; y < lit.cellY + lit.box.height; ++y)
        out.Append(dots.bits.subspan(static_cast<std::size_t>(y) * dots.pitch), nBpp * lit.cellX, nBpp * lit.box.width);
}

}  // namespace

LvglGlyphFormat::LvglGlyphFormat(const ExportOptions& options, const GlyphSettings& settings)
{
    m_font.bpp = DrawnBpp(options);
    m_font.bCompressed = options.bCompress;
    m_font.lineHeight = settings.cell.nHeight;
    m_bWhole = DrawsWhole(options);
    // The refusal is kept rather than raised: Begin returns false on it, and Finish can give the
    // reason.
    if (m_font.bCompressed && m_font.bpp != 2 && m_font.bpp != 4)
        m_strRefusal = "--compress needs --bpp 2 or 4: LVGL decompresses glyphs of 2, 3 and 4 bits only";
}

bool LvglGlyphFormat::Begin(const GlyphFileSource& source)
{
    if (source.bBitmap && m_strRefusal.empty())
        m_strRefusal = "an LVGL font is drawn from a text, not from a bitmap";
    if (m_bWhole) {
        m_nAbove = source.nAscent;
        // With an ascent of 12 and a cyRef of 16, 4 rows lie below the baseline.
        m_nBelow = source.cyRef - source.nAscent;
        m_font.lineHeight = m_nAbove + m_nBelow;
        m_font.baseLine = m_nBelow;
    }
    return m_strRefusal.empty();
}

// Runs on drawing threads, so it writes to its slot and leaves the shared font alone.
void LvglGlyphFormat::PrepareGlyph(int, const Glyph& glyph, LvglPrepared& slot) const
{
    // A plain bitmap is the lit box's rows as the cell holds them.
    const bool bPlain = !m_font.bCompressed && glyph.dots.bpp == m_font.bpp;
    const LitInk lit = LitInkOf(glyph, bPlain ? LitLevels::Skipped : LitLevels::Made);
    const int w = lit.box.width, h = lit.box.height;
    LvglBitWriter bits;
    if (bPlain)
        PutCellRows(glyph.dots, lit, bits);
    else if (m_font.bCompressed)
        PutCompressedLevels(lit.levels, w, m_font.bpp, bits);
    else
        PutPlainLevels(lit.levels, m_font.bpp, bits);
    LvglGlyph& prepared = slot.glyph;
    prepared.codePoint = glyph.codePoint;
    prepared.boxW = w;
    prepared.boxH = h;
    prepared.ofsX = lit.box.left;
    // From the box's top to its bottom: a top of 9 and 12 rows give -3, three rows below the
    // baseline.
    prepared.ofsY = lit.box.top - h;
    prepared.advance = glyph.advance;
    prepared.bitmap = bits.Bytes();
    prepared.nBits = bits.BitCount();
    PrepareText(prepared, slot.text);
}

bool LvglGlyphFormat::AddGlyph(const Glyph& glyph, LvglPrepared& slot)
{
    LvglGlyph& prepared = slot.glyph;
    if (m_font.glyphs.empty() && !m_bWhole)
        m_font.baseLine = glyph.cell.nHeight - glyph.baseline;
    // The same code point twice is one glyph.
    if (!m_font.glyphs.empty() && m_font.glyphs.back().codePoint >= glyph.codePoint)
        return true;
    if (m_bWhole && prepared.boxH > 0)
        HoldLine(prepared);
    // The bitmap must be taken before the record is moved out of the slot.
    const bool bTaken = TakeBitmap(slot);
    m_font.glyphs.push_back(std::move(prepared));
    return bTaken;
}

// The line grows from the face's ascent and descent to hold every glyph.
void LvglGlyphFormat::HoldLine(const LvglGlyph& glyph)
{
    m_nAbove = std::max(m_nAbove, glyph.ofsY + glyph.boxH);
    m_nBelow = std::max(m_nBelow, -glyph.ofsY);
    m_font.lineHeight = m_nAbove + m_nBelow;
    m_font.baseLine = m_nBelow;
}

DecodedGlyph DecodedLvglGlyph(char32_t codePoint, const LvglGlyph& box, std::vector<std::uint8_t> levels, int bpp)
{
    DecodedGlyph glyph;
    glyph.codePoint = codePoint;
    glyph.cell = {box.boxW, box.boxH};
    glyph.dots = std::move(levels);
    glyph.bpp = bpp;
    glyph.inkLeft = box.ofsX;
    // Undoes the subtraction in PrepareGlyph: -3 + 12 gives a top of 9.
    glyph.inkTop = box.ofsY + box.boxH;
    glyph.advance = box.advance;
    return glyph;
}
