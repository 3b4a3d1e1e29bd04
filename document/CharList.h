#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The distinct double-byte characters of code page 936 text: a block of
// 2 x count + 2 bytes, entries (lead, trail) in ascending code order and a
// two-byte zero terminator.
std::unique_ptr<unsigned char[]> ExtractCharList(const unsigned char* pBytes, std::size_t nBytes, int& nCount);

// The distinct printable single-byte characters (0x20-0x7E) of code page
// 936 text, in code order; the trail byte of a double-byte character is
// not one, even when it is a letter.
std::string ExtractAsciiList(const unsigned char* pBytes, std::size_t nBytes);

// qsort comparison of two 16-bit character codes.
int CompareCharCode(const void* pLeft, const void* pRight);
