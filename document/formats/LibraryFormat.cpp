/*
 * Writes a file of equal slots, in which a glyph's offset is its slot number times the slot
 * length. The constructor packs one blank cell, whose size fixes that length, and Prepare brings
 * each glyph to it. Add writes a glyph as soon as it comes, after blanks for the slots skipped,
 * and Finish fills up the rest; nothing is held back, so the glyphs must arrive in ascending slot
 * order.
 */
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
    // An all-zero cell is packed with the same settings as a glyph, so blanks follow the scan
    // order and inversion too.
    const std::vector<std::uint8_t> none(static_cast<std::size_t>(settings.cell.nWidth) * settings.cell.nHeight, 0);
    m_blank = PackGlyph(none, settings.cell, settings.scanOrder, settings.bInvert);
}

bool LibraryFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_nNextSlot = 0;
    return !m_bBitmap;
}

void LibraryFormat::Prepare(int, const Glyph& glyph, std::string& prepared) const
{
    AssignCellBytes(glyph, m_settings, prepared);
    // A slot holds the blank glyph's length: cut, or padded with its bytes.
    if (prepared.size() < m_blank.size())
        prepared.append(AsText(m_blank).substr(prepared.size()));
    prepared.resize(m_blank.size());
}

// The glyphs come in ascending code order, which is ascending slot order:
// each is written at once after the blank slots before it.
bool LibraryFormat::Add(const Glyph& glyph, const std::string& prepared)
{
    const std::optional<std::size_t> slot = LibrarySlot(m_layout, glyph.gbk);
    if (!slot) {
        // No slot in this layout: the code is noted and the export goes on.
        m_leftOut.push_back(glyph.gbk);
        return true;
    }
    // m_nNextSlot is one past the last slot written, so a repeated character is refused too. After
    // slot 5, slot 8 is preceded by blanks 6 and 7.
    if (*slot < m_nNextSlot) {
        m_strError = "the characters are not in ascending code order";
        return false;
    }
    const bool bWritten = WriteBlanks(*slot) && m_writer.Write(prepared);
    m_nNextSlot = *slot + 1;
    return bWritten;
}

bool LibraryFormat::WriteBlanks(std::size_t nUntil)
{
    for (; m_nNextSlot < nUntil; ++m_nNextSlot) {
        if (!m_writer.Write(AsText(m_blank)))
            return false;
    }
    return true;
}

std::string LibraryFormat::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character code to place in a font library";
    // The blanks run to the layout's full count, so the file's length does not depend on which
    // characters it holds.
    if (m_strError.empty())
        WriteBlanks(LibrarySlotCount(m_layout));
    return m_strError;
}

// Every slot holds a glyph, blank or not; the offset is the index.
DataSizes LibraryFormat::Plan(const GlyphFileSource& source) const
{
    // A bitmap plans no slots, as Begin refuses it.
    return FixedCellSizes(source.bBitmap ? 0 : LibrarySlotCount(m_layout), m_blank.size());
}
