#pragma once

#include <string>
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

// The table's names as "a|b|c", as a message lists the words it takes.
template <class T, std::size_t N>
std::string NameList(const std::pair<std::string_view, T> (&table)[N])
{
    std::string names;
    for (const auto& [name, entry] : table)
        names += (names.empty() ? "" : "|") + std::string(name);
    return names;
}
