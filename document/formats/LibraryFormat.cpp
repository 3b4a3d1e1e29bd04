/*
 * Writes and reads font libraries, where a glyph's code decides its place in the file. On writing,
 * PrepareCell brings the bytes to slot length, AddGlyph fills the skipped slots with blanks and
 * writes the glyph, and Finish fills what remains. The output is only appended to, and two
 * counters hold the next open slot of the main part and of the ASCII block, so a glyph whose slot
 * is already passed is refused. Reading tells from the file's length whether an ASCII block
 * follows.
 */
#include "document/formats/LibraryFormat.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileWriter.h"
#include "document/formats/CellBytes.h"
#include "document/formats/FormatReading.h"
#include "engine/DotLayout.h"
#include "engine/PackGlyph.h"

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LibraryFormat>(options.layout, settings, writer);
}

// The slots, then the ASCII block when the file is long enough to hold it.
DecodedFile ReadLibrary(const std::string& bytes, const DecodeHints& hints)
{
    const std::size_t nSlots = LibrarySlotCount(hints.layout);
    const bool bCell = hints.cell.nWidth > 0 && hints.cell.nHeight > 0;
    const LibraryAsciiBlock block = bCell ? AsciiBlockOf(hints.layout, hints.cell, hints.scanOrder)
                                          : LibraryAsciiBlock{};
    const std::size_t nMain = block.nOffset;
    DecodeHints ascii = hints;
    // The half width rounds up: a cell 15 dots wide gets ASCII glyphs 8 wide.
    ascii.cell = {(hints.cell.nWidth + 1) / 2, hints.cell.nHeight};
    // Only an exact length counts as having the block; a file of another length, or without a
    // hinted cell, is read as slots alone.
    if (!bCell || bytes.size() != nMain + kLibraryAsciiCount * block.nGlyphBytes)
        return ReadPlainGlyphs(bytes, hints, nSlots, LibraryCodeOfSlot);
    DecodedFile file = ReadPlainGlyphs(bytes.substr(0, nMain), hints, nSlots, LibraryCodeOfSlot);
    const DecodedFile half = ReadPlainGlyphs(
        bytes.substr(nMain), ascii, kLibraryAsciiCount,
        [](LibraryLayout, std::size_t i) { return static_cast<std::uint16_t>(0x20 + i); });
    for (DecodedGlyph glyph : half.glyphs) {
        glyph.bHalfWidth = true;
        file.glyphs.push_back(std::move(glyph));
    }
    return file;
}

}  // namespace

const FormatDescription kLibraryFormat = {
    .name = "library",
    .label = "点阵字库",
    .summary = "a font library, each glyph at the offset its\ncode gives; --ascii adds a block of the 95\nprintable "
               "ASCII glyphs after the last slot",
    .fileFilter = "点阵字库 (*.bin)",
    .options = OptionBits({FormatOption::Layout, FormatOption::Ascii}),
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadLibrary,
    .recognises = nullptr,
    .bWholeAscii = true,
};

LibraryFormat::LibraryFormat(LibraryLayout layout, const GlyphSettings& settings, GlyphFileWriter& writer)
    : FixedCellFormat(settings, writer), m_layout(layout)
{
    // One byte a dot, none lit, packed with the same order and polarity as real glyphs, so that
    // blank slots match them.
    const std::vector<std::uint8_t> none(static_cast<std::size_t>(settings.cell.nWidth) * settings.cell.nHeight, 0);
    m_blank = PackGlyph(none, settings.cell, settings.scanOrder, settings.bInvert);
}

bool LibraryFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_nNextSlot = 0;
    m_nNextAscii = 0;
    // An empty m_asciiBlank also means that no ASCII block is wanted; PrepareCell, AddGlyph and
    // Finish test it for that.
    m_asciiBlank.clear();
    if (source.bAscii) {
        const Cell half = source.asciiCell;
        const std::vector<std::uint8_t> none(static_cast<std::size_t>(half.nWidth) * half.nHeight, 0);
        m_asciiBlank = PackGlyph(none, half, Settings().scanOrder, Settings().bInvert);
    }
    // False for a bitmap, which has no code to place it by; Finish gives the reason.
    return !m_bBitmap;
}

