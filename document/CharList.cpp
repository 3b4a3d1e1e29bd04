#include "document/CharList.h"

#include "platform/Cp936.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Calls onCode with each lead byte and the byte after it, in text order,
// and onSingle with every other byte. Whatever follows a lead byte is its
// trail byte, even a line end or a zero; a lead byte in the last position
// has no trail byte in the data and counts as no entry at all.
template <class OnCode, class OnSingle>
void WalkBytes(const unsigned char* pBytes, std::size_t nBytes, OnCode onCode, OnSingle onSingle)
{
    for (std::size_t i = 0; i < nBytes; ++i) {
        if (!IsLeadByte(pBytes[i]))
            onSingle(pBytes[i]);
        else if (++i < nBytes)
            onCode(static_cast<std::uint16_t>(pBytes[i - 1] << 8 | pBytes[i]));
    }
}

std::vector<std::uint16_t> ScanCodes(const unsigned char* pBytes, std::size_t nBytes)
{
    std::vector<std::uint16_t> codes;
    codes.reserve(nBytes / 2);
    WalkBytes(
        pBytes, nBytes, [&codes](std::uint16_t code) { codes.push_back(code); }, [](unsigned char) {});
    return codes;
}

// Keeps the first of each run of equal sorted codes, in place; every code is
// at least 0x8100, so the starting value 0 never drops one.
std::size_t RemoveDuplicates(std::vector<std::uint16_t>& codes)
{
    std::uint16_t nLastKept = 0;
    std::size_t nKept = 0;
    for (const std::uint16_t code : codes) {
        if (code > nLastKept) {
            codes[nKept++] = code;
            nLastKept = code;
        }
    }
    return nKept;
}

}  // namespace

std::string ExtractAsciiList(const unsigned char* pBytes, std::size_t nBytes)
{
    bool bSeen[0x80] = {};
    WalkBytes(
        pBytes, nBytes, [](std::uint16_t) {},
        [&bSeen](unsigned char b) {
            if (b >= 0x20 && b <= 0x7E)
                bSeen[b] = true;
        });
    std::string list;
    for (int c = 0x20; c <= 0x7E; ++c) {
        if (bSeen[c])
            list += static_cast<char>(c);
    }
    return list;
}

int CompareCharCode(const void* pLeft, const void* pRight)
{
    std::uint16_t left;
    std::uint16_t right;
    std::memcpy(&left, pLeft, sizeof left);
    std::memcpy(&right, pRight, sizeof right);
    return static_cast<int>(left) - static_cast<int>(right);
}

std::unique_ptr<unsigned char[]> ExtractCharList(const unsigned char* pBytes, std::size_t nBytes, int& nCount)
{
    std::vector<std::uint16_t> codes = ScanCodes(pBytes, nBytes);
    if (!codes.empty())  // qsort wants a real pointer even for no elements
        std::qsort(codes.data(), codes.size(), sizeof(std::uint16_t), CompareCharCode);
    const std::size_t nKept = RemoveDuplicates(codes);

    // Lead byte first, so an entry followed by a zero is the character's text.
    auto pList = std::make_unique<unsigned char[]>(2 * nKept + 2);
    for (std::size_t k = 0; k < nKept; ++k) {
        pList[2 * k] = static_cast<unsigned char>(codes[k] >> 8);
        pList[2 * k + 1] = static_cast<unsigned char>(codes[k] & 0xFF);
    }
    nCount = static_cast<int>(nKept);
    return pList;
}
