#pragma once

#include "document/GlyphFileReader.h"

#include <string>

// The decoded glyphs as one PNG: a grid in the file's order, a square of
// pixels per dot. False, with the reason in strError, when nothing could be
// written.
bool WriteGlyphPicture(const std::string& strPath, const DecodedFile& file, std::string& strError);
