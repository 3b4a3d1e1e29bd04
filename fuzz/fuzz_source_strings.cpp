// Scans arbitrary text as --strings-of scans a file: the first byte picks
// the kind of file by its name, the rest is read as UTF-8. Each of those
// names is of a kind the scanner reads; the sanitizers watch the scan.
#include "document/SourceStrings.h"
#include "platform/TextDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kNames[] = {"a.c", "a.cpp", "a.h", "a.po", "a.json", "a.txt", "a.py"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 1)
        return 0;
    const std::string_view name = kNames[pData[0] % std::size(kNames)];
    std::string strError;
    const std::u32string text = DecodeCodePoints(std::string_view(reinterpret_cast<const char*>(pData) + 1, nSize - 1),
                                                 TextEncoding::Utf8, strError);
    if (!strError.empty())
        return 0;
    SourceStrings strings;
    if (!AppendStringsOfText(name, text, strings))
        std::abort();
    return 0;
}
