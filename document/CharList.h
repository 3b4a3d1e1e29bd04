#pragma once

#include <cstddef>
#include <memory>

// The distinct double-byte characters of code page 936 text: a block of
// 2 x count + 2 bytes, entries (lead, trail) in ascending code order and a
// two-byte zero terminator.
std::unique_ptr<unsigned char[]> ExtractCharList(const unsigned char* pBytes, std::size_t nBytes, int& nCount);

// qsort comparison of two 16-bit character codes.
int CompareCharCode(const void* pLeft, const void* pRight);
