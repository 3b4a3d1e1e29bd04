#pragma once

#include <QString>

#include <string>
#include <vector>

struct GlyphGaps;

// The message after opening a text whose characters (UTF-8) have no GBK
// code, naming the first twenty.
QString NoGbkMessage(const std::vector<std::string>& chars);

// The status text after Output when the face could not draw every glyph
// whole or fallback faces drew some; empty otherwise.
QString GapsStatusText(const GlyphGaps& gaps);

// The note after opening a 1-bit picture whose palette makes ink (index 0)
// the lighter colour.
QString InkLightMessage();
