/*
 * Gathers the glyphs of an export in memory and turns them into one C source at the end. Begin
 * fixes the cell size, the bytes per glyph and the header lines, Add queues each glyph, and Finish
 * passes all of it to WriteCSource. Text reaches the writer only when that succeeds; otherwise
 * Finish returns the error.
 */
#include "document/CSourceFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/TextLines.h"
#include "engine/DotLayout.h"
#include "platform/Cp936.h"

namespace {

// The header's lines without "//", trailing blanks and empty lines.
std::vector<std::string> HeaderLines(const std::string& strHeader, bool bGbk)
{
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(strHeader, "\r\n")) {
        if (line.starts_with("//"))
            line.remove_prefix(2);
        line = TrimRight(line);
        if (!line.empty())
            lines.push_back(bGbk ? std::string(line) : Cp936ToUtf8(line));
    }
    return lines;
}

}  // namespace

// Settings and writer are held by reference, so both must outlive this object.
CSourceFormat::CSourceFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_settings(settings), m_writer(writer)
{
    m_options.strName = options.strName.empty() ? DefaultCName(settings.cell) : options.strName;
    m_options.toolchain = options.toolchain;
    m_options.bGbkComments = options.toolchain == Toolchain::C51;
}

bool CSourceFormat::Begin(const GlyphFileSource& source)
{
    // A bitmap source's own cell replaces the one from the settings.
    const Cell cell = source.bBitmap ? source.bitmap : m_settings.cell;
    m_options.nWidth = cell.nWidth;
    m_options.nHeight = cell.nHeight;
    m_options.nBytesPerGlyph = GlyphByteCount(cell, m_settings.scanOrder);
    m_options.vecHeader = HeaderLines(FormatFileHeader(m_settings, source), m_options.bGbkComments);
    return true;
}

bool CSourceFormat::Add(const GlyphEntry& entry)
{
    // Copies the bytes, since they are used only later, in Finish.
    m_glyphs.push_back(
        {CodeOfChars(entry.chars), Cp936ToUtf8(std::string(entry.chars)), {entry.bytes.begin(), entry.bytes.end()}});
    return true;
}

std::string CSourceFormat::Finish()
{
    const CSourceResult result = WriteCSource(m_options, m_glyphs);
    if (result.Ok())
        m_writer.Write(result.strSource);
    return result.strError;
}
