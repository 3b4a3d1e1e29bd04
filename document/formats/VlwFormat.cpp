/*
 * Writes glyphs as a TFT_eSPI smooth font, either as raw .vlw bytes or as a C array of the same
 * bytes, and reads both forms back. Prepared glyphs collect in m_glyphs; Finish asks Refusal first
 * and only then lays out the header, one record a glyph and the 8-bit bitmaps. A record holds no
 * offset to its bitmap, so the reader finds each one by adding up width times height, and records
 * and bitmaps must keep the same order. The array form is told apart by its first line, which
 * writer and reader share as kArrayMarker.
 */
#include "document/formats/VlwFormat.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphFileWriter.h"
#include "document/formats/CText.h"
#include "document/formats/FormatReading.h"
#include "document/formats/InkDots.h"
#include "platform/Cp936.h"
#include "version/ZellVersion.h"

#include <algorithm>

namespace {

// Six 32-bit numbers here and seven in a record. Bytes must write exactly that many, because the
// reader's offsets, the sizes and the AVR limit are all counted from these two.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kRecordBytes = 28;
constexpr int kVersion = 11;
// The loader keeps a glyph's height, width and advance in uint8_t, its left
// offset in int8_t and its top in int16_t.
constexpr int kMaxBox = 255;
constexpr int kMinLeft = -128, kMaxLeft = 127;
constexpr int kMinTop = -32768, kMaxTop = 32767;
constexpr std::string_view kArrayMarker = "// TFT_eSPI smooth font";

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<VlwFormat>(options, settings, writer);
}

// High byte first, unlike most tables in C: -3 goes out as FF FF FF FD.
void PutInt32(std::string& out, std::int64_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// Reads four bytes with no bounds test, so each caller proves the size first. The cast restores a
// negative offset.
std::int32_t Int32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// A value past these limits would be cut when the loader stores it: a width of 300 would become 44
// in a uint8_t, and each later bitmap would then be read from the wrong place.
bool Fits(const VlwGlyph& g)
{
    return g.box.width <= kMaxBox && g.box.height <= kMaxBox && g.advance >= 0 && g.advance <= kMaxBox &&
           g.box.left >= kMinLeft && g.box.left <= kMaxLeft && g.box.top >= kMinTop && g.box.top <= kMaxTop;
}

// The .vlw bytes of a C array this format wrote; the bytes themselves for
// a .vlw file.
std::string VlwBytesOf(const std::string& bytes)
{
    if (!bytes.starts_with(kArrayMarker))
        return bytes;
    // With either bracket missing the result is empty, which ReadVlw then reports as having no
    // header.
    const std::size_t open = bytes.find("= {");
    const std::size_t close = bytes.find("};", open);
    std::vector<std::uint8_t> values;
    if (open != std::string::npos && close != std::string::npos)
        AppendHexBytes(std::string_view(bytes).substr(open, close - open), values);
    return {values.begin(), values.end()};
}

bool ReadRecord(std::string_view vlw, std::size_t nRecord, DecodedGlyph& glyph)
{
    // Record 2 starts at 24 + 2 * 28 = 80. The caller has already checked that all the records lie
    // within the bytes.
    const std::size_t at = kHeaderBytes + nRecord * kRecordBytes;
    // The height is stored before the width. The seventh number of a record is not read.
    const std::int32_t cp = Int32At(vlw, at), h = Int32At(vlw, at + 4), w = Int32At(vlw, at + 8);
    const std::int32_t advance = Int32At(vlw, at + 12), top = Int32At(vlw, at + 16), left = Int32At(vlw, at + 20);
    const auto outside = [](std::int32_t v, int low, int high) { return v < low || v > high; };
    // The same limits as Fits, with the lower bounds of the box added, so the sizes computed from
    // a record cannot be negative.
    if (outside(cp, 0, 0xFFFF) || outside(h, 0, kMaxBox) || outside(w, 0, kMaxBox) || outside(advance, 0, kMaxBox) ||
        outside(top, kMinTop, kMaxTop) || outside(left, kMinLeft, kMaxLeft))
        return false;
    glyph.codePoint = static_cast<char32_t>(cp);
    glyph.cell = {w, h};
    glyph.advance = advance;
    glyph.inkTop = top;
    glyph.inkLeft = left;
    glyph.bpp = 8;
    return true;
}

DecodedFile ReadVlw(const std::string& bytes, const DecodeHints&)
{
    DecodedFile file;
    const std::string vlw = VlwBytesOf(bytes);
    // The size test has to come first, as Int32At would read past a shorter input.
    if (vlw.size() < kHeaderBytes || Int32At(vlw, 4) != kVersion) {
        file.strError = "not a smooth font: no header of version 11";
        return file;
    }
    // The loader keeps the count in 16 bits.
    const std::int32_t nCount = Int32At(vlw, 0);
    if (nCount < 0 || nCount > 0xFFFF) {
        file.strError = "the smooth font's glyph count is outside 0-65535";
        return file;
    }
    const auto nGlyphs = static_cast<std::size_t>(nCount);
    if (TooManyGlyphs(nGlyphs, file))
        return file;
    // The end of the records is also the start of the first bitmap: 100 glyphs put it at 24 + 2800
    // = 2824.
    std::size_t at = kHeaderBytes + nGlyphs * kRecordBytes;
    if (at > vlw.size()) {
        file.strError = "the smooth font is cut short in its glyph records";
        return file;
    }
    std::size_t nDots = 0;
    int widest = 0;
    for (std::size_t i = 0; i < nGlyphs; ++i) {
        DecodedGlyph glyph;
        if (!ReadRecord(vlw, i, glyph)) {
            file.strError = "glyph record " + std::to_string(i) + " lies outside what the loader reads";
            return file;
        }
        // At most 255 * 255, since ReadRecord has bounded both sides.
        const std::size_t n = static_cast<std::size_t>(glyph.cell.nWidth) * glyph.cell.nHeight;
        if (TooManyDots(nDots, n, file))
            return file;
        // Compared with what is left; at never passes the size, so the subtraction cannot wrap.
        if (n > vlw.size() - at) {
            file.strError = "the smooth font is cut short in the bitmap of " + CodePointLabel(glyph.codePoint);
            return file;
        }
        glyph.dots.assign(vlw.begin() + static_cast<long>(at), vlw.begin() + static_cast<long>(at + n));
        at += n;
        widest = std::max(widest, glyph.advance);
        file.glyphs.push_back(std::move(glyph));
    }
    // Past the bitmaps a file may hold its maker's names, which the loader
    // never reads.
    // The line as the loader reads it: ascent and descent in 16 bits each.
    const auto ascent = static_cast<std::int16_t>(Int32At(vlw, 16));
    const auto descent = static_cast<std::int16_t>(Int32At(vlw, 20));
    // 14 up and 4 down make a line of 18. The clamp keeps odd header values from giving a negative
    // or oversized cell.
    file.cell = {widest, std::clamp(ascent + descent, 0, kMaxCellSide)};
    return file;
}

bool Recognises(std::string_view bytes)
{
    // Stricter than ReadVlw for raw bytes: the fourth number must also be zero, as Bytes writes
    // it, because a version number alone is weak evidence of the format.
    return bytes.starts_with(kArrayMarker) || (bytes.size() >= kHeaderBytes && Int32At(bytes, 4) == kVersion &&
                                               Int32At(bytes, 12) == 0 && Int32At(bytes, 0) >= 0);
}

constexpr FormatOwnOption kArray = {
    .name = "vlw-array",
    .valueName = "NAME",
    .help = "write the smooth font as a C array NAME for\nloadFont(NAME) instead of a .vlw file",
    .accepted = kCIdentifierForm,
    .defaultValue = "",
    .valid = IsCIdentifier,
    .problem = CNameProblem,
};
constexpr FormatOwnOption kOwnOptions[] = {kArray};

}  // namespace

