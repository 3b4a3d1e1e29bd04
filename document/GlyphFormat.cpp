/*
 * Chooses the class that writes the selected output format and returns it as an owned object
 * behind the common interface. Each class gets only the options it needs.
 */
#include "document/GlyphFormat.h"

#include "document/BinFormat.h"
#include "document/CSourceFormat.h"
#include "document/LibraryFormat.h"
#include "document/ZellFormat.h"

std::unique_ptr<IGlyphFormat> MakeGlyphFormat(const ExportOptions& options, const GlyphSettings& settings,
                                              GlyphFileWriter& writer)
{
    switch (options.format) {
    case OutputFormat::C:
        return std::make_unique<CSourceFormat>(options, settings, writer);
    case OutputFormat::Bin:
        return std::make_unique<BinFormat>(writer);
    case OutputFormat::Library:
        return std::make_unique<LibraryFormat>(options.layout, settings, writer);
    // Leaves the switch for the return below, which also catches a value outside the enumerators,
    // so the result is never null.
    case OutputFormat::Zell:
        break;
    }
    return std::make_unique<ZellFormat>(settings, writer);
}
