/*
 * Keeps one table of format descriptions that the listing, the default choice, the lookup by name
 * and the colour query all read, so an entry added to it reaches each of them.
 */
#include "document/formats/FormatTable.h"

#include "document/formats/BdfFormat.h"
#include "document/formats/BinFormat.h"
#include "document/formats/CSourceFormat.h"
#include "document/formats/LibraryFormat.h"
#include "document/formats/MicroPythonFormat.h"
#include "document/formats/VlwFormat.h"
#include "document/formats/ZellFormat.h"
#include "document/formats/flash/FlashFormat.h"
#include "document/formats/gfx/GfxFormat.h"
#include "document/formats/lvgl/LvglBinFormat.h"
#include "document/formats/lvgl/LvglFormat.h"
#include "document/formats/u8g2/U8g2Format.h"

namespace {

// Adding a format: its file pair, and its description here.
constexpr const FormatDescription* kFormats[] = {
    &kZellFormat, &kCSourceFormat, &kBinFormat,   &kLibraryFormat, &kU8g2Format,        &kGfxFormat,
    &kLvglFormat, &kLvglBinFormat, &kFlashFormat, &kVlwFormat,     &kMicroPythonFormat, &kBdfFormat,
};

}  // namespace

std::span<const FormatDescription* const> OutputFormats()
{
    // The span views a constexpr array of static lifetime, so callers may keep it for the whole
    // run.
    return kFormats;
}

const FormatDescription& DefaultFormat()
{
    return *kFormats[0];
}

const FormatDescription* FindFormat(std::string_view name)
{
    // The match is exact, case included: "BDF" would not find a format named "bdf".
    for (const FormatDescription* pFormat : kFormats) {
        if (pFormat->name == name)
            return pFormat;
    }
    return nullptr;
}

std::string PictureColourFormatNames()
{
    std::string names;
    for (const FormatDescription* pFormat : kFormats) {
        // The separator depends on whether names is still empty, so no comma leads or trails
        // however many formats qualify.
        if (pFormat->bPictureColours)
            names += (names.empty() ? "--format " : ", --format ") + std::string(pFormat->name);
    }
    return names.empty() ? "no format" : names;
}
