#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The kinds of LVGL's character map subtables, numbered as LVGL numbers them.
enum class LvglCmapType : std::uint8_t { Format0Full = 0, SparseFull = 1, Format0Tiny = 2, SparseTiny = 3 };

// One subtable: code points rangeStart to rangeStart + rangeLength - 1 map
// to glyph ids from glyphIdStart, through offsets (Format0Full: one byte
// per code point of the range, 0 for none but the first) or a list of
// code points relative to rangeStart (SparseTiny).
struct LvglCmap {
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;
    std::uint32_t glyphIdStart = 0;
    LvglCmapType type = LvglCmapType::Format0Tiny;
    std::vector<std::uint16_t> list;  // SparseTiny: relative code points; Format0Full: offsets
};

// Subtables for ascending code points whose glyph ids run from 1 in the
// same order, split where that keeps the maps smallest: a subtable costs a
// 16-byte head, a full range a byte a code point, a sparse one two bytes a
// listed code point, a contiguous run nothing more.
std::vector<LvglCmap> SplitCmaps(std::span<const char32_t> codePoints);

// The glyph id LVGL finds for a code point in the subtables; 0 for none.
std::uint32_t LookUpGlyphId(const std::vector<LvglCmap>& cmaps, char32_t c);
