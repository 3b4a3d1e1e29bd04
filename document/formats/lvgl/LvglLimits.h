#pragma once

#include "document/formats/lvgl/LvglGlyphFormat.h"

#include <cstdint>

// What LVGL's glyph description holds, as lv_font_fmt_txt_glyph_dsc_t
// declares it: the small one of a default build, the large one with
// LV_FONT_FMT_TXT_LARGE 1. LVGL's binary loader reads into the same.
struct LvglDscLimits {
    std::uint64_t maxIndex;  // a glyph's first bitmap byte
    int maxAdvance16;        // the advance in 1/16 px
    int maxBox;
    int minOfs, maxOfs;
};
inline constexpr LvglDscLimits kLvglSmallDsc{(1u << 20) - 1, (1 << 12) - 1, 255, -128, 127};
inline constexpr LvglDscLimits kLvglLargeDsc{0xFFFFFFFFu, 0x7FFFFFFF, 0xFFFF, -32768, 32767};

// Whether the box, offsets and advance of g fit the limits.
constexpr bool LvglBoxFits(const LvglGlyph& g, const LvglDscLimits& limits)
{
    return g.advance * 16LL <= limits.maxAdvance16 && g.boxW <= limits.maxBox && g.boxH <= limits.maxBox &&
           g.ofsX >= limits.minOfs && g.ofsX <= limits.maxOfs && g.ofsY >= limits.minOfs && g.ofsY <= limits.maxOfs;
}
