/*
 * Hands each entry's bytes to the writer and returns its result.
 */
#include "document/BinFormat.h"

#include "document/GlyphFileWriter.h"

bool BinFormat::Add(const GlyphEntry& entry)
{
    return m_writer.Write(AsText(entry.bytes));
}
