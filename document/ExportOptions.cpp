#include "document/ExportOptions.h"

bool WritesAscii(const ExportOptions& options)
{
    return options.bAscii && options.format->Takes(FormatOption::Ascii);
}

std::string DefaultCName(Cell cell)
{
    return "zell_" + std::to_string(cell.nWidth) + "x" + std::to_string(cell.nHeight);
}
