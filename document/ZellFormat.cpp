/*
 * Turns glyph entries into text blocks for the writer, either at once in Add or ahead of time in
 * Prepare for AddPrepared to write; Begin must run first, as it sets the bitmap flag.
 */
#include "document/ZellFormat.h"

#include "document/GlyphFileWriter.h"

bool ZellFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    return m_writer.Write(FormatFileHeader(m_settings, source));
}

bool ZellFormat::Add(const GlyphEntry& entry)
{
    if (m_bBitmap)
        return m_writer.Write(FormatGlyphBody(entry.bytes));
    if (entry.chars.size() == 1)
        return m_writer.Write(FormatAsciiBlock(m_nAsciiIndex++, entry.chars[0], entry.bytes));
    return m_writer.Write(FormatGlyphBlock(m_nIndex++, entry.chars, entry.bytes));
}

void ZellFormat::Prepare(int nIndex, const GlyphEntry& entry, std::string& text) const
{
    if (!m_bBitmap)
        AppendGlyphBlock(text, nIndex, entry.chars, entry.bytes);
}

bool ZellFormat::AddPrepared(const GlyphEntry& entry, const std::string& text)
{
    if (text.empty())
        return Add(entry);
    // The text carries Prepare's number; counting it moves a later Add on.
    ++m_nIndex;
    return m_writer.Write(text);
}
