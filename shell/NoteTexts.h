#pragma once

#include <QString>

#include <string>
#include <vector>

struct DataSizes;
struct GlyphGaps;

// The first twenty characters (UTF-8), printable, and how many more there
// are: "A B C" or "A B ... T 等另外N个".
QString NamedChars(const std::vector<std::string>& chars);

// The message after opening a text whose characters (UTF-8) have no GBK
// code, naming the first twenty.
QString NoGbkMessage(const std::vector<std::string>& chars);

// What a run wrote or will write: glyphs, glyph bytes, index bytes, total.
QString SizesText(const DataSizes& sizes);

// The status text after Output when the face could not draw every glyph
// whole or fallback faces drew some; empty otherwise.
QString GapsStatusText(const GlyphGaps& gaps);

// A reason as the system gave it, its common errors (no such file,
// permission, disk full, read-only) in Chinese.
QString ReasonText(const std::string& strReason);

// The note after opening a 1-bit picture whose palette makes ink (index 0)
// the lighter colour.
QString InkLightMessage();
