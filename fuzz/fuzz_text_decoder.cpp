// Decodes arbitrary bytes as text in every encoding: GBK passes them
// through, an error leaves nothing behind, each character left out is one
// UTF-8 character, named once, and UTF-8 with none left out comes back
// whole from the code page 936 bytes.
#include "platform/Cp936.h"
#include "platform/TextDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

// A whole UTF-8 sequence of one character.
bool IsOneUtf8Char(const std::string& character)
{
    if (character.empty())
        return false;
    const auto nLead = static_cast<unsigned char>(character[0]);
    const std::size_t nLength = nLead < 0x80 ? 1 : nLead >= 0xF0 ? 4 : nLead >= 0xE0 ? 3 : nLead >= 0xC0 ? 2 : 0;
    return nLength == character.size();
}

void Check(std::string_view bytes, TextEncoding encoding)
{
    const DecodedText text = DecodeText(bytes, encoding);
    if (encoding == TextEncoding::Gbk && (!text.Ok() || text.strCp936 != bytes || !text.vecLeftOut.empty()))
        std::abort();
    if (!text.Ok() && (!text.strCp936.empty() || !text.vecLeftOut.empty()))
        std::abort();
    if (encoding == TextEncoding::Utf8 && text.Ok() && text.vecLeftOut.empty()) {
        const std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
        if (Cp936ToUtf8(text.strCp936) != body)
            std::abort();
    }
    std::set<std::string> named;
    for (const std::string& character : text.vecLeftOut) {
        if (!IsOneUtf8Char(character) || !named.insert(character).second)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    for (const TextEncoding encoding : {TextEncoding::Auto, TextEncoding::Gbk, TextEncoding::Utf8, TextEncoding::Utf16})
        Check(bytes, encoding);
    return 0;
}
