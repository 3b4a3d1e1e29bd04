#pragma once

#include "engine/GlyphSettings.h"

#include <cstdint>
#include <span>
#include <vector>

// The W x H matrix (one byte a dot, 1 for ink, row by row) that the bytes of
// one glyph in the scan order show, as a display draws them; bInvert when
// ink is a 0 bit. Fill bits are ignored. Empty when fewer bytes than the
// glyph needs are given, or for an empty cell.
std::vector<std::uint8_t> UnpackGlyph(std::span<const std::uint8_t> bytes, Cell cell, ScanOrder order, bool bInvert);
