#include "document/formats/u8g2/U8g2Format.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileWriter.h"
#include "document/formats/CText.h"
#include "document/formats/FormatReading.h"
#include "document/formats/InkDots.h"
#include "document/formats/u8g2/U8g2Reader.h"
#include "document/formats/u8g2/U8g2Runs.h"
#include "platform/Cp936.h"

#include <cstring>

namespace {

constexpr std::string_view kMarker = "// u8g2 font ";
constexpr std::size_t kBytesPerLine = 16;

// Where u8g2 reads fonts from, as u8g2.h places its own: flash on AVR and
// ESP8266. Defined here too, so that a font compiled without u8g2.h
// lands there as well.
constexpr std::string_view kFontSection =
    "#ifndef U8G2_FONT_SECTION\n"
    "#if defined(__GNUC__) && defined(__AVR__)\n"
    "#define U8G2_FONT_SECTION(name) __attribute__((section(\".progmem.\" name)))\n"
    "#elif defined(ESP8266)\n"
    "#define U8G2_FONT_SECTION(name) __attribute__((section(\".text.\" name)))\n"
    "#else\n"
    "#define U8G2_FONT_SECTION(name)\n"
    "#endif\n"
    "#endif\n\n";

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<U8g2Format>(options, settings, writer);
}

// The array's bytes: every "0xHH" after its opening brace.
DecodedFile ReadU8g2Source(const std::string& source, const DecodeHints&)
{
    std::vector<std::uint8_t> bytes;
    const std::size_t open = source.find("= {", source.find("\nconst uint8_t "));
    if (open != std::string::npos)
        AppendHexBytes(std::string_view(source).substr(open), bytes);
    return ReadU8g2Font(bytes);
}

bool Recognises(std::string_view bytes)
{
    return bytes.starts_with(kMarker);
}

// The glyph records and the rest of the one array: header, jump table and
// the ends of its sections.
DataSizes SizesOf(const U8g2Font& font)
{
    DataSizes sizes;
    sizes.bCounted = true;
    for (std::size_t i = 0; i < font.parts.size(); ++i) {
        const std::size_t nEnd = i + 1 < font.parts.size() ? font.parts[i + 1].offset : font.bytes.size();
        if (font.parts[i].label.empty()) {
            ++sizes.nGlyphs;
            sizes.nGlyphBytes += nEnd - font.parts[i].offset;
        }
    }
    sizes.nIndexBytes = font.bytes.size() - sizes.nGlyphBytes;
    return sizes;
}

}  // namespace

const FormatDescription kU8g2Format = {
    .name = "u8g2",
    .label = "u8g2 字体",
    .summary = "a C source defining a u8g2 font NAME for\nu8g2_SetFont, proportional glyphs by Unicode",
    .fileFilter = "u8g2 字体 (*.c)",
    .options = OptionBits({FormatOption::Name, FormatOption::Monospace, FormatOption::Toolchain}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadU8g2Source,
    .recognises = Recognises,
};

U8g2Format::U8g2Format(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_settings(settings),
      m_writer(writer),
      m_strName(options.strName.empty() ? DefaultCName(settings.cell) : options.strName),
      m_bMonospace(options.bMonospace),
      m_toolchain(options.toolchain)
{
}

bool U8g2Format::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    return true;
}

// The glyph's lit box, the runs of its dots and the bits they take.
void U8g2Format::PrepareGlyph(int, const Glyph& glyph, U8g2Glyph& prepared) const
{
    const LitInk lit = LitInkOf(glyph);
    prepared = {glyph.codePoint, lit.box.left,  lit.box.top,         lit.box.width,
                lit.box.height,  glyph.advance, DotRuns(lit.levels), {}};
    CountRunBits(prepared);
}

bool U8g2Format::AddGlyph(const Glyph&, U8g2Glyph& prepared)
{
    m_glyphs.push_back(std::move(prepared));
    return true;
}

std::string U8g2Format::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character code to place in a u8g2 font";
    const U8g2Font font = BuildU8g2Font(m_glyphs, m_bMonospace, m_settings.nSize);
    m_tooLarge = font.tooLarge;
    if (!font.Ok())
        return font.strError;
    m_sizes = SizesOf(font);
    if (std::string strError = CheckTarget(font); !strError.empty())
        return strError;
    m_writer.Write(Source(font));
    return {};
}

// u8g2 reads a font as one array, so a font the target cannot hold in one
// is refused with the characters that would fit: avr-gcc takes no array
// over 32767 bytes, the 8051 has 64 KiB of code space. Keil C51 keeps
// const data out of code space unless it is declared code, as no u8g2
// font is; sdcc places it there.
std::string U8g2Format::CheckTarget(const U8g2Font& font) const
{
    if (m_toolchain == Toolchain::C51)
        return "Keil C51 keeps a u8g2 font, const but not declared code, in RAM: build with sdcc (--toolchain "
               "sdcc), which places it in code space";
    const bool bAvr = m_toolchain == Toolchain::Avr;
    const std::size_t nLimit = bAvr ? kLargestAvrArray : m_toolchain == Toolchain::Sdcc ? kCodeSpace8051 : 0;
    if (nLimit == 0 || font.bytes.size() <= nLimit)
        return {};
    // A font of the first glyphs takes no more than their records here with
    // the header, two section ends and a jump table of one entry (a longer
    // table is already counted), at run widths chosen for them alone.
    std::size_t nFit = 0;
    char32_t last = 0;
    for (std::size_t i = 0; i < font.parts.size(); ++i) {
        const std::size_t nEnd = i + 1 < font.parts.size() ? font.parts[i + 1].offset : font.bytes.size();
        if (font.parts[i].label.empty() && nEnd + 8 <= nLimit) {
            ++nFit;
            last = font.parts[i].codePoint;
        }
    }
    return "the u8g2 font takes " + std::to_string(font.bytes.size()) + " bytes, more than " +
           (bAvr ? "the 32767 bytes of one avr-gcc array" : "the 8051's 64 KiB of code space") +
           ", and u8g2 reads a font as one array: at this size the first " + std::to_string(nFit) + " characters fit" +
           (nFit ? ", up to " + CodePointLabel(last) : std::string());
}

std::string U8g2Format::Source(const U8g2Font& font) const
{
    const std::string size = std::to_string(font.bytes.size());
    std::string source = std::string(kMarker) + m_strName + ": " + std::to_string(m_glyphs.size()) + " glyphs of " +
                         Cp936ToUtf8(m_settings.strFaceName) + " at " + std::to_string(m_settings.nSize) + " px, " +
                         (m_bMonospace ? "monospace" : "proportional") + ", " + size + " bytes\n";
    source += "// u8g2_SetFont(&u8g2, " + m_strName + "); u8g2_DrawUTF8(&u8g2, x, y, \"...\");\n";
    source += "#include <stdint.h>\n\n" + std::string(kFontSection);
    source += "const uint8_t " + m_strName + "[" + size + "] U8G2_FONT_SECTION(\"" + m_strName + "\") = {\n";
    for (std::size_t i = 0; i < font.parts.size(); ++i) {
        const U8g2Part& part = font.parts[i];
        const std::size_t nEnd = i + 1 < font.parts.size() ? font.parts[i + 1].offset : font.bytes.size();
        source += "    /* " + (part.label.empty() ? CharLabel(part.codePoint, CharShown::Bare) : part.label) + " */\n";
        AppendHexRows(source, std::span(font.bytes).subspan(part.offset, nEnd - part.offset), {}, kBytesPerLine);
    }
    source += "};\n";
    return source;
}
