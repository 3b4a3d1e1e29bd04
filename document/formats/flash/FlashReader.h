#pragma once

#include "document/GlyphFileReader.h"

#include <string>
#include <string_view>

// The glyphs of a flash font image, each checked against the image's bytes
// and the limits of a decoded file before its dots are made.
DecodedFile ReadFlashImage(const std::string& bytes, const DecodeHints& hints);

// True when the bytes start as a flash font image does.
bool IsFlashImage(std::string_view bytes);
