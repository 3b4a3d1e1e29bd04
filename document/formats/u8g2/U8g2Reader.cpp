/*
 * Decodes the bytes of a u8g2 font into glyphs with one entry per dot. The header gives the field
 * widths; ReadSection then walks the 8-bit glyphs and, past the jump table, the Unicode ones,
 * handing the bits of each record to ReadGlyph. The dot count runs on across both sections, so its
 * bound holds for the whole font. An empty error text means success, and the first error ends the
 * reading.
 */
#include "document/formats/u8g2/U8g2Reader.h"

#include "document/formats/FormatReading.h"

#include <optional>

namespace {

constexpr std::size_t kHeaderSize = 23;

// Reads values as u8g2 does: the first bit in bit 0, low bits first. A read
// past the end gives nothing.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<unsigned> Get(int nBits)
    {
        unsigned value = 0;
        for (int i = 0; i < nBits; ++i, ++m_nBit) {
            // Checked for every bit, since a field may begin in the last byte and run past it.
            if (m_nBit / 8 >= m_bytes.size())
                return std::nullopt;
            value |= ((m_bytes[m_nBit / 8] >> (m_nBit % 8)) & 1U) << i;
        }
        return value;
    }

    std::optional<int> GetSigned(int nBits)
    {
        const std::optional<unsigned> value = Get(nBits);
        if (!value)
            return std::nullopt;
        // Takes off the bias that PutSigned adds: 1 read from 3 bits is 1 - 4 = -3.
        return static_cast<int>(*value) - (1 << (nBits - 1));
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_nBit = 0;
};

// Filled by position from header bytes 2 to 8, so the order of the members matters.
struct Widths {
    int bits0, bits1, width, height, x, y, advance;
};

// The glyph of a record's bits, or why it cannot be read.
std::string ReadGlyph(std::span<const std::uint8_t> bits, const Widths& w, DecodedGlyph& glyph)
{
    BitReader reader(bits);
    const std::optional<unsigned> width = reader.Get(w.width);
    const std::optional<unsigned> height = reader.Get(w.height);
    const std::optional<int> x = reader.GetSigned(w.x);
    const std::optional<int> y = reader.GetSigned(w.y);
    const std::optional<int> advance = reader.GetSigned(w.advance);
    if (!width || !height || !x || !y || !advance)
        return "a glyph record ends inside its box";
    glyph.advance = *advance;
    // No runs follow for a glyph without dots; only its advance counts.
    if (*width == 0)
        return {};
    glyph.cell = {static_cast<int>(*width), static_cast<int>(*height)};
    glyph.inkLeft = *x;
    // Turns the bottom edge back into the top: y = -2 and height 9 give 7.
    glyph.inkTop = *y + static_cast<int>(*height);
    const std::size_t nDots = static_cast<std::size_t>(*width) * *height;
    glyph.dots.reserve(nDots);
    // A pair of two zero lengths adds no dots but uses up bits, so the loop still ends.
    while (glyph.dots.size() < nDots) {
        const std::optional<unsigned> blank = reader.Get(w.bits0);
        const std::optional<unsigned> ink = reader.Get(w.bits1);
        if (!blank || !ink)
            return "a glyph record ends inside its dots";
        std::optional<unsigned> repeat;
        // The pair is laid down once and again for each 1 bit: 3 blank and 2 ink dots followed by
        // the bits 1, 1, 0 make 15 dots.
        do {
            glyph.dots.insert(glyph.dots.end(), *blank, 0);
            glyph.dots.insert(glyph.dots.end(), *ink, 1);
            repeat = reader.Get(1);
        } while (repeat && *repeat != 0 && glyph.dots.size() <= nDots);
        if (!repeat)
            return "a glyph record ends inside its dots";
        if (glyph.dots.size() > nDots)
            break;
    }
    if (glyph.dots.size() != nDots)
        return "a glyph's runs overrun its box";
    return {};
}

// Reads the records from nAt on, each with a code of nCodeBytes, up to the
// end mark; nAt is left after the mark.
std::string ReadSection(std::span<const std::uint8_t> font, std::size_t& nAt, std::size_t nCodeBytes,
                        const Widths& widths, std::size_t& nDots, DecodedFile& file)
{
    for (;;) {
        // The end mark: two zero bytes, a zero size in the 8-bit section.
        if (nAt + 2 > font.size())
            return "the font ends inside its glyphs";
        const char32_t code = nCodeBytes == 2 ? (font[nAt] << 8 | font[nAt + 1]) : font[nAt];
        if (nCodeBytes == 1 ? font[nAt + 1] == 0 : code == 0) {
            nAt += 2;
            return {};
        }
        if (nAt + nCodeBytes + 1 > font.size())
            return "the font ends inside its glyphs";
        const std::size_t nSize = font[nAt + nCodeBytes];
        // The size includes the code and the size byte. A smaller one would make the unsigned
        // length passed to subspan wrap around.
        if (nSize <= nCodeBytes || nAt + nSize > font.size())
            return "a glyph record runs past the end of the font";
        DecodedGlyph glyph;
        glyph.codePoint = code;
        const std::string strError = ReadGlyph(font.subspan(nAt + nCodeBytes + 1, nSize - nCodeBytes - 1), widths,
                                               glyph);
        if (!strError.empty())
            return strError;
        // Runs code many dots in few bytes: the glyphs and their dots are
        // bounded as a file of plain bitmaps would bound them.
        if (TooManyGlyphs(file.glyphs.size() + 1, file) || TooManyDots(nDots, glyph.dots.size(), file))
            return file.strError;
        file.glyphs.push_back(std::move(glyph));
        nAt += nSize;
    }
}

}  // namespace

DecodedFile ReadU8g2Font(std::span<const std::uint8_t> font)
{
    DecodedFile file;
    // The least a font can have is the header and two end marks of two bytes, which also makes the
    // header reads below stay in range.
    if (font.size() < kHeaderSize + 4) {
        file.strError = "too short for a u8g2 font";
        return file;
    }
    const auto field = [&](std::size_t i) { return static_cast<int>(font[i]); };
    const Widths widths{field(2), field(3), field(4), field(5), field(6), field(7), field(8)};
    for (std::size_t i = 2; i <= 8; ++i) {
        if (field(i) < 1 || field(i) > 8) {
            file.strError = "not a u8g2 font: a field of its glyphs is " + std::to_string(field(i)) + " bits wide";
            return file;
        }
    }
    file.cell = {field(9), field(10)};
    std::size_t nAt = kHeaderSize;
    std::size_t nDots = 0;
    file.strError = ReadSection(font, nAt, 1, widths, nDots, file);
    // Bytes 21 and 22 hold the distance from the end of the header, high byte first. It has to
    // meet the spot where the first section ended.
    const std::size_t nTable = kHeaderSize + (static_cast<std::size_t>(font[21]) << 8 | font[22]);
    if (file.Ok() && nTable != nAt)
        file.strError = "the Unicode section does not follow the 8-bit glyphs";
    if (file.Ok() && nTable + 2 > font.size())
        file.strError = "the font ends inside its Unicode jump table";
    if (file.Ok()) {
        // The first entry leads past the table, 12 bytes on for 3 blocks. The blocks are read as
        // one run of records up to the end mark, so the other entries are not used.
        nAt = nTable + (static_cast<std::size_t>(font[nTable]) << 8 | font[nTable + 1]);
        file.strError = ReadSection(font, nAt, 2, widths, nDots, file);
    }
    return file;
}
