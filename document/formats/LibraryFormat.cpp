#include "document/formats/LibraryFormat.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileWriter.h"
#include "document/formats/CellBytes.h"
#include "document/formats/FormatReading.h"
#include "engine/PackGlyph.h"

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LibraryFormat>(options.layout, settings, writer);
}

DecodedFile ReadLibrary(const std::string& bytes, const DecodeHints& hints)
{
    return ReadPlainGlyphs(bytes, hints, LibrarySlotCount(hints.layout), LibraryCodeOfSlot);
}

}  // namespace

const FormatDescription kLibraryFormat = {
    .name = "library",
    .label = "点阵字库",
    .summary = "a font library, each glyph at the offset its\ncode gives",
    .fileFilter = "点阵字库 (*.bin)",
    .options = OptionBits({FormatOption::Layout}),
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadLibrary,
    .recognises = nullptr,
};

LibraryFormat::LibraryFormat(LibraryLayout layout, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_layout(layout), m_settings(settings), m_writer(writer)
{
    const std::vector<std::uint8_t> none(static_cast<std::size_t>(settings.cell.nWidth) * settings.cell.nHeight, 0);
    m_blank = PackGlyph(none, settings.cell, settings.scanOrder, settings.bInvert);
}

bool LibraryFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    return true;
}

void LibraryFormat::Prepare(int, const Glyph& glyph, std::string& prepared) const
{
    AssignCellBytes(glyph, m_settings, prepared);
}

bool LibraryFormat::Add(const Glyph& glyph, const std::string& prepared)
{
    m_glyphs.push_back({glyph.gbk, {prepared.begin(), prepared.end()}});
    return true;
}

std::string LibraryFormat::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character code to place in a font library";
    LibraryImage image = BuildFontLibrary(m_layout, m_blank.size(), m_glyphs, m_blank);
    m_leftOut = std::move(image.vecLeftOut);
    m_writer.Write(AsText(image.bytes));
    return {};
}
