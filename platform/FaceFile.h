#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FontBytes;
struct FT_LibraryRec_;

// Vertical metrics and line positions of a face at one pixel size, in
// pixels; positions are rows above the baseline (negative below).
struct FaceMetrics {
    int nAscent = 0;
    int nDescent = 0;
    int nUnderlinePos = 0;
    int nUnderlineThickness = 1;
    int nStrikeOutPos = 0;
    int nStrikeOutThickness = 1;
};

// One glyph's dots, clipped to the cell's ascent and descent: nRows rows of
// nWidth dots, nPitch bytes a row; nBpp 1: one bit a dot with the leftmost
// in bit 7, nBpp 8: a byte of coverage a dot.
// pBits stays valid until the face renders again.
struct GlyphImage {
    int nLeft = 0;  // first column, relative to the pen
    int nTop = 0;   // first row, in rows above the baseline
    int nWidth = 0;
    int nRows = 0;
    int nPitch = 0;
    int nBpp = 1;
    int nAdvance = 0;       // the measured advance, in whole pixels
    bool bNoGlyph = false;  // the face maps the character to glyph index 0
    bool bCut = false;      // ink in rows beyond the ascent or descent was dropped
    const std::uint8_t* pBits = nullptr;
};

// Where the cell lies, in pixels from the pen and the baseline (y up): x from
// nLeft to nRight, y from nBottom to nTop.
struct GlyphWindow {
    int nLeft = 0;
    int nRight = 0;
    int nBottom = 0;
    int nTop = 0;
};

// The largest em FreeType can be set to, in pixels.
inline constexpr int kMaxEmPixels = 0xFFFF;

// One face of a font file opened with FreeType. It keeps a size object per
// pixel size, so a font rebuilt at a size seen before costs no new setup.
class FaceFile {
public:
    // The file is read into memory whole; null when it cannot be read or
    // FreeType cannot open the face.
    static std::shared_ptr<FaceFile> Open(const std::string& strFile, int nIndex);
    // The face opened to read its names, tables and character map, not to
    // draw many glyphs with: the file is read only as far as FreeType asks
    // (a list of faces reads a little of each file); it is not opened again.
    static std::shared_ptr<FaceFile> Inspect(const std::string& strFile, int nIndex);
    // Why the file cannot be drawn with as face nIndex (no file, not a font
    // FreeType reads, no such face in it); empty when it can.
    static std::string Problem(const std::string& strFile, int nIndex);
    ~FaceFile();
    // The same face opened again over the same bytes with a FreeType
    // library of its own, so the two may be used on different threads; null
    // when it cannot be opened, and for a bitmap-only face, whose every face
    // FreeType may fill with a copy of the whole font.
    std::shared_ptr<FaceFile> Reopen() const;

    bool IsBold() const;
    // Whether the face's character map gives the character a glyph.
    bool HasGlyph(char32_t c) const;
    // The family name FreeType reads from the face (UTF-8 as stored).
    std::string FamilyName() const;
    const FaceMetrics& Metrics(int nPixels);

    // Advance of the character as text measuring sees it: hinted, without
    // embedded bitmaps, one pixel wider when emboldened.
    int Advance(char32_t c, int nPixels, bool bEmbolden);

    // Outlines of a huge size are rasterised only a little beyond the window,
    // so they cost no more than the cell. Without bClip the rows beyond the
    // ascent and descent are drawn too. The same call again (any window)
    // gives the last image without drawing, unless its window cut it.
    GlyphImage Render(char32_t c, int nPixels, bool bEmbolden, const GlyphWindow& window, bool bClip = true);

    // The same glyph drawn with anti-aliasing, a byte of coverage a dot,
    // with the advance text measuring gives it; without bClip the rows
    // beyond the ascent and descent are drawn too. The image stays valid
    // until the next call; the same call again gives it without drawing.
    GlyphImage RenderGrey(char32_t c, int nPixels, bool bEmbolden, bool bClip = true);

    // Whether the OS/2 code page range claims Simplified Chinese; nullopt
    // when the face has no such table (bitmap formats).
    std::optional<bool> ClaimsGb2312() const;

    // Full name in Simplified Chinese, else in English; empty when the face
    // has no name table.
    std::string FullName() const;

    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;

private:
    struct Impl;
    explicit FaceFile(std::unique_ptr<Impl> pImpl);
    GlyphImage DrawMono(char32_t c, int nPixels, bool bEmbolden, const GlyphWindow& window, bool bClip);
    GlyphImage DrawGrey(char32_t c, int nPixels, bool bEmbolden, bool bClip);
    // Opens face nIndex of the bytes with the library; null when it cannot.
    static std::shared_ptr<FaceFile> OpenWith(std::shared_ptr<FT_LibraryRec_> library,
                                              std::shared_ptr<const FontBytes> pBytes, const std::string& strFile,
                                              int nIndex);
    std::unique_ptr<Impl> m_pImpl;
};
