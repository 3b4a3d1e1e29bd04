#include "document/GlyphFormat.h"

#include "document/BinFormat.h"
#include "document/CSourceFormat.h"
#include "document/LibraryFormat.h"
#include "document/ZellFormat.h"

std::uint16_t EntryCode(std::string_view chars)
{
    if (chars.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(chars[0]);
    if (chars.size() == 1)
        return lead;
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(chars[1]));
}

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
    case OutputFormat::Zell:
        break;
    }
    return std::make_unique<ZellFormat>(settings, writer);
}
