/*
 * Packs each glyph with CellBytes, lets PrepareCell turn the bytes into output, and writes that
 * string in AddGlyph.
 */
#include "document/formats/FixedCellFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/formats/CellBytes.h"

DataSizes FixedCellFormat::Plan(const GlyphFileSource& source) const
{
    return PlannedCellSizes(source, m_settings, m_nIndexEach);
}

void FixedCellFormat::PrepareGlyph(int nIndex, const Glyph& glyph, std::string& prepared) const
{
    PrepareCell(nIndex, glyph, CellBytes(glyph, m_settings), prepared);
}

void FixedCellFormat::PrepareCell(int, const Glyph&, std::span<const std::uint8_t> bytes, std::string& prepared) const
{
    // The bytes lie in a buffer the thread's next CellBytes call overwrites, so they are copied
    // here.
    prepared.assign(AsText(bytes));
}

bool FixedCellFormat::AddGlyph(const Glyph&, std::string& prepared)
{
    return m_writer.Write(prepared);
}
