#pragma once

#include "platform/FaceFile.h"
#include "platform/FontFace.h"

#include <memory>
#include <vector>

// How a face is realised: its pixel size and effects.
struct FaceStyle {
    int nPixels = 16;
    bool bEmbolden = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
};

// A face at one size with its effects, drawing into glyph cells the way a
// monochrome text output draws: glyphs placed from the top-left corner of
// their character cell, pen advanced by each glyph, lines over the advance.
class FreeTypeFace : public FontFace {
public:
    FreeTypeFace(std::shared_ptr<FaceFile> pFile, MatchedFace matched, const FaceStyle& style);

    TextExtent MeasureText(std::string_view cp936) override;
    DrawReport DrawText(std::string_view cp936, int x, int y, const GlyphCell& cell) override;
    std::optional<DrawReport> DrawTextRows(std::string_view cp936, int x, int y, const GlyphRows& rows) override;
    std::optional<DrawReport> DrawCodePointRows(std::u32string_view text, int x, int y, const GlyphRows& rows) override;
    std::optional<DrawReport> DrawCodePointLevels(std::u32string_view text, int x, int y,
                                                  const GlyphLevels& levels) override;
    MatchedFace Matched() const override { return m_matched; }
    std::shared_ptr<FontFace> Clone() const override;

private:
    // Glyphs, then the lines, into a GlyphCell or GlyphRows.
    template <class Target>
    DrawReport Draw(std::u32string_view text, int x, int y, const Target& target);
    template <class Target>
    static void DrawLine(const Target& cell, int x, int nBaseline, int nPos, int t, DrawReport& report);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphCell& cell);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphRows& rows);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphLevels& levels);
    // The glyph image a target takes: one-bit dots, or coverage for levels.
    template <class Target>
    GlyphImage ImageFor(char32_t c, const GlyphWindow& window, const Target&);
    GlyphImage ImageFor(char32_t c, const GlyphWindow& window, const GlyphLevels&);

    std::shared_ptr<FaceFile> m_pFile;
    MatchedFace m_matched;
    FaceStyle m_style;
    FaceMetrics m_metrics;
    std::vector<std::uint8_t> m_row;  // one glyph row, a byte per dot
};
