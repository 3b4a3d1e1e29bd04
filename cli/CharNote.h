#pragma once

#include "document/GlyphGaps.h"

#include <string>
#include <string_view>
#include <vector>

// "1 character <strOne>: X" or "N characters <strMany>: X Y ...", naming
// the first kMaxNamedChars of the characters (UTF-8).
std::string CharNote(const std::vector<std::string>& chars, std::string_view strOne, std::string_view strMany);
