/*
 * Keeps the one table of output formats and answers from it: the whole list as a span, its first
 * entry as the default, or the entry whose name matches exactly. The table is constant and static,
 * so the span, reference or pointer handed out stays valid throughout the run.
 */
#include "document/formats/FormatTable.h"

#include "document/formats/BinFormat.h"
#include "document/formats/CSourceFormat.h"
#include "document/formats/GfxFormat.h"
#include "document/formats/LibraryFormat.h"
#include "document/formats/LvglBinFormat.h"
#include "document/formats/LvglFormat.h"
#include "document/formats/U8g2Format.h"
#include "document/formats/ZellFormat.h"

namespace {

// Adding a format: its file pair, and its description here.
constexpr const FormatDescription* kFormats[] = {
    &kZellFormat, &kCSourceFormat, &kBinFormat,  &kLibraryFormat,
    &kU8g2Format, &kGfxFormat,     &kLvglFormat, &kLvglBinFormat,
};

}  // namespace

std::span<const FormatDescription* const> OutputFormats()
{
    return kFormats;
}

const FormatDescription& DefaultFormat()
{
    return *kFormats[0];
}

const FormatDescription* FindFormat(std::string_view name)
{
    for (const FormatDescription* pFormat : kFormats) {
        if (pFormat->name == name)
            return pFormat;
    }
    return nullptr;
}
