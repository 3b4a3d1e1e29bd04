#pragma once

#include "platform/TextEncoding.h"

#include <string>
#include <string_view>
#include <vector>

// A text source in any encoding turned into the code page 936 bytes that the
// GBK file of the same text holds.

struct DecodedText {
    std::string strCp936;                 // the text as code page 936 bytes
    std::vector<std::string> vecLeftOut;  // characters (UTF-8) with no GBK code, each once
    std::u32string leftOutCodePoints;     // the same characters as code points
    std::string strError;                 // why the bytes are not text of their encoding

    bool Ok() const { return strError.empty(); }
};

// Auto reads UTF-8 after its BOM, UTF-16 after either BOM, UTF-8 when the
// whole text is strictly valid UTF-8 with at least one non-ASCII character,
// and GBK otherwise. GBK bytes pass through untouched; UTF-16 without a BOM
// is little-endian. A named encoding whose bytes are invalid is an error;
// so are, when the encoding is guessed, a NUL byte outside UTF-16 and GBK
// bytes that are mostly no characters ("not a text file").
DecodedText DecodeText(std::string_view bytes, TextEncoding encoding = TextEncoding::Auto);

// The code points of a text, read as DecodeText reads it; GBK bytes that
// are no character give U+FFFD. strError says why the bytes are not text.
std::u32string DecodeCodePoints(std::string_view bytes, TextEncoding encoding, std::string& strError);
