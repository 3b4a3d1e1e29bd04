#include "cli/CharNote.h"

std::string CharNote(const std::vector<std::string>& chars, std::string_view strOne, std::string_view strMany)
{
    std::string note = std::to_string(chars.size()) + (chars.size() == 1 ? " character " : " characters ");
    note += chars.size() == 1 ? strOne : strMany;
    note += ':';
    for (std::size_t i = 0; i < chars.size() && i < kMaxNamedChars; ++i)
        note += ' ' + chars[i];
    if (chars.size() > kMaxNamedChars)
        note += " ...";
    return note;
}
