#include "platform/TextDecoder.h"

#include "platform/Cp936.h"
#include "platform/Cp936Converter.h"
#include "platform/NamedValue.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

namespace {

enum class Form { Gbk, Utf8, Utf16Le, Utf16Be };

// The length is the number of leading bytes DecodeUnicode skips, 0 when there is no BOM to drop.
struct Detected {
    Form form;
    std::size_t nBomLength;
};

bool StartsWith(std::string_view bytes, std::string_view prefix)
{
    // substr stops at the end of the text, so input shorter than the prefix just compares unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

std::optional<Detected> BomForm(std::string_view bytes)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return Detected{Form::Utf8, 3};
    if (StartsWith(bytes, "\xFF\xFE"))
        return Detected{Form::Utf16Le, 2};
    if (StartsWith(bytes, "\xFE\xFF"))
        return Detected{Form::Utf16Be, 2};
    return std::nullopt;
}

// Code points read one at a time by next (which moves the unit offset and
// gives a negative value for a bad sequence); the byte offset of the first
// bad unit otherwise.
template <class Next>
std::u32string DecodeUnits(int32_t nUnits, std::size_t nUnitBytes, std::size_t& nBad, Next next)
{
    std::u32string out;
    for (int32_t i = 0; i < nUnits;) {
        // next moves i past the bad sequence too, so its start is kept for the report.
        const int32_t start = i;
        const UChar32 c = next(i);
        if (c < 0) {
            // Units become bytes here: a bad UTF-16 unit at index 3 is reported at byte 6.
            nBad = static_cast<std::size_t>(start) * nUnitBytes;
            return {};
        }
        out.push_back(static_cast<char32_t>(c));
    }
    nBad = std::string_view::npos;
    return out;
}

// Code points of strictly valid UTF-8 (ICU's U8_NEXT refuses overlong forms,
// surrogates and values above U+10FFFF).
std::u32string DecodeUtf8(std::string_view bytes, std::size_t& nBad)
{
    const auto n = static_cast<int32_t>(bytes.size());
    return DecodeUnits(n, 1, nBad, [&](int32_t& i) {
        UChar32 c = 0;
        U8_NEXT(bytes.data(), i, n, c);
        return c;
    });
}

// Code points of UTF-16 without unpaired surrogates or a lone last byte.
std::u32string DecodeUtf16(std::string_view bytes, bool bBigEndian, std::size_t& nBad)
{
    // An odd length is refused before any unit is read, so it is reported even when an earlier
    // surrogate is unpaired as well; 5 bytes give offset 4.
    if (bytes.size() % 2) {
        nBad = bytes.size() - 1;
        return {};
    }
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 make U+0041 in little-endian order and U+4100 in big-endian order.
        units.push_back(static_cast<char16_t>(bBigEndian ? b0 << 8 | b1 : b1 << 8 | b0));
    }
    const auto n = static_cast<int32_t>(units.size());
    return DecodeUnits(n, 2, nBad, [&](int32_t& i) {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, n, c);
        // U16_NEXT joins a proper pair into one code point and hands back an unpaired surrogate as
        // it is, so a surrogate seen here is an error.
        return U_IS_SURROGATE(c) ? UChar32{-1} : c;
    });
}

// Without a BOM, plain ASCII ends up as GBK, where its bytes mean the same. So does invalid UTF-8:
// DecodeUtf8 then returns empty text and the loop finds no character to vote for UTF-8.
Detected Guess(std::string_view bytes)
{
    if (const auto bom = BomForm(bytes))
        return *bom;
    std::size_t nBad = 0;
    const std::u32string text = DecodeUtf8(bytes, nBad);
    for (char32_t c : text)
        if (c >= 0x80)
            return {Form::Utf8, 0};
    return {Form::Gbk, 0};
}

Detected Chosen(std::string_view bytes, TextEncoding encoding)
{
    const auto bom = BomForm(bytes);
    switch (encoding) {
    case TextEncoding::Gbk:
        // No BOM is skipped for named GBK; such bytes stay part of the text.
        return {Form::Gbk, 0};
    case TextEncoding::Utf8:
        // Only a UTF-8 BOM is dropped. Text that opens with a UTF-16 BOM keeps it and then fails
        // to decode, as FF and FE never occur in valid UTF-8.
        return {Form::Utf8, bom && bom->form == Form::Utf8 ? bom->nBomLength : 0};
    case TextEncoding::Utf16:
        if (bom && bom->form != Form::Utf8)
            return *bom;
        // A UTF-8 BOM is not skipped here either; its bytes are read as little-endian units.
        return {Form::Utf16Le, 0};
    case TextEncoding::Auto:
        break;
    }
    return Guess(bytes);
}

// A converter of its own that stops at a character code page 936 lacks,
// where the shared one substitutes '?'.
UConverter* StrictConverter()
{
    // Opened on first use and kept for the life of the program. It stays null when the converter
    // cannot be opened, and AppendCp936 then refuses each character.
    static const Cp936Converter s_converter = [] {
        Cp936Converter conv = OpenCp936Converter();
        UErrorCode status = U_ZERO_ERROR;
        if (conv)
            ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return conv;
    }();
    return s_converter.get();
}

