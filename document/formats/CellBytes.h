#pragma once

#include "engine/Glyph.h"
#include "engine/GlyphSettings.h"

#include <cstdint>
#include <span>
#include <string>

// The glyph's fixed-cell dots packed in the settings' scan order and
// polarity, in a buffer of the calling thread's own that the next call
// reuses.
std::span<const std::uint8_t> CellBytes(const Glyph& glyph, const GlyphSettings& settings);

// The same bytes as the text a format prepares.
void AssignCellBytes(const Glyph& glyph, const GlyphSettings& settings, std::string& prepared);
