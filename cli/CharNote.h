#pragma once

#include <string>
#include <string_view>
#include <vector>

// Characters a note names at most; the rest are "...".
inline constexpr std::size_t kMaxNamedChars = 20;

// "1 character <strOne>: X" or "N characters <strMany>: X Y ...", naming
// the first kMaxNamedChars of the characters (UTF-8).
std::string CharNote(const std::vector<std::string>& chars, std::string_view strOne, std::string_view strMany);
