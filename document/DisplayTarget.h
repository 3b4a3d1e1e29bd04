#pragma once

#include "document/GlyphSettings.h"

#include <span>
#include <string_view>

// A display controller (or picture format) and the scan order and polarity
// in which it reads glyph bytes.
struct DisplayTarget {
    std::string_view strName;
    std::string_view strMeaning;
    std::string_view strLabel;  // as the window names it, in Chinese (UTF-8)
    ScanOrder scanOrder;
    bool bInvert;
    // The C source of a picture is written in the X bitmap form.
    bool bXbm = false;
};

std::span<const DisplayTarget> DisplayTargets();

// The target of that name, or null.
const DisplayTarget* FindDisplayTarget(std::string_view strName);
