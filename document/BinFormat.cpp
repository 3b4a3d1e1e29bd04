#include "document/BinFormat.h"

#include "document/GlyphFileWriter.h"

bool BinFormat::Add(const GlyphEntry& entry)
{
    return m_writer.Write(std::string(entry.bytes.begin(), entry.bytes.end()));
}
