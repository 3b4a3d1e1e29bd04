/*
 * Answers questions that depend on both the options and the chosen format, so that an option the
 * format does not take has no effect. The format pointer must be set before any of them is asked.
 */
#include "document/ExportOptions.h"

int DrawnBpp(const ExportOptions& options)
{
    return options.format->Takes(FormatOption::Bpp) ? options.nBpp : 1;
}

bool WritesProportional(const ExportOptions& options)
{
    return options.format->bProportional;
}

bool DrawsWhole(const ExportOptions& options)
{
    return WritesProportional(options) && !options.bGlyphCell;
}

bool WritesAscii(const ExportOptions& options)
{
    return options.bAscii && options.format->Takes(FormatOption::Ascii);
}

// The view points into the options' map or at the format's default, so the options must outlive
// it. A value given as empty stays empty and does not fall back to the default.
std::string_view OwnValue(const ExportOptions& options, const FormatOwnOption& own)
{
    const auto it = options.formatValues.find(own.name);
    return it == options.formatValues.end() ? own.defaultValue : std::string_view(it->second);
}

std::string DefaultCName(Cell cell)
{
    return "zell_" + std::to_string(cell.nWidth) + "x" + std::to_string(cell.nHeight);
}

std::string CNamesProblem(const ExportOptions& options)
{
    if (options.format->Takes(FormatOption::Name) && !options.strName.empty()) {
        if (std::string problem = CNameProblem(options.strName); !problem.empty())
            return problem;
    }
    for (const FormatOwnOption& own : options.format->ownOptions) {
        const std::string_view value = OwnValue(options, own);
        // An own option with no check, or with an empty value, has nothing to refuse.
        if (own.problem == nullptr || value.empty())
            continue;
        if (std::string problem = own.problem(value); !problem.empty())
            return problem;
    }
    return {};
}
