/*
 * Gathers a font's characters one at a time and writes them as one GFX source at the end. Begin
 * sets the line's metrics, PrepareGlyph only fills the item it is handed, and AddGlyph moves that
 * item into m_glyphs and may widen the line. The writing waits for Finish, since the codes and the
 * line height depend on the whole set of characters.
 */
#include "document/formats/gfx/GfxFormat.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileWriter.h"
#include "document/formats/InkDots.h"
#include "document/formats/gfx/GfxBits.h"
#include "document/formats/gfx/GfxReader.h"
#include "platform/Cp936.h"

#include <algorithm>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<GfxFormat>(options, settings, writer);
}

}  // namespace

const FormatDescription kGfxFormat = {
    .name = "gfx",
    .label = "Adafruit GFX 字体",
    .summary = "an Adafruit GFX font source for setFont, with\nNAME_print(gfx, utf8), NAME_width(utf8), NAME_code(cp)",
    .fileFilter = "GFX 字体 (*.h)",
    .options = OptionBits({FormatOption::Name, FormatOption::Monospace, FormatOption::Toolchain}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadGfxFont,
    .recognises = RecognisesGfxFont,
};

GfxFormat::GfxFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_writer(writer)
{
    m_options.name = options.strName.empty() ? DefaultCName(settings.cell) : options.strName;
    m_options.face = Cp936ToUtf8(settings.strFaceName) + " " + std::to_string(settings.nSize) + " px";
    m_options.bMonospace = options.bMonospace;
    m_options.toolchain = options.toolchain;
    m_bWhole = DrawsWhole(options);
}

bool GfxFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_options.yAdvance = source.cyRef;
    m_nAbove = source.nAscent;
    // With cyRef 16 and nAscent 14, 14 rows lie above the baseline and 2 below.
    m_nBelow = source.cyRef - source.nAscent;
    return true;
}

// The glyph's lit box and its packed bits.
void GfxFormat::PrepareGlyph(int, const Glyph& glyph, GfxGlyph& prepared) const
{
    const LitInk lit = LitInkOf(glyph);
    prepared = {glyph.codePoint, lit.box, glyph.advance, PackGfxBits(lit.levels)};
}

bool GfxFormat::AddGlyph(const Glyph&, GfxGlyph& prepared)
{
    // Copied first, because prepared is moved into m_glyphs before the box is used again.
    const InkBox box = prepared.ink;
    // Past the codes GFX holds the font is refused: its bitmaps are not kept.
    if (prepared.codePoint >= 0x80 && !GfxCodesHold(++m_nBeyondAscii)) {
        // The glyph itself still joins the list, so WriteGfxFont sees the true count when it
        // refuses.
        prepared.bits.clear();
        prepared.bits.shrink_to_fit();
    }
    m_glyphs.push_back(std::move(prepared));
    // Whole glyphs: the lines move apart to hold each one's ink.
    if (m_bWhole && !box.Empty()) {
        // From 14 above and 2 below, a box with top 15 and height 19 gives 15 and 4, so yAdvance
        // becomes 19. Ink wholly above the baseline makes height - top zero or negative, which
        // adds no rows below.
        m_nAbove = std::max(m_nAbove, box.top);
        m_nBelow = std::max(m_nBelow, box.height - box.top);
        m_options.yAdvance = m_nAbove + m_nBelow;
    }
    return true;
}

std::string GfxFormat::Finish()
{
    // Begin accepts a bitmap and only notes it; the refusal comes here.
    if (m_bBitmap)
        return "a bitmap has no character to place in a GFX font";
    const GfxFontResult result = WriteGfxFont(m_options, m_glyphs);
    m_sizes = result.sizes;
    if (result.Ok())
        m_writer.Write(result.source);
    return result.error;
}
