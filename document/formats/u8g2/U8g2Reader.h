#pragma once

#include "document/GlyphFileReader.h"

#include <cstdint>
#include <span>

// Reads a font in u8g2's format back: every glyph of both sections with its
// code point, box, advance and dots; the file's cell is the font's box.
DecodedFile ReadU8g2Font(std::span<const std::uint8_t> font);