const FormatDescription kVlwFormat = {
    .name = "vlw",
    .label = "TFT_eSPI 平滑字体 (.vlw)",
    .summary = "a TFT_eSPI smooth font for loadFont, 8-bit alpha\n"
               "from --bpp (default 8), code points to U+FFFF",
    .fileFilter = "平滑字体 (*.vlw *.h)",
    .options = OptionBits({FormatOption::Bpp, FormatOption::Toolchain}),
    .ownOptions = kOwnOptions,
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadVlw,
    .recognises = Recognises,
    .nDefaultBpp = 8,
};

VlwFormat::VlwFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_writer(writer),
      m_strArray(OwnValue(options, kArray)),
      m_nBpp(DrawnBpp(options)),
      m_toolchain(options.toolchain),
      m_nSize(settings.nSize),
      m_line(DrawsWhole(options))
{
}

bool VlwFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_line.Begin(source);
    return true;
}

// The lit box, its levels stretched to 0-255.
void VlwFormat::PrepareGlyph(int, const Glyph& glyph, VlwGlyph& prepared) const
{
    LitInk lit = LitInkOf(glyph);
    // At 2 bits full is 3, so levels 1, 2 and 3 become 85, 170 and 255. Multiplying before
    // dividing keeps the steps even and makes full ink exactly 255.
    const unsigned full = (1u << m_nBpp) - 1;
    for (std::uint8_t& level : lit.levels)
        level = static_cast<std::uint8_t>(level * 255u / full);
    prepared = {glyph.codePoint, lit.box, glyph.advance, std::move(lit.levels)};
}

bool VlwFormat::AddGlyph(const Glyph& glyph, VlwGlyph& prepared)
{
    m_line.Keep(glyph, prepared, m_glyphs);
    return true;
}

