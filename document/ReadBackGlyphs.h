#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphSettings.h"

#include <string>
#include <vector>

// The characters (code page 936) written in the options' format in
// memory, as Export writes them, and read back with the
// format's reader: the glyphs as that format's consumer draws them, in the
// file's order. Empty when there is nothing to write or it cannot be
// written.
std::vector<DecodedGlyph> ReadBackGlyphs(const std::string& strChars, const GlyphSettings& settings,
                                         const ExportOptions& options);
