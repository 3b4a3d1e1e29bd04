#include "document/ExportOptions.h"

#include "platform/NamedValue.h"

bool OutputFormatFromName(std::string_view strName, OutputFormat& format)
{
    static constexpr std::pair<std::string_view, OutputFormat> kNames[] = {
        {"zell", OutputFormat::Zell},
        {"c", OutputFormat::C},
        {"bin", OutputFormat::Bin},
        {"library", OutputFormat::Library},
    };
    return ValueFromName(kNames, strName, format);
}

std::string DefaultCName(Cell cell)
{
    return "zell_" + std::to_string(cell.nWidth) + "x" + std::to_string(cell.nHeight);
}