// An empty string means the font can be written. Reasons that concern the whole export come before
// those of a single glyph, and the first one found is returned.
std::string VlwFormat::Refusal()
{
    if (m_bBitmap)
        return "a bitmap has no character to place in a smooth font";
    if (m_toolchain == Toolchain::Sdcc || m_toolchain == Toolchain::C51)
        return "TFT_eSPI is C++: no 8051 toolchain builds it";
    for (const VlwGlyph& g : m_glyphs) {
        if (g.codePoint > 0xFFFF)
            return CharLabel(g.codePoint, CharShown::Bare) +
                   " lies beyond U+FFFF: TFT_eSPI keeps 16-bit code points, so leave it out of the text";
        if (!Fits(g)) {
            m_tooLarge = g.codePoint;
            return CharLabel(g.codePoint, CharShown::Bare) + " at " + std::to_string(m_nSize) + " px is a " +
                   std::to_string(g.box.width) + " x " + std::to_string(g.box.height) + " box advancing " +
                   std::to_string(g.advance) +
                   ": a smooth font holds boxes and advances of at most 255 dots, left offsets of -128 to 127";
        }
    }
    // Reached only when every glyph fits its record, so the array's size is the last thing left to
    // object to.
    return ArrayRefusal();
}

// avr-gcc takes no array over 32,767 bytes: the characters that fit, in
// code point order.
std::string VlwFormat::ArrayRefusal() const
{
    // The limit is on one array, so a .vlw file or another toolchain passes at once.
    if (m_strArray.empty() || m_toolchain != Toolchain::Avr)
        return {};
    std::size_t nBytes = kHeaderBytes, nFit = 0;
    for (const VlwGlyph& g : m_glyphs) {
        // Counted as Bytes lays it out: a 10 x 12 box costs 28 + 120 = 148 bytes.
        nBytes += kRecordBytes + g.alpha.size();
        // Stops at the first glyph that does not fit, so nFit is the length of a run from the
        // start; a smaller glyph further on is not counted.
        if (nBytes > kLargestAvrArray)
            break;
        ++nFit;
    }
    if (nFit == m_glyphs.size())
        return {};
    return "a smooth font array passes the 32,767 bytes one avr-gcc array holds: the first " + std::to_string(nFit) +
           " of its " + std::to_string(m_glyphs.size()) + " characters (in code point order) fit";
}

std::string VlwFormat::Bytes() const
{
    std::string out;
    // The zero in fourth place sits at byte 12, where Recognises tests for it; the line's two
    // parts at bytes 16 and 20 are what ReadVlw takes as ascent and descent.
    for (const int value : {static_cast<int>(m_glyphs.size()), kVersion, m_nSize, 0, m_line.Above(), m_line.Below()})
        PutInt32(out, value);
    for (const VlwGlyph& g : m_glyphs)
        for (const int value :
             {static_cast<int>(g.codePoint), g.box.height, g.box.width, g.advance, g.box.top, g.box.left, 0})
            PutInt32(out, value);
    // A second pass in the same order, since all the records must come before the first bitmap.
    for (const VlwGlyph& g : m_glyphs)
        out.append(g.alpha.begin(), g.alpha.end());
    return out;
}

std::string VlwFormat::Finish()
{
    // Ahead of the sizes and the first Write, so a refused font leaves no output from here.
    if (std::string strRefused = Refusal(); !strRefused.empty())
        return strRefused;
    m_sizes.bCounted = true;
    m_sizes.nGlyphs = m_glyphs.size();
    m_sizes.nIndexBytes = kHeaderBytes + kRecordBytes * m_glyphs.size();
    for (const VlwGlyph& g : m_glyphs)
        m_sizes.nGlyphBytes += g.alpha.size();
    const std::string bytes = Bytes();
    if (m_strArray.empty()) {
        m_writer.Write(bytes);
        return {};
    }
    // VlwBytesOf takes the first "= {" as the start of the data, so nothing above the array may
    // contain it. PROGMEM is defined as nothing where the platform lacks it, which lets one header
    // serve all boards.
    std::string out = std::string(kArrayMarker) + " " + m_strArray + ": " + std::to_string(m_glyphs.size()) +
                      " glyphs, " + std::to_string(m_nSize) +
                      " px, made by zell-cli " ZELL_VERSION "\n// tft.loadFont(" + m_strArray +
                      ");\n#pragma once\n#include <stdint.h>\n"
                      "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#elif !defined(PROGMEM)\n#define PROGMEM\n"
                      "#endif\n\nconst uint8_t " +
                      m_strArray + "[] PROGMEM = {\n";
    // Whole rows at a time, so that the text is never held whole.
    constexpr std::size_t kChunk = 16 * 256;
    // The first pass also carries the array's head, still waiting in out. The loop runs at least
    // once, as bytes holds the 24-byte header even without glyphs. A chunk is 4096 bytes, a
    // multiple of 16, so only the last row can be short.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        AppendHexRows(out, std::string_view(bytes).substr(at, kChunk), {2, HexCase::Lower}, 16);
        m_writer.Write(out);
        out.clear();
    }
    m_writer.Write("};\n");
    return {};
}
