#pragma once

#include "document/DataSizes.h"
#include "document/GlyphFile.h"
#include "engine/Glyph.h"
#include "engine/GlyphSettings.h"

#include <cstdint>
#include <span>
#include <string>

// The glyph's fixed-cell dots packed in the settings' scan order and
// polarity, in a buffer of the calling thread's own that the next call
// reuses.
std::span<const std::uint8_t> CellBytes(const Glyph& glyph, const GlyphSettings& settings);

// The sizes of nGlyphs glyphs of nBytesEach bytes, each with nIndexEach
// bytes of index.
DataSizes FixedCellSizes(std::size_t nGlyphs, std::size_t nBytesEach, std::size_t nIndexEach = 0);

// The sizes of the source's glyphs in the settings' cell and scan order
// (the ASCII ones in their half-width cell, a bitmap's in its own), each
// with nIndexEach bytes of index.
DataSizes PlannedCellSizes(const GlyphFileSource& source, const GlyphSettings& settings, std::size_t nIndexEach = 0);
