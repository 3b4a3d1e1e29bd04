/*
 * Converts between a character's bytes and its 16-bit code; bytes after the second are ignored.
 */
#include "document/GbkCode.h"

std::uint16_t CodeOfChars(std::string_view chars)
{
    if (chars.empty())
        return 0;
    // char may be signed: without the cast a byte such as B0 would become negative and spoil the
    // code.
    const auto lead = static_cast<unsigned char>(chars[0]);
    if (chars.size() == 1)
        return lead;
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(chars[1]));
}

std::string CharsOfCode(std::uint16_t nCode)
{
    if (nCode > 0xFF)
        return {static_cast<char>(nCode >> 8), static_cast<char>(nCode & 0xFF)};
    return nCode ? std::string(1, static_cast<char>(nCode)) : std::string();
}
