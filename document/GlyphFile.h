#pragma once

#include "engine/GlyphSettings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct PictureConversion;
struct PicturePixels;

// What the header of a glyph data file states beside the settings.
struct GlyphFileSource {
    bool bBitmap = false;
    // Text source: the reference character's extent and the character count.
    int cxRef = 0;
    int cyRef = 0;
    int nAscent = 0;  // rows of the font's character cell above the baseline
    int nCharCount = 0;
    // For a format indexed by GBK code: the run's characters, two code page
    // 936 bytes each, in the order the glyphs come.
    std::span<const unsigned char> charList;
    // Half-width ASCII glyphs after the double-byte ones: their count and
    // cell, stated on a line of their own.
    bool bAscii = false;
    int nAsciiCount = 0;
    std::string_view asciiChars;  // the ASCII characters they draw, ascending
    Cell asciiCell{0, 0};
    // Bitmap source: the picture's size.
    Cell bitmap{0, 0};
    // A decoded picture's own pixels and how they are converted, for a
    // format that writes its colours or grey levels; null otherwise.
    const PicturePixels* pPixels = nullptr;
    const PictureConversion* pConversion = nullptr;
};

// The scan order's name as its header line gives it, without "//" and the
// line end, code page 936; empty for a value outside the orders.
std::string ScanOrderTitle(ScanOrder order);
// The header line of inverted data, without "//" and the line end.
const std::string& InvertTitle();

// Lines 1-7 (alignment and scan order of the settings), then the font and
// count lines (text: the settings' face name and cell, and the ASCII line
// when the source has one) or the size line (bitmap); code page 936 with
// CR LF. Inverted data has a polarity line after the scan order.
std::string FormatFileHeader(const GlyphSettings& settings, const GlyphFileSource& source);

// The byte list of one glyph: "0x.." tokens separated by ", ", the last
// followed by a space alone, CR LF after every 16th token.
std::string FormatByteList(std::span<const std::uint8_t> bytes);

// The byte list of a W x H glyph matrix packed in the scan order, ink a 0
// bit when inverted.
std::string FormatMatrix(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert = false);

// "hz<n>[]=" with the character as a comment, then the braced byte list.
std::string FormatGlyphBlock(int nIndex, std::string_view chars, std::span<const std::uint8_t> bytes);

// The same block appended to out, so a run can reuse one buffer.
void AppendGlyphBlock(std::string& out, int nIndex, std::string_view chars, std::span<const std::uint8_t> bytes);

// "asc<n>[]=" with the character as a comment, then the braced byte list.
std::string FormatAsciiBlock(int nIndex, char ch, std::span<const std::uint8_t> bytes);

// The braced byte list alone, as a bitmap's block follows its size line.
std::string FormatGlyphBody(std::span<const std::uint8_t> bytes);
