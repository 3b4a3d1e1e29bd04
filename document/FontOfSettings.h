#pragma once

#include "document/FaceSource.h"
#include "engine/GlyphSettings.h"
#include "platform/Font.h"

// The font and cell of the settings as a font and a glyph matrix can take
// them.
GlyphSettings Bounded(const GlyphSettings& settings);

// The logical font of the settings. A fitted set, or glyphs drawn whole,
// keep the ink beyond the font's character cell too.
LogicalFont LogicalFontOf(const GlyphSettings& settings, bool bWhole = false);

// Builds font anew for the logical font, from faces when it is set, else
// from the font mapper.
void MakeFont(CFont& font, const LogicalFont& logFont, const FaceSource& faces);

// A face opened, and its reference character has height.
bool IsUsable(const CFont& font);
