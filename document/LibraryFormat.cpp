/*
 * Collects the run's glyphs in memory and builds the whole font library at the end, so nothing
 * reaches the writer before Finish.
 */
#include "document/LibraryFormat.h"

#include "document/GlyphFileWriter.h"
#include "engine/PackGlyph.h"

LibraryFormat::LibraryFormat(LibraryLayout layout, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_layout(layout), m_writer(writer)
{
    // A cell of zero dots, packed with the settings' scan order and polarity; its byte count also
    // serves as the glyph size given to the library builder.
    const std::vector<std::uint8_t> none(static_cast<std::size_t>(settings.cell.nWidth) * settings.cell.nHeight, 0);
    m_blank = PackGlyph(none, settings.cell, settings.scanOrder, settings.bInvert);
}

bool LibraryFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    return true;
}

bool LibraryFormat::Add(const GlyphEntry& entry)
{
    m_glyphs.push_back({CodeOfChars(entry.chars), {entry.bytes.begin(), entry.bytes.end()}});
    return true;
}

std::string LibraryFormat::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character code to place in a font library";
    LibraryImage image = BuildFontLibrary(m_layout, m_blank.size(), m_glyphs, m_blank);
    m_vecLeftOut = std::move(image.vecLeftOut);
    m_writer.Write(AsText(image.bytes));
    return {};
}
