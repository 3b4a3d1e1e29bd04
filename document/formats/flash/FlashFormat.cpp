/*
 * Builds a font image whose header and table stand before the bitmaps, although they can be filled
 * in only after them. Begin turns away a bitmap source; TakeBitmap then codes a glyph's bitmap,
 * hands it to the writer to be deferred, and records its end and coding in m_ends and m_rle;
 * Finish turns those into table offsets, writes header and table, and has the deferred bitmaps
 * placed behind them. Both vectors run parallel to the font's glyphs, so a glyph taken must add
 * one entry to each.
 */
#include "document/formats/flash/FlashFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/formats/flash/FlashLayout.h"
#include "document/formats/flash/FlashReader.h"
#include "document/formats/flash/FlashRle.h"
#include "document/formats/lvgl/LvglBits.h"

#include <algorithm>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<FlashFormat>(options, settings, writer);
}

// The LVGL glyphs are collected plain: the image codes its own runs.
ExportOptions Uncompressed(ExportOptions options)
{
    options.bCompress = false;
    return options;
}

// Appends the low nBytes of v, lowest first: 0x1234 in two bytes gives 34 12. Negative offsets
// come in as uint16_t, so -3 is stored as FD FF.
void Put(std::string& out, std::uint64_t v, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}

std::string Header(const LvglFont& font, std::size_t nImage, bool bRle)
{
    int ascent = 0, descent = 0, maxW = 0, maxH = 0;
    for (const LvglGlyph& g : font.glyphs) {
        maxW = std::max(maxW, g.boxW);
        maxH = std::max(maxH, g.boxH);
        // A glyph without rows has no ink to measure. A box of 12 rows with ofsY -3 gives an
        // ascent of 9 and a descent of -3; starting both at 0 keeps the ascent from going below 0
        // and the descent from going above it.
        if (g.boxH > 0) {
            ascent = std::max(ascent, g.ofsY + g.boxH);
            descent = std::min(descent, g.ofsY);
        }
    }
    // The fields go out in the order of the offsets in FlashLayout.h and must add up to
    // kHeaderSize: 4 + 4 * 1 + 4 + 6 * 2 + 2 * 4 = 32.
    std::string h(flash::kMagic, 4);
    Put(h, flash::kVersion, 1);
    Put(h, bRle ? flash::kFlagRle : 0, 1);
    Put(h, static_cast<unsigned>(font.bpp), 1);
    Put(h, 0, 1);
    Put(h, font.glyphs.size(), 4);
    Put(h, static_cast<unsigned>(font.lineHeight), 2);
    Put(h, static_cast<unsigned>(font.baseLine), 2);
    Put(h, static_cast<std::uint16_t>(ascent), 2);
    Put(h, static_cast<std::uint16_t>(descent), 2);
    Put(h, static_cast<unsigned>(maxW), 2);
    Put(h, static_cast<unsigned>(maxH), 2);
    Put(h, flash::kHeaderSize, 4);
    Put(h, nImage, 4);
    return h;
}

// The glyph's bitmap as stored: its run-length code when asked for and
// shorter, else its plain bits; bRle tells which.
std::vector<std::uint8_t> StoredBitmap(const LvglGlyph& g, int bpp, bool bCompress, bool& bRle)
{
    std::vector<std::uint8_t> plain(g.bitmap.begin(), g.bitmap.begin() + static_cast<long>((g.nBits + 7) / 8));
    bRle = false;
    if (!bCompress || g.boxW == 0 || g.boxH == 0)
        return plain;
    const std::optional<std::vector<std::uint8_t>> levels = ReadLevels(g.bitmap, 0, g.boxW, g.boxH, bpp, false);
    std::vector<std::uint8_t> rle = FlashRleCode(*levels, g.boxW, bpp);
    // A tie goes to the plain bits, which need no decoding of runs.
    bRle = rle.size() < plain.size();
    return bRle ? rle : plain;
}

}  // namespace

const FormatDescription kFlashFormat = {
    .name = "flash",
    .label = "SPI Flash 字体映像",
    .summary = "a font image for SPI flash, glyphs by code point read\n"
               "in place by firmware/zell_font.c, grey with --bpp",
    .fileFilter = "字体映像 (*.bin)",
    .options = OptionBits({FormatOption::Bpp, FormatOption::Compress}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadFlashImage,
    .recognises = IsFlashImage,
};

FlashFormat::FlashFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : LvglGlyphFormat(Uncompressed(options), settings), m_writer(writer), m_bCompress(options.bCompress)
{
}

bool FlashFormat::Begin(const GlyphFileSource& source)
{
    // Refused here, to name this format rather than LVGL's.
    if (source.bBitmap) {
        m_strBitmapRefusal = "a flash font is drawn from a text, not from a bitmap";
        return false;
    }
    return LvglGlyphFormat::Begin(source);
}

bool FlashFormat::TakeBitmap(LvglPrepared& prepared)
{
    LvglGlyph& g = prepared.glyph;
    const std::uint64_t nStart = m_ends.empty() ? 0 : m_ends.back();
    bool bRle = false;
    bool bTaken = true;
    // Past the largest image the run is refused in any case: nothing more
    // is coded or set aside.
    std::uint64_t nEnd = nStart + BitmapBytes(g);
    if (nStart <= flash::kMaxImageSize) {
        const std::vector<std::uint8_t> bitmap = StoredBitmap(g, Font().bpp, m_bCompress, bRle);
        nEnd = nStart + bitmap.size();
        bTaken = m_writer.Defer(AsText(bitmap));
    }
    // Both are pushed even past the size limit, so that Finish can index them by glyph and meet
    // the end that exceeds it.
    m_ends.push_back(nEnd);
    m_rle.push_back(bRle);
    DropBitmap(g);
    return bTaken;
}

std::string FlashFormat::Finish()
{
    if (!m_strBitmapRefusal.empty())
        return m_strBitmapRefusal;
    if (!Refusal().empty())
        return Refusal();
    const LvglFont& font = Font();
    // With two glyphs the bitmaps start at 32 + 2 * 18 = 68; if they take 5 and 7 bytes, m_ends
    // holds 5 and 12, the entries point at 68 and 73, and the image has 80 bytes.
    const std::size_t nIndex = flash::kHeaderSize + flash::kEntrySize * font.glyphs.size();
    std::string table;
    bool bAnyRle = false;
    std::uint64_t nStart = 0;
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const LvglGlyph& g = font.glyphs[i];
        const bool bRle = m_rle[i];
        const std::uint64_t nAt = nIndex + nStart;
        // Keeping the image within 31 bits leaves the offset's top bit free for kBitmapRle. The
        // refusal comes before the header or table is written.
        if (nIndex + m_ends[i] > flash::kMaxImageSize)
            return "the image passes the " + std::to_string(flash::kMaxImageSize) + " bytes a flash font holds";
        nStart = m_ends[i];
        bAnyRle = bAnyRle || bRle;
        Put(table, g.codePoint, 4);
        Put(table, nAt | (bRle ? flash::kBitmapRle : 0), 4);
        Put(table, static_cast<unsigned>(g.boxW), 2);
        Put(table, static_cast<unsigned>(g.boxH), 2);
        Put(table, static_cast<std::uint16_t>(g.ofsX), 2);
        Put(table, static_cast<std::uint16_t>(g.ofsY), 2);
        Put(table, static_cast<unsigned>(g.advance), 2);
    }
    m_sizes = {true, font.glyphs.size(), nStart, nIndex, 0};
    m_writer.Write(Header(font, nIndex + nStart, bAnyRle));
    m_writer.Write(table);
    m_writer.PlaceDeferred();
    return {};
}
