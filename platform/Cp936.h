#pragma once

#include <string>
#include <string_view>

// Code page 936 as Windows defines it (ICU's "windows-936").

// A byte that starts a double-byte character: the fixed range 0x81-0xFE.
bool IsLeadByte(unsigned char b);
// A byte that may follow a lead byte: 0x40-0xFE but 0x7F.
bool IsTrailByte(unsigned char b);

// Unicode code points of CP936 text; an invalid sequence gives U+FFFD.
std::u32string Cp936ToCodePoints(std::string_view cp936);

// The code point of each two-byte entry of pairs, as Cp936ToCodePoints of
// the entry alone gives it when that is one code point other than U+FFFD;
// 0 for an entry that is no character. Entries of double-byte characters
// take one conversion, not one each.
std::u32string Cp936PairCodePoints(std::string_view pairs);

// Code points of text as the drawing functions take it: a lead byte with a
// trail byte outside the double-byte range, or with none, is one default
// character '?'.
std::u32string Cp936ToDrawnCodePoints(std::string_view cp936);

std::string Cp936ToUtf8(std::string_view cp936);

// The UTF-8 bytes of a code point; none for a value that is no code point.
std::string CodePointToUtf8(char32_t c);

// "U+6C38": a code point as Unicode names it, at least four hex digits.
std::string CodePointLabel(char32_t c);

// Characters CP936 cannot hold become '?'.
std::string Utf8ToCp936(std::string_view utf8);

// The code points of UTF-8 text; a byte that starts no valid sequence
// becomes '?', as Utf8ToCp936 reads it.
std::u32string Utf8ToCodePoints(std::string_view utf8);
