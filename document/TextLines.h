#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

// The pieces of text between separators; text ending in a separator gives
// an empty last piece.
inline std::vector<std::string_view> SplitLines(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + separator.size();
    }
    return lines;
}

// s without trailing blanks and carriage returns.
inline std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
