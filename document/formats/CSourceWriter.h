#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Glyph data as one self-contained C source for firmware: size macros, the
// GBK codes, the glyph bytes and a binary-search lookup.

enum class Toolchain {
    Generic,  // const data, <stdint.h>
    Avr,      // PROGMEM, lookup reads the codes with pgm_read_word
    Sdcc,     // __code
    C51,      // code, unsigned char / unsigned int
};

// What one avr-gcc array holds, and the 8051's code space.
inline constexpr std::size_t kLargestAvrArray = 32767;
inline constexpr std::size_t kCodeSpace8051 = std::size_t{64} << 10;

// "generic", "avr", "sdcc" or "c51"; false for any other name.
bool ToolchainFromName(std::string_view strName, Toolchain& toolchain);
// The names it takes, as "generic|avr|sdcc|c51".
std::string ToolchainNames();

struct CSourceGlyph {
    std::uint16_t nCode;              // lead << 8 | trail
    std::string strChar;              // the character in UTF-8
    std::vector<std::uint8_t> bytes;  // nBytesPerGlyph of them
};

struct CSourceOptions {
    std::string strName;  // prefix of every name, a C identifier
    int nWidth = 0;
    int nHeight = 0;
    std::size_t nBytesPerGlyph = 0;
    std::vector<std::string> vecHeader;  // comment lines, in the caller's encoding
    Toolchain toolchain = Toolchain::Generic;
    bool bGbkComments = false;  // name each glyph by its GBK bytes, not its UTF-8
    // Half-width ASCII glyphs (codes 0x20-0x7E): their count, width and
    // bytes each. Their codes come first in the one sorted code table, their
    // rows after the others in an array of their own.
    std::size_t nAsciiCount = 0;
    int nAsciiWidth = 0;
    std::size_t nAsciiBytes = 0;
    // Set by PlanCSourceParts: glyphs (and codes) in each array but the
    // last, 0 for one array each; bFar reads them as far flash.
    std::size_t nPart = 0;
    std::size_t nCount = 0;
    bool bFar = false;
};

// For AVR, where avr-gcc takes no array over 32767 bytes: splits tables
// that would be larger into arrays of nPart entries, and reads data over
// what near flash reaches (64 KiB less room for the vectors and the C
// library's own flash data) as far flash. The other toolchains keep one
// array each.
void PlanCSourceParts(CSourceOptions& options, std::size_t nCount);

// The lines that close one array and open the next before glyph nIndex
// (the ASCII glyphs' array after the others); empty unless a new array
// starts there.
std::string CSourcePartBreak(const CSourceOptions& options, std::size_t nIndex);

struct CSourceResult {
    std::string strSource;
    std::string strError;  // why nothing was written

    bool Ok() const { return strError.empty(); }
};

// The whole source of the glyphs, at least one: the double-byte ones in
// strictly ascending code order, then the options' nAsciiCount ASCII ones,
// ascending too.
CSourceResult WriteCSource(const CSourceOptions& options, const std::vector<CSourceGlyph>& glyphs);

// The same source in pieces, so that it can be written as the glyphs come:
// everything before the first glyph row, for the codes of every glyph to
// come, the ASCII ones first (refused, with nothing written, unless
// strictly ascending and at least one); each glyph's row; then the rest.
CSourceResult CSourceHead(const CSourceOptions& options, std::span<const std::uint16_t> codes);
void AppendCSourceGlyph(std::string& out, const CSourceOptions& options, const CSourceGlyph& glyph);
std::string CSourceTail(const CSourceOptions& options);
// Why a glyph cannot take a row (its bytes are not nBytesPerGlyph); empty
// when it can.
std::string CheckCSourceGlyph(const CSourceOptions& options, const CSourceGlyph& glyph);

// A picture's elements (8, 16 or 32 bits each): how many and what they hold.
struct CPictureElements {
    int nBits = 8;
    std::size_t nCount = 0;
    std::string strLayout;
};

// A picture's pixels as one C source, written in three parts so that the
// elements need not be held at once. The head: the header comments, the
// WIDTH, HEIGHT and BYTES macros and the opening of NAME_pixels, an array
// of the elements' type as the toolchain spells it; refused, with nothing
// to write, for an AVR array over kLargestAvrArray bytes.
CSourceResult CPictureArrayHead(const CSourceOptions& options, const CPictureElements& pixels);
// The next elements as the array's rows of hex literals; nWritten counts
// the elements written so far, across calls.
void AppendCPictureElements(std::string& out, std::span<const std::uint32_t> elements, int nBits,
                            std::size_t& nWritten);
// The end of the array after nWritten elements.
std::string CPictureArrayTail(std::size_t nWritten);

// A picture's dots as an X bitmap: "#define NAME_width W", "NAME_height H"
// and "static unsigned char NAME_bits[]", its rows packed with the left
// dot in bit 0 (1 for black); for AVR const and PROGMEM, so that
// drawXBitmap reads it from flash.
std::string XbmSource(const CSourceOptions& options, std::span<const std::uint8_t> rows);
