/*
 * Turns drawn glyphs into LVGL boxes and bitmaps and collects them in m_font for a derived format
 * to write. Prepare is const and does the heavy part: it crops the glyph to its lit dots, codes
 * their levels and packs six numbers and the bitmap into a string. Add unpacks that string by
 * position, so the two must change together. Options that cannot make a font leave a message in
 * m_strRefusal, and Begin then returns false. DecodedLvglGlyph goes the other way, from an LVGL
 * box to a decoded glyph.
 */
#include "document/formats/LvglGlyphFormat.h"

#include "document/formats/LvglBits.h"
#include "engine/CoverageLevels.h"

#include <algorithm>

namespace {

// The part of the glyph's ink box inside the cell, shrunk to the dots with
// a level above 0: its columns [x0, x1) and rows [y0, y1) of the cell.
struct CellBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

CellBox LitBox(const Glyph& glyph)
{
    const int left = glyph.penX + glyph.ink.left, top = glyph.baseline - glyph.ink.top;
    const int c0 = std::max(left, 0), c1 = std::min(left + glyph.ink.width, glyph.dots.width);
    const int r0 = std::max(top, 0), r1 = std::min(top + glyph.ink.height, glyph.dots.height);
    // The box starts inside out, so the first lit dot sets all four sides: a single dot at (3, 5)
    // gives columns [3, 4) and rows [5, 6).
    CellBox box{c1, r1, c0, r0};
    for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x)
            if (LevelAt(glyph.dots, x, y) != 0) {
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y + 1);
            }
    return box.Empty() ? CellBox{} : box;
}

// The prepared form of a glyph: five numbers, the bit count, the bitmap.
constexpr std::size_t kHeadInts = 6;

void PutInt(std::string& out, long long v)
{
    // Low byte first whatever the machine, negatives in two's complement: -2 becomes FE FF FF FF,
    // and GetInt's cast to int32_t makes it -2 again.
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
    // A constructor cannot return an error, so the message waits here for Begin.
    if (m_font.bCompressed && m_font.bpp != 2 && m_font.bpp != 4)
        m_strRefusal = "--compress needs --bpp 2 or 4: LVGL decompresses glyphs of 2, 3 and 4 bits only";
}

bool LvglGlyphFormat::Begin(const GlyphFileSource& source)
{
    if (source.bBitmap && m_strRefusal.empty())
        m_strRefusal = "an LVGL font is drawn from a text, not from a bitmap";
    return m_strRefusal.empty();
}

void LvglGlyphFormat::Prepare(int, const Glyph& glyph, std::string& prepared) const
{
    const CellBox box = LitBox(glyph);
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            levels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(
                LevelAt(glyph.dots, box.x0 + x, box.y0 + y));
    LvglBitWriter bits;
    if (m_font.bCompressed)
        PutCompressedLevels(levels, w, m_font.bpp, bits);
    else
        PutPlainLevels(levels, m_font.bpp, bits);
    prepared.clear();
    PutInt(prepared, w);
    PutInt(prepared, h);
    PutInt(prepared, w ? box.x0 - glyph.penX : 0);
    // The rows of the cell count down but ofsY counts up from the baseline: baseline 12 and y1 14
    // give -2, a box reaching two rows below it. A glyph with no lit dot gets zeros here and keeps
    // its advance.
    PutInt(prepared, h ? glyph.baseline - box.y1 : 0);
    PutInt(prepared, glyph.advance);
    PutInt(prepared, static_cast<long long>(bits.BitCount()));
    prepared.append(reinterpret_cast<const char*>(bits.Bytes().data()), bits.Bytes().size());
}

bool LvglGlyphFormat::Add(const Glyph& glyph, const std::string& prepared)
{
    // The first glyph alone sets the line: a cell 16 high with its baseline at 13 leaves 3 rows
    // below.
    if (m_font.glyphs.empty())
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
    m_font.glyphs.push_back(std::move(g));
    return true;
}

DecodedGlyph DecodedLvglGlyph(char32_t codePoint, const LvglGlyph& box, std::vector<std::uint8_t> levels, int bpp)
{
    DecodedGlyph glyph;
    glyph.codePoint = codePoint;
    glyph.cell = {box.boxW, box.boxH};
    glyph.dots = std::move(levels);
    glyph.bpp = bpp;
    glyph.inkLeft = box.ofsX;
    // Prepare's ofsY is the bottom edge, inkTop the top one: -2 with a box 10 high gives 8.
    glyph.inkTop = box.ofsY + box.boxH;
    glyph.advance = box.advance;
    return glyph;
}
