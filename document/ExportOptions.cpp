#include "document/ExportOptions.h"

int DrawnBpp(const ExportOptions& options)
{
    return options.format->Takes(FormatOption::Bpp) ? options.nBpp : 1;
}

bool WritesProportional(const ExportOptions& options)
{
    return options.format->index == GlyphIndex::Unicode;
}

bool WritesAscii(const ExportOptions& options)
{
    return options.bAscii && options.format->Takes(FormatOption::Ascii);
}

std::string_view OwnValue(const ExportOptions& options, const FormatOwnOption& own)
{
    const auto it = options.formatValues.find(own.name);
    return it == options.formatValues.end() ? own.defaultValue : std::string_view(it->second);
}

std::string DefaultCName(Cell cell)
{
    return "zell_" + std::to_string(cell.nWidth) + "x" + std::to_string(cell.nHeight);
}
