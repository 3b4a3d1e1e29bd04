/*
 * Writes the bytes of glyphs, or a picture's elements, with nothing around them. Begin chooses the
 * path: given pixels and a conversion it writes the whole array at once and sets m_bPicture, after
 * which PrepareCell and AddGlyph have nothing to do; otherwise glyphs take FixedCellFormat's way.
 * Reading is left to ReadPlainGlyphs and the hints.
 */
#include "document/formats/BinFormat.h"

#include "document/GlyphFile.h"
#include "document/GlyphFileWriter.h"
#include "document/PictureArray.h"
#include "document/formats/FormatReading.h"

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions&, const GlyphSettings& settings, GlyphFileWriter& writer)
{
    return std::make_unique<BinFormat>(settings, writer);
}

DecodedFile ReadBin(const std::string& bytes, const DecodeHints& hints)
{
    return ReadPlainGlyphs(bytes, hints);
}

}  // namespace

const FormatDescription kBinFormat = {
    .name = "bin",
    .label = "二进制字模",
    .summary = "the glyphs' bytes alone",
    .fileFilter = "二进制字模 (*.bin)",
    .options = 0,
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadBin,
    .recognises = nullptr,
    .bPictureColours = true,
};

bool BinFormat::Begin(const GlyphFileSource& source)
{
    // Both are needed for elements; a bitmap of plain dots lacks them and is written later as a
    // glyph.
    if (!source.pPixels || !source.pConversion)
        return true;
    m_bPicture = true;
    // The bytes go out a piece at a time, never held whole.
    const int nBits = PictureElementBits(*source.pConversion);
    return ForEachPictureElements(
        *source.pPixels, *source.pConversion, Settings().scanOrder, Settings().bInvert,
        [&](std::span<const std::uint32_t> elements) { return Writer().Write(LittleEndianBytes(elements, nBits)); });
}

void BinFormat::PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                            std::string& prepared) const
{
    // A picture's pixels were written whole; its dots are not.
    if (!m_bPicture)
        FixedCellFormat::PrepareCell(nIndex, glyph, bytes, prepared);
}

bool BinFormat::AddGlyph(const Glyph& glyph, std::string& prepared)
{
    // For a picture this reports success without writing, so its dots do not follow the elements.
    return m_bPicture || FixedCellFormat::AddGlyph(glyph, prepared);
}
