#pragma once

#include <string>

// Appends the code points that ranges names, as "0x20-0x7E,U+4E00,61":
// items split by commas, each a code point or two joined by '-', in
// hexadecimal after 0x or U+, else decimal. False, adding nothing, for an
// item that is no code point, a surrogate, or a range that runs backwards.
bool AppendCodePointRanges(const std::string& ranges, std::u32string& codePoints);

// The code points as AppendCodePointRanges reads them back, each run of
// consecutive ones a range: "U+0041-U+0043,U+4E00".
std::string CodePointRangesText(const std::u32string& codePoints);
