#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A character's GBK code (lead << 8 | trail) and its code page 936 bytes.

// lead << 8 | trail for two bytes, the byte itself for a half-width
// character, 0 for none.
std::uint16_t CodeOfChars(std::string_view chars);

// The bytes back: two for a code above 0xFF, one for a half-width
// character, none for 0.
std::string CharsOfCode(std::uint16_t nCode);
