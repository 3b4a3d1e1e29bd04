#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a glyph data file shows: each glyph's matrix as the display draws
// its bytes.

// The largest file --decode reads (a GBK glyph data file of 24 x 24 cells
// is some 10 MiB), and the most glyphs it decodes: a bound on the memory
// a decoded file takes.
inline constexpr std::size_t kMaxGlyphFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxDecodedGlyphs = 65536;

// How to read a file whose own text does not say: the bytes alone (bin) or
// a font library. A glyph data file or a C source states its cell, scan
// order and polarity and needs none of this.
struct DecodeHints {
    const FormatDescription* format = nullptr;  // as named; null to tell it by the bytes
    Cell cell;
    ScanOrder scanOrder = ScanOrder::RowsHighLeft;
    bool bInvert = false;
    LibraryLayout layout = LibraryLayout::Gb2312;
};

struct DecodedGlyph {
    std::string strChars;  // code page 936; empty when the file names none
    bool bCoded = false;   // nCode holds the character's GBK code
    std::uint16_t nCode = 0;
    char32_t codePoint = 0;          // for a format indexed by code points; 0 when it names none
    std::vector<std::uint8_t> dots;  // W x H, one byte a dot, 1 for ink (a level of bpp bits for grey)
    int bpp = 1;
    Cell cell{0, 0};          // W x H: the file's cell, or its half-width cell
    bool bHalfWidth = false;  // an ASCII glyph in the half-width cell
    // A proportional format's glyph: dots and cell are its ink box, whose
    // top-left dot is inkLeft right of and inkTop above the pen on the
    // baseline; the pen then moves advance dots. All 0 for a fixed cell.
    int inkLeft = 0;
    int inkTop = 0;
    int advance = 0;
};

struct DecodedFile {
    Cell cell{0, 0};
    ScanOrder scanOrder = ScanOrder::RowsHighLeft;
    bool bInvert = false;
    std::vector<DecodedGlyph> glyphs;
    bool bProportional = false;  // each glyph is its own ink box with an advance
    std::string strError;        // why the file could not be read

    bool Ok() const { return strError.empty(); }
};

// Reads the file's bytes: a format whose bytes announce it (a glyph data
// file, a C source) is told by them; the others are read as the hints name
// them. A library lists only the slots that hold ink.
DecodedFile DecodeGlyphFile(const std::string& strBytes, const DecodeHints& hints);
