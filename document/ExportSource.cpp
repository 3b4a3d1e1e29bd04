/*
 * Builds text sources: bytes are decoded to code page 936 plus the code points left out of it, and
 * both then go through the one path that lists the characters.
 */
#include "document/ExportSource.h"

#include "document/CharList.h"
#include "platform/TextDecoder.h"

ExportSource ExportSource::OfText(std::string_view cp936, std::u32string noGbk)
{
    ExportSource source;
    source.kind = SourceKind::Text;
    const auto* pBytes = reinterpret_cast<const unsigned char*>(cp936.data());
    int nCount = 0;
    const std::unique_ptr<unsigned char[]> pList = ExtractCharList(pBytes, cp936.size(), nCount);
    // nCount is in characters of two bytes each, so 3 characters copy 6 bytes.
    source.charList.assign(reinterpret_cast<const char*>(pList.get()), 2 * static_cast<std::size_t>(nCount));
    source.asciiList = ExtractAsciiList(pBytes, cp936.size());
    source.noGbk = std::move(noGbk);
    return source;
}

ExportSource ExportSource::OfBytes(std::string_view bytes, TextEncoding encoding)
{
    DecodedText text = DecodeText(bytes, encoding);
    if (!text.Ok())
        return {};
    return OfText(text.strCp936, std::move(text.leftOutCodePoints));
}
