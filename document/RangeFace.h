#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A face that draws some code points first, as the settings hold it: the
// code points (sorted, each once) and a face name (code page 936) or a font
// file (a name holding a '/', kept as given).
using RangeFace = std::pair<std::u32string, std::string>;

// "RANGES=FACE" (UTF-8), the ranges as AppendCodePointRanges reads them;
// nothing for text with no '=', no face, or ranges it refuses.
std::optional<RangeFace> ParseRangeFace(std::string_view text);

// The text ParseRangeFace reads back into the same range face: the code
// points as U+ ranges, '=' and the face in UTF-8.
std::string RangeFaceText(const RangeFace& rangeFace);
