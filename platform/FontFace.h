#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Width and height of drawn text in pixels.
struct TextExtent {
    int cx = 0;
    int cy = 0;
    bool operator==(const TextExtent&) const = default;
};

// A W x H glyph matrix owned by the caller: one byte per dot, row-major.
struct GlyphCell {
    std::uint8_t* pDots = nullptr;
    int nWidth = 0;
    int nHeight = 0;
};

// Where a drawing laid its ink, in pixels from the pen's start on the
// baseline: the top-left dot is left columns right of the pen and top rows
// above the baseline (y up). Empty when nothing was drawn.
struct InkBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Grows the box to hold other as well.
    void Add(const InkBox& other)
    {
        if (other.Empty())
            return;
        if (Empty()) {
            *this = other;
            return;
        }
        const int right = std::max(left + width, other.left + other.width);
        const int bottom = std::min(top - height, other.top - other.height);
        left = std::min(left, other.left);
        top = std::max(top, other.top);
        width = right - left;
        height = top - bottom;
    }
    bool operator==(const InkBox&) const = default;
};

// What drawing a text did, and what it could not do.
struct DrawReport {
    bool bNoGlyph = false;  // a character has no glyph in the face (glyph index 0)
    bool bInkCut = false;   // some ink fell outside the glyph cell
    // Some ink fell outside the font's own character cell (ascent plus
    // descent), which the drawing clips to as a monochrome text output does.
    bool bFontCellCut = false;
    InkBox ink;                   // the glyph images and lines drawn, before the cell clips them
    int advance = 0;              // how far the text moved the pen
    int baseline = 0;             // the target's row of the baseline
    std::uint32_t fallbacks = 0;  // bit i: fallback face i drew a glyph
};

// How many fallback faces a font can draw with.
inline constexpr std::size_t kMaxFallbackFaces = 32;

// The same matrix packed in rows, owned by the caller: nPitch bytes a row,
// the leftmost dot of each byte in bit 7.
struct GlyphRows {
    std::uint8_t* pBits = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nPitch = 0;
};

// A W x H matrix of coverage owned by the caller: one byte a dot, row-major,
// 0 for none to 255 for full ink.
struct GlyphLevels {
    std::uint8_t* pLevels = nullptr;
    int nWidth = 0;
    int nHeight = 0;
};

// Which face the font mapper chose for a logical font.
struct MatchedFace {
    std::string strFamily;  // UTF-8
    std::string strFile;
    int nIndex = 0;  // face index inside a collection file
};

// A realised font: a face at one pixel size with weight and effects, ready
// to measure and draw code page 936 text. Kept abstract so the engine can be
// driven by a fake face in tests.
class FontFace {
public:
    virtual ~FontFace() = default;

    // Advance width of the text by height of the font's character cell.
    virtual TextExtent MeasureText(std::string_view cp936) = 0;

    // Draws the text with the top-left corner of its character cell at
    // (x, y), setting ink dots of the cell to 1; dots outside the cell are
    // dropped (and reported) and background dots are left as they are.
    virtual DrawReport DrawText(std::string_view cp936, int x, int y, const GlyphCell& cell) = 0;

    // Draws as DrawText does into packed rows, setting ink bits; nothing,
    // with nothing drawn, for a face that draws only a dot at a time.
    virtual std::optional<DrawReport> DrawTextRows(std::string_view, int, int, const GlyphRows&) { return {}; }

    // Draws code points as DrawTextRows draws code page 936 text, for
    // characters that have no bytes there; nothing for a face that cannot.
    virtual std::optional<DrawReport> DrawCodePointRows(std::u32string_view, int, int, const GlyphRows&) { return {}; }

    // Draws code points with anti-aliasing into coverage levels, placed as
    // DrawCodePointRows places them, each dot keeping the most ink drawn on
    // it; nothing for a face that cannot.
    virtual std::optional<DrawReport> DrawCodePointLevels(std::u32string_view, int, int, const GlyphLevels&)
    {
        return {};
    }

    virtual MatchedFace Matched() const = 0;

    // The faces that draw what this one lacks, in the order they are asked.
    virtual std::vector<MatchedFace> Fallbacks() const { return {}; }

    // The same face, opened apart so that another thread can draw with it
    // while this one draws; null when the face cannot be opened twice.
    virtual std::shared_ptr<FontFace> Clone() const { return nullptr; }
};