bool AppendCp936(char32_t c, std::string& out)
{
    UConverter* conv = StrictConverter();
    if (!conv)
        return false;
    // A code point above U+FFFF takes two units, so there is room for a surrogate pair.
    UChar units[2];
    int32_t nUnits = 0;
    UBool bError = false;
    U16_APPEND(units, nUnits, 2, static_cast<UChar32>(c), bError);
    char buf[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_fromUChars(conv, buf, sizeof buf, units, nUnits, &status);
    // An invisible character without a code (U+200B, U+FEFF) gives no
    // bytes and no error.
    if (bError || U_FAILURE(status) || n == 0)
        return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
}

void Encode(const std::u32string& text, DecodedText& out)
{
    std::set<char32_t> leftOut;
    for (char32_t c : text) {
        // Only a character that could not be encoded reaches the set, and insert tells whether it
        // is new, so the two lists stay parallel and in order of first appearance.
        if (!AppendCp936(c, out.strCp936) && leftOut.insert(c).second) {
            out.vecLeftOut.push_back(CodePointToUtf8(c));
            out.leftOutCodePoints.push_back(c);
        }
    }
}

// The code points of UTF-8 or UTF-16 text, or strError.
std::u32string DecodeUnicode(std::string_view bytes, const Detected& detected, std::string& strError)
{
    const std::string_view body = bytes.substr(detected.nBomLength);
    std::size_t nBad = 0;
    const bool bUtf8 = detected.form == Form::Utf8;
    std::u32string text = bUtf8 ? DecodeUtf8(body, nBad) : DecodeUtf16(body, detected.form == Form::Utf16Be, nBad);
    // The offset counts from the start of the whole input: bad byte 4 after a 3-byte BOM is
    // reported as byte 7.
    if (nBad != std::string_view::npos)
        strError = std::string(bUtf8 ? "invalid UTF-8" : "invalid UTF-16") + " at byte " +
                   std::to_string(nBad + detected.nBomLength);
    return text;
}

// ICU's macros index with 32-bit offsets.
bool TooLarge(std::string_view bytes, std::string& strError)
{
    if (bytes.size() <= static_cast<std::size_t>(INT32_MAX))
        return false;
    strError = "text too large";
    return true;
}

// True for a code point no text is made of: a byte that forms no GBK
// character, or a control code other than the white space of lines.
bool IsNoText(char32_t c)
{
    constexpr char32_t kNoCharacter = 0xFFFD;
    return c == kNoCharacter || c == 0x7F ||
           (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r');
}

// Why bytes whose encoding was guessed are no text, empty for text: a NUL
// byte, which only UTF-16 holds, or GBK that is mostly no characters.
std::string NotText(std::string_view bytes, const Detected& detected)
{
    if (detected.form == Form::Utf16Le || detected.form == Form::Utf16Be)
        return {};
    const std::string strHint = "; name its encoding to read it anyway";
    if (const std::size_t nNul = bytes.find('\0'); nNul != std::string_view::npos)
        return "not a text file (a NUL byte at byte " + std::to_string(nNul) + ")" + strHint;
    if (detected.form != Form::Gbk)
        return {};
    const std::u32string chars = Cp936ToCodePoints(bytes);
    const auto nBad = static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), IsNoText));
    if (2 * nBad <= chars.size())
        return {};
    return "not a text file (" + std::to_string(nBad) + " of its " + std::to_string(chars.size()) +
           " characters are none)" + strHint;
}

// The encoding chosen or guessed, with strError set when a guessed one
// finds no text.
Detected ChosenText(std::string_view bytes, TextEncoding encoding, std::string& strError)
{
    const Detected detected = Chosen(bytes, encoding);
    if (encoding == TextEncoding::Auto)
        strError = NotText(bytes, detected);
    return detected;
}

}  // namespace

constexpr std::pair<std::string_view, TextEncoding> kEncodingNames[] = {
    {"auto", TextEncoding::Auto},
    {"gbk", TextEncoding::Gbk},
    {"utf-8", TextEncoding::Utf8},
    {"utf-16", TextEncoding::Utf16},
};

bool TextEncodingFromName(std::string_view strName, TextEncoding& encoding)
{
    return ValueFromName(kEncodingNames, strName, encoding);
}

std::string TextEncodingNames()
{
    return NameList(kEncodingNames);
}

DecodedText DecodeText(std::string_view bytes, TextEncoding encoding)
{
    DecodedText out;
    if (TooLarge(bytes, out.strError))
        return out;
    const Detected detected = ChosenText(bytes, encoding, out.strError);
    if (!out.Ok())
        return out;
    if (detected.form == Form::Gbk) {
        out.strCp936 = bytes;
        return out;
    }
    const std::u32string text = DecodeUnicode(bytes, detected, out.strError);
    if (out.Ok())
        Encode(text, out);
    return out;
}

std::u32string DecodeCodePoints(std::string_view bytes, TextEncoding encoding, std::string& strError)
{
    strError.clear();
    if (TooLarge(bytes, strError))
        return {};
    const Detected detected = ChosenText(bytes, encoding, strError);
    if (!strError.empty())
        return {};
    if (detected.form == Form::Gbk)
        return Cp936ToCodePoints(bytes);
    std::u32string text = DecodeUnicode(bytes, detected, strError);
    return strError.empty() ? text : std::u32string();
}
