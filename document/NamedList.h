#pragma once

#include "document/GlyphGaps.h"

#include <string>
#include <string_view>
#include <vector>

// A name (UTF-8) as it may be printed: C0 and C1 control characters and
// DEL become \xNN or \u00NN, bytes that are no UTF-8 \xNN, so a face, file
// or character name never sends raw control codes to a terminal; a
// private-use character, which shows as nothing or a box, is U+XXXX.
std::string PrintableName(std::string_view utf8);

// The first kMaxNamedChars names, each printable, separated by spaces.
std::string FirstNames(const std::vector<std::string>& names);

// How many names FirstNames leaves out.
inline std::size_t NamesLeft(const std::vector<std::string>& names)
{
    return names.size() > kMaxNamedChars ? names.size() - kMaxNamedChars : 0;
}
