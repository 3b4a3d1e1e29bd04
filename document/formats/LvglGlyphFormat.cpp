/*
 * Turns each glyph into an LVGL bitmap entry: its lit box, its offsets from the pen and the
 * baseline, and its levels packed as a bit stream. Prepare is const and leaves its result in a
 * byte string alone; Add unpacks that string and appends to m_font, so glyphs must reach Add in
 * rising code point order. Begin comes first, since with whole drawing it seeds the line that Add
 * then lets grow. A refusal set by the constructor or by Begin makes Begin return false.
 */
#include "document/formats/LvglGlyphFormat.h"

#include "document/formats/InkDots.h"
#include "document/formats/LvglBits.h"
#include "engine/CoverageLevels.h"

#include <algorithm>

namespace {

// The prepared form of a glyph: five numbers, the bit count, the bitmap.
constexpr std::size_t kHeadInts = 6;

// Low byte first on every host. A negative offset goes out as two's complement: -2 becomes FE FF
// FF FF, and the int32_t cast in GetInt brings the sign back.
void PutInt(std::string& out, long long v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>(u >> (8 * k) & 0xFF));
}

long long GetInt(const std::string& in, std::size_t i)
{
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= std::uint32_t{static_cast<unsigned char>(in[4 * i + k])} << (8 * k);
    return static_cast<std::int32_t>(u);
}

}  // namespace

LvglGlyphFormat::LvglGlyphFormat(const ExportOptions& options, const GlyphSettings& settings)
{
    m_font.bpp = DrawnBpp(options);
    m_font.bCompressed = options.bCompress;
    m_font.lineHeight = settings.cell.nHeight;
    m_bWhole = DrawsWhole(options);
    if (m_font.bCompressed && m_font.bpp != 2 && m_font.bpp != 4)
        m_strRefusal = "--compress needs --bpp 2 or 4: LVGL decompresses glyphs of 2, 3 and 4 bits only";
}

bool LvglGlyphFormat::Begin(const GlyphFileSource& source)
{
    // A refusal from the constructor is kept, since only an empty one is filled here.
    if (source.bBitmap && m_strRefusal.empty())
        m_strRefusal = "an LVGL font is drawn from a text, not from a bitmap";
    if (m_bWhole) {
        m_nAbove = source.nAscent;
        m_nBelow = source.cyRef - source.nAscent;
        m_font.lineHeight = m_nAbove + m_nBelow;
        m_font.baseLine = m_nBelow;
    }
    return m_strRefusal.empty();
}

void LvglGlyphFormat::Prepare(int, const Glyph& glyph, std::string& prepared) const
{
    const LitInk lit = LitInkOf(glyph);
    const int w = lit.box.width, h = lit.box.height;
    const std::vector<std::uint8_t>& levels = lit.levels;
    LvglBitWriter bits;
    if (m_font.bCompressed)
        PutCompressedLevels(levels, w, m_font.bpp, bits);
    else
        PutPlainLevels(levels, m_font.bpp, bits);
    prepared.clear();
    PutInt(prepared, w);
    PutInt(prepared, h);
    PutInt(prepared, lit.box.left);
    // The offset is to the box's bottom edge: a top of 12 and a height of 15 give -3, three dots
    // below the baseline.
    PutInt(prepared, lit.box.top - h);
    PutInt(prepared, glyph.advance);
    PutInt(prepared, static_cast<long long>(bits.BitCount()));
    prepared.append(reinterpret_cast<const char*>(bits.Bytes().data()), bits.Bytes().size());
}

bool LvglGlyphFormat::Add(const Glyph& glyph, const std::string& prepared)
{
    // Without whole drawing the first glyph alone sets the base line: a height of 16 and a
    // baseline of 13 give 3.
    if (m_font.glyphs.empty() && !m_bWhole)
        m_font.baseLine = glyph.cell.nHeight - glyph.baseline;
    // The same code point twice is one glyph.
    if (!m_font.glyphs.empty() && m_font.glyphs.back().codePoint >= glyph.codePoint)
        return true;
    LvglGlyph g;
    g.codePoint = glyph.codePoint;
    g.boxW = static_cast<int>(GetInt(prepared, 0));
    g.boxH = static_cast<int>(GetInt(prepared, 1));
    g.ofsX = static_cast<int>(GetInt(prepared, 2));
    g.ofsY = static_cast<int>(GetInt(prepared, 3));
    g.advance = static_cast<int>(GetInt(prepared, 4));
    g.nBits = static_cast<std::size_t>(GetInt(prepared, 5));
    g.bitmap.assign(prepared.begin() + 4 * kHeadInts, prepared.end());
    // A glyph with no ink must not stretch the line.
    if (m_bWhole && g.boxH > 0)
        HoldLine(g);
    m_font.glyphs.push_back(std::move(g));
    return true;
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
    // Undoes the step in Prepare: -3 + 15 is a top of 12 again.
    glyph.inkTop = box.ofsY + box.boxH;
    glyph.advance = box.advance;
    return glyph;
}
