#pragma once

#include "platform/FaceFile.h"
#include "platform/FontFace.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// How a face is realised: its pixel size and effects.
struct FaceStyle {
    int nPixels = 16;
    bool bEmbolden = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    bool bUnclipped = false;  // ink beyond the ascent and descent is drawn too
};

// A face that draws the characters the main face lacks, at the same size
// and effects and on the same baseline.
struct FallbackFace {
    std::shared_ptr<FaceFile> pFile;
    MatchedFace matched;
    bool bEmbolden = false;  // the weight asks for bold and this face is not
    // The code points (sorted) it draws before the main face; a face with
    // some draws only those.
    std::u32string preferred{};
};

// A face at one size with its effects, drawing into glyph cells the way a
// monochrome text output draws: glyphs placed from the top-left corner of
// their character cell, pen advanced by each glyph, lines over the advance.
class FreeTypeFace : public FontFace {
public:
    FreeTypeFace(std::shared_ptr<FaceFile> pFile, MatchedFace matched, const FaceStyle& style,
                 std::vector<FallbackFace> fallbacks = {});

    TextExtent MeasureText(std::string_view cp936) override;
    DrawReport DrawText(std::string_view cp936, int x, int y, const GlyphCell& cell) override;
    std::optional<DrawReport> DrawTextRows(std::string_view cp936, int x, int y, const GlyphRows& rows) override;
    std::optional<DrawReport> DrawCodePointRows(std::u32string_view text, int x, int y, const GlyphRows& rows) override;
    std::optional<DrawReport> DrawCodePointLevels(std::u32string_view text, int x, int y,
                                                  const GlyphLevels& levels) override;
    MatchedFace Matched() const override { return m_matched; }
    std::vector<MatchedFace> Fallbacks() const override;
    std::shared_ptr<FontFace> Clone() const override;

private:
    // The face that draws c: its file and whether to embolden, and its
    // fallback number (-1 for the main face).
    struct Source {
        FaceFile* pFile;
        bool bEmbolden;
        int nFallback;
    };
    Source SourceOf(char32_t c);

    // Glyphs, then the lines, into a GlyphCell or GlyphRows.
    template <class Target>
    DrawReport Draw(std::u32string_view text, int x, int y, const Target& target);
    template <class Target>
    static void DrawLine(const Target& cell, int x, int nBaseline, int nPos, int t, DrawReport& report);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphCell& cell);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphRows& rows);
    void DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphLevels& levels);
    // The glyph image a target takes: one-bit dots, or coverage for levels,
    // clipped to the character cell unless the style draws unclipped.
    template <class Target>
    GlyphImage ImageFor(const Source& source, char32_t c, int nPixels, const GlyphWindow& window, const Target&) const;
    GlyphImage ImageFor(const Source& source, char32_t c, int nPixels, const GlyphWindow& window,
                        const GlyphLevels&) const;

    std::shared_ptr<FaceFile> m_pFile;
    MatchedFace m_matched;
    FaceStyle m_style;
    FaceMetrics m_metrics;
    std::vector<std::uint8_t> m_row;  // one glyph row, a byte per dot
    std::vector<FallbackFace> m_fallbacks;
    std::unordered_map<char32_t, int> m_drawnBy;  // fallback number by character, -1 the main face
};
