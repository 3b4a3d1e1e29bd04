#pragma once

#include <string_view>
#include <utility>

// Looks a command-line word up in a table of names; false, with value
// untouched, for a name the table lacks.
template <class T, std::size_t N>
bool ValueFromName(const std::pair<std::string_view, T> (&table)[N], std::string_view strName, T& value)
{
    for (const auto& [name, entry] : table) {
        if (name == strName) {
            value = entry;
            return true;
        }
    }
    return false;
}
