#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// What a glyph data file shows: each glyph's matrix as the display draws
// its bytes.

// How to read a file whose own text does not say: the bytes alone (bin) or
// a font library. A glyph data file or a C source states its cell, scan
// order and polarity and needs none of this.
struct DecodeHints {
    bool bFormatGiven = false;
    OutputFormat format = OutputFormat::Zell;
    Cell cell;
    ScanOrder scanOrder = ScanOrder::RowsHighLeft;
    bool bInvert = false;
    LibraryLayout layout = LibraryLayout::Gb2312;
};

struct DecodedGlyph {
    std::string strChars;  // code page 936; empty when the file names none
    bool bCoded = false;   // nCode holds the character's GBK code
    std::uint16_t nCode = 0;
    std::vector<std::uint8_t> dots;  // W x H, one byte a dot, 1 for ink
};

struct DecodedFile {
    Cell cell{0, 0};
    ScanOrder scanOrder = ScanOrder::RowsHighLeft;
    bool bInvert = false;
    std::vector<DecodedGlyph> glyphs;
    std::string strError;  // why the file could not be read

    bool Ok() const { return strError.empty(); }
};

// Reads the file's bytes: a glyph data file or a C source is told by its
// text; bin and library files by the hints. A library lists only the slots
// that hold ink.
DecodedFile DecodeGlyphFile(const std::string& strBytes, const DecodeHints& hints);
