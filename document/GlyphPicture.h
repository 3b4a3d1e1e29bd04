#pragma once

#include "document/GlyphFileReader.h"

#include <cstdint>
#include <string>
#include <vector>

// The decoded glyphs as one PNG file's bytes: a grid in the file's order, a
// square of pixels per dot. False, with the reason in strError, when there
// is nothing to draw or the picture would be too large.
bool DrawGlyphPicture(const DecodedFile& file, std::vector<std::uint8_t>& png, std::string& strError);
