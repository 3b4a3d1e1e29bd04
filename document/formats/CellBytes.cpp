#include "document/formats/CellBytes.h"

#include "engine/PackGlyph.h"

#include <vector>

std::span<const std::uint8_t> CellBytes(const Glyph& glyph, const GlyphSettings& settings)
{
    thread_local std::vector<std::uint8_t> t_bytes;
    PackGlyph(glyph.dots, settings.scanOrder, settings.bInvert, t_bytes);
    return t_bytes;
}

void AssignCellBytes(const Glyph& glyph, const GlyphSettings& settings, std::string& prepared)
{
    const std::span<const std::uint8_t> bytes = CellBytes(glyph, settings);
    prepared.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
