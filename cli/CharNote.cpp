/*
 * Builds the one-line note about a set of characters: count, singular or plural wording, the first
 * names, and how many were left unnamed.
 */
#include "cli/CharNote.h"

#include "document/NamedList.h"

std::string CharNote(const std::vector<std::string>& chars, std::string_view strOne, std::string_view strMany)
{
    std::string note = std::to_string(chars.size()) + (chars.size() == 1 ? " character " : " characters ");
    note += chars.size() == 1 ? strOne : strMany;
    note += ": " + FirstNames(chars);
    if (const std::size_t nLeft = NamesLeft(chars))
        note += " and " + std::to_string(nLeft) + " more";
    return note;
}
