#pragma once

#include "engine/Glyph.h"
#include "engine/GlyphSettings.h"
#include "platform/Font.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Turns one character, drawn with a font, into a W x H glyph matrix.
// Calling order: Measure, then SetCell, then Render as often as needed.
class CGlyphRenderer {
public:
    CGlyphRenderer() = default;
    virtual ~CGlyphRenderer() = default;

    // Keeps the font and measures the reference character with it.
    TextExtent Measure(const CFont* pFont);

    // Takes the cell and the alignment of the settings.
    void SetCell(const GlyphSettings& settings);

    // Makes the cell and the reference width half as wide, rounded up, so
    // half-width characters are placed by the same alignment rules.
    void SetHalfWidth();

    // The depth RenderGlyph draws at: 1 (the default) for one-bit dots, 2,
    // 4 or 8 for anti-aliased levels, each the top bits of the coverage.
    void SetBpp(int nBpp) { m_nBpp = nBpp; }
    int GetBpp() const { return m_nBpp; }

    // With bWhole, RenderGlyph draws each glyph whole in a cell of its own:
    // its ink box (one dot when it has none), the pen and baseline placed so
    // the box fills it. The settings' cell, alignment and fit are left aside.
    void SetWhole(bool bWhole) { m_bWhole = bWhole; }
    // Rows of the font's character cell above the baseline.
    int MeasureAscent() const;

    // Draws all bytes of the text (code page 936) into the cell placed by
    // the alignment and writes W x H dots to dots; pReport, when given,
    // learns what the face could not draw. False, with dots untouched, when
    // there is no font or dots cannot hold the cell.
    bool Render(std::string_view text, std::span<std::uint8_t> dots, DrawReport* pReport = nullptr) const;

    // Draws the same into H rows of ceil(W / 8) bytes, the leftmost dot in
    // bit 7 (the bytes of scan order 0). False, with rows untouched, when
    // Render would fail or the face draws only dot by dot.
    bool RenderRows(std::string_view text, std::span<std::uint8_t> rows, DrawReport* pReport = nullptr) const;

    // Draws the text once and fills the glyph's dots (1-bit coverage in
    // rows, held in rows), its cell, its ink box and its advance from that
    // drawing; pReport learns what the face could not draw. At one bit the
    // dots are those Render gives; at more, the levels of the anti-aliased
    // drawing (false for a face that cannot draw them). False when there is
    // no font.
    bool RenderGlyph(std::string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                     DrawReport* pReport = nullptr);
    // The same for code points, which reach characters code page 936 has
    // no bytes for; false too for a face that draws only dot by dot.
    bool RenderGlyph(std::u32string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph,
                     DrawReport* pReport = nullptr);

    Cell GetCell() const { return m_cell; }
    TextExtent GetReferenceExtent() const { return {m_cxRef, m_cyRef}; }

private:
    // Draws the text once into one dot to learn its ink box, then into a
    // cell of exactly that box.
    template <class Text>
    bool DrawWhole(Text text, std::vector<std::uint8_t>& rows, Glyph& glyph, DrawReport* pReport);
    // Draw as RenderGlyph does into the current cell.
    bool DrawGlyph(std::string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph, DrawReport* pReport);
    bool DrawGlyph(std::u32string_view text, std::vector<std::uint8_t>& rows, Glyph& glyph, DrawReport* pReport);
    // Zeroed rows of the cell, and the rows view of them the face draws into.
    GlyphRows ClearedRows(std::vector<std::uint8_t>& rows) const;
    // Draws the text's levels into rows at the renderer's depth.
    std::optional<DrawReport> RenderLevels(std::u32string_view text, std::vector<std::uint8_t>& rows);
    // Fills the glyph from its drawn rows and the drawing's report.
    void TakeDrawing(const std::vector<std::uint8_t>& rows, const DrawReport& report, Glyph& glyph,
                     DrawReport* pReport) const;
    // Where the text's character cell starts in the glyph cell.
    int OriginX() const;
    int OriginY() const;

    Align m_align = Align::TopLeft;
    bool m_bFit = false;
    bool m_bHalfWidth = false;
    bool m_bWhole = false;
    int m_nWholeX = 0;  // the origin of the whole glyph drawn now
    int m_nWholeY = 0;
    int m_nAscent = 0;  // measured by the first whole glyph
    int m_nFitX = 0;
    int m_nFitY = 0;
    int m_cxRef = 0;
    int m_cyRef = 0;
    Cell m_cell{0, 0};
    int m_nBpp = 1;
    const CFont* m_pFont = nullptr;
    std::vector<std::uint8_t> m_dots;  // a face that draws dot by dot, or in levels, draws here first
};

// "永" in code page 936: the character whose extent places every glyph.
inline constexpr char kReferenceChar[] = "\xD3\xC0";