void LibraryFormat::PrepareCell(int, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                                std::string& prepared) const
{
    prepared.assign(AsText(bytes));
    // A slot holds the blank glyph's length: cut, or padded with its bytes.
    const std::string_view blank = AsText(IsAscii(glyph) && !m_asciiBlank.empty() ? m_asciiBlank : m_blank);
    // With a 32-byte blank and 20 bytes prepared, bytes 20 to 31 come from the blank.
    if (prepared.size() < blank.size())
        prepared.append(blank.substr(prepared.size()));
    prepared.resize(blank.size());
}

// The glyphs come in ascending code order, which is ascending slot order:
// each is written at once after the blank slots before it.
bool LibraryFormat::AddGlyph(const Glyph& glyph, std::string& prepared)
{
    if (IsAscii(glyph) && !m_asciiBlank.empty()) {
        // The block starts at the space: 'A' (0x41) takes slot 33.
        const std::size_t nSlot = glyph.gbk - 0x20u;
        if (nSlot < m_nNextAscii) {
            m_strError = "the ASCII characters are not in ascending code order";
            return false;
        }
        // The block lies after the last main slot, so the first ASCII glyph closes the main part.
        // Glyphs with a main slot have to come before it.
        const bool bWritten = WriteBlanks(LibrarySlotCount(m_layout)) && WriteAsciiBlanks(nSlot) &&
                              Writer().Write(prepared);
        m_nNextAscii = nSlot + 1;
        return bWritten;
    }
    const std::optional<std::size_t> slot = LibrarySlot(m_layout, glyph.gbk);
    // A character the layout has no slot for is noted and passed over; returning true lets the run
    // go on.
    if (!slot) {
        m_leftOut.push_back(glyph.gbk);
        return true;
    }
    // The counter stands one past the last slot written, so a repeated character is refused too.
    if (*slot < m_nNextSlot) {
        m_strError = "the characters are not in ascending code order";
        return false;
    }
    const bool bWritten = WriteBlanks(*slot) && Writer().Write(prepared);
    m_nNextSlot = *slot + 1;
    return bWritten;
}

// nUntil itself is not written, and nothing happens when the counter is already there.
bool LibraryFormat::WriteBlanks(std::size_t nUntil)
{
    for (; m_nNextSlot < nUntil; ++m_nNextSlot) {
        if (!Writer().Write(AsText(m_blank)))
            return false;
    }
    return true;
}

bool LibraryFormat::WriteAsciiBlanks(std::size_t nUntil)
{
    for (; m_nNextAscii < nUntil; ++m_nNextAscii) {
        if (!Writer().Write(AsText(m_asciiBlank)))
            return false;
    }
    return true;
}

std::string LibraryFormat::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character code to place in a font library";
    // Runs even when no glyph was added, giving a full library of blanks; after an order error
    // nothing more is written.
    if (m_strError.empty() && WriteBlanks(LibrarySlotCount(m_layout)) && !m_asciiBlank.empty())
        WriteAsciiBlanks(kLibraryAsciiCount);
    return m_strError;
}

// Every slot holds a glyph, blank or not; the offset is the index.
DataSizes LibraryFormat::Plan(const GlyphFileSource& source) const
{
    DataSizes sizes = FixedCellSizes(source.bBitmap ? 0 : LibrarySlotCount(m_layout), m_blank.size());
    if (source.bAscii && !source.bBitmap) {
        // ASCII glyphs have their own, narrower cell: at 16 bytes each the 95 add 1520 bytes.
        const std::size_t nAsciiBytes = GlyphByteCount(source.asciiCell, Settings().scanOrder);
        sizes.nGlyphs += kLibraryAsciiCount;
        sizes.nGlyphBytes += kLibraryAsciiCount * nAsciiBytes;
    }
    return sizes;
}
