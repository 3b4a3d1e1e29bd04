#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// One glyph of an LVGL font: its box (ofsX right of the pen, its bottom
// ofsY above the baseline), advance in pixels, and bitmap.
struct LvglGlyph {
    char32_t codePoint = 0;
    int boxW = 0;
    int boxH = 0;
    int ofsX = 0;
    int ofsY = 0;
    int advance = 0;
    std::vector<std::uint8_t> bitmap;  // whole bytes, the last padded
    std::size_t nBits = 0;             // the bitmap's bits before the padding
};

// The bytes of a glyph's bitmap, whether or not it is still held.
inline std::size_t BitmapBytes(const LvglGlyph& g)
{
    return (g.nBits + 7) / 8;
}

// What both LVGL formats write: the glyphs in code point order (glyph id
// i + 1 is glyphs[i]) and the line they sit on.
struct LvglFont {
    int bpp = 1;
    bool bCompressed = false;
    int lineHeight = 0;
    int baseLine = 0;  // rows of the line below the baseline
    std::vector<LvglGlyph> glyphs;
};

// What the drawing thread makes of a glyph: its record, and for a format
// that writes text, its text.
struct LvglPrepared {
    LvglGlyph glyph;
    std::string text;
};

// Collects the glyphs of an LVGL font, each cut to the dots it lights in
// the cell and coded on its drawing thread; each format takes the bitmaps
// as they come (TakeBitmap) and writes the rest in Finish.
class LvglGlyphFormat : public GlyphFormatOf<LvglPrepared> {
public:
    LvglGlyphFormat(const ExportOptions& options, const GlyphSettings& settings);

    bool Begin(const GlyphFileSource& source) override;
    DataSizes Built() const override { return m_sizes; }

protected:
    // Why the options cannot make this font; empty when they can.
    const std::string& Refusal() const { return m_strRefusal; }
    const LvglFont& Font() const { return m_font; }
    LvglFont& Font() { return m_font; }
    // Makes the glyph's text, on its drawing thread, and may drop the bitmap
    // it was made from; none by default.
    virtual void PrepareText(LvglGlyph&, std::string& text) const { text.clear(); }
    // Takes each glyph's bitmap in code point order, as it comes: what the
    // format leaves in the glyph stays in Font(); false once a write failed.
    virtual bool TakeBitmap(LvglPrepared& prepared) = 0;
    static void DropBitmap(LvglGlyph& glyph) { glyph.bitmap = std::vector<std::uint8_t>(); }
    // What Finish built, set before it writes.
    DataSizes m_sizes;

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, LvglPrepared& prepared) const override;
    bool AddGlyph(const Glyph& glyph, LvglPrepared& prepared) override;
    void HoldLine(const LvglGlyph& glyph);

    LvglFont m_font;
    std::string m_strRefusal;
    bool m_bWhole = false;  // glyphs drawn whole: the line is the face's, grown to hold them
    int m_nAbove = 0;
    int m_nBelow = 0;
};

// The levels of a plain or compressed LVGL bitmap (one byte a dot) into a
// decoded glyph, with its box and advance.
DecodedGlyph DecodedLvglGlyph(char32_t codePoint, const LvglGlyph& box, std::vector<std::uint8_t> levels, int bpp);
