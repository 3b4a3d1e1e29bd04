/*
 * Converts text between CP936, UTF-8 and Unicode code points, with UTF-16 as the form passed to
 * and from ICU. CP936 input is decoded to code points in one place, and the pair, drawn-text and
 * UTF-8 conversions build on that. The way back splits UTF-8 into code points, joins them as
 * UTF-16 and has ICU write the bytes. Without a converter nothing reports an error: CP936
 * conversions come back empty, and the pair form holds zeros.
 */
#include "platform/Cp936.h"

#include <algorithm>

#include "platform/Cp936Converter.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <vector>

namespace {

// A converter keeps state between calls: one for each thread that converts.
UConverter* Converter()
{
    // Opened on a thread's first conversion and closed when the thread ends. A failed open stays
    // null for that thread and is not tried again, so callers test the pointer.
    thread_local const Cp936Converter t_converter = OpenCp936Converter();
    return t_converter.get();
}

std::u16string ToUtf16(std::string_view cp936)
{
    UConverter* conv = Converter();
    if (!conv || cp936.empty())
        return {};
    // Room for one UTF-16 unit a byte, and one more for the NUL that ICU appends; the resize below
    // cuts it off.
    std::u16string out(cp936.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), cp936.data(),
                                    static_cast<int32_t>(cp936.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(n) : 0);
    return out;
}

}  // namespace

bool IsTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

bool IsLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

std::u32string Cp936ToCodePoints(std::string_view cp936)
{
    const std::u16string utf16 = ToUtf16(cp936);
    std::u32string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // Joins a surrogate pair: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = U+20000.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

std::u32string Cp936PairCodePoints(std::string_view pairs)
{
    // An odd last byte belongs to no entry and is ignored: five bytes make two entries.
    const std::size_t nPairs = pairs.size() / 2;
    // One code point of 0x80 or more for each entry: every entry was a
    // double-byte character of its own (a single byte or a bad sequence
    // would have given fewer, more, or a low or replaced one).
    std::u32string cps = Cp936ToCodePoints(pairs.substr(0, 2 * nPairs));
    if (cps.size() == nPairs &&
        std::none_of(cps.begin(), cps.end(), [](char32_t c) { return c < 0x80 || c == U'\uFFFD'; }))
        return cps;
    // Converting entry by entry keeps a bad one from shifting its neighbours. The bytes 41 42 give
    // two code points, so that entry stays 0.
    cps.assign(nPairs, 0);
    for (std::size_t i = 0; i < nPairs; ++i) {
        const std::u32string one = Cp936ToCodePoints(pairs.substr(2 * i, 2));
        if (one.size() == 1 && one[0] != U'\uFFFD')
            cps[i] = one[0];
    }
    return cps;
}

std::u32string Cp936ToDrawnCodePoints(std::string_view cp936)
{
    std::string text;
    text.reserve(cp936.size());
    for (std::size_t i = 0; i < cp936.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp936[i]);
        if (!IsLeadByte(b)) {
            text += cp936[i];
            continue;
        }
        // A NUL after a lead byte is not swallowed: 81 00 41 becomes '?', NUL, 'A', while 81 20 41
        // becomes "?A".
        const bool bTrail = i + 1 < cp936.size() && cp936[i + 1] != '\0';
        if (bTrail && IsTrailByte(static_cast<unsigned char>(cp936[i + 1])))
            text.append(cp936.substr(i, 2));
        else
            text += '?';
        i += bTrail ? 1 : 0;
    }
    return Cp936ToCodePoints(text);
}

std::string CodePointToUtf8(char32_t c)
{
    char buf[U8_MAX_LENGTH];
    int32_t len = 0;
    UBool bError = false;
    // Surrogates and values above 0x10FFFF set bError, which yields an empty string.
    U8_APPEND(buf, len, U8_MAX_LENGTH, static_cast<UChar32>(c), bError);
    return bError ? std::string() : std::string(buf, static_cast<std::size_t>(len));
}

std::string CodePointLabel(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string Cp936ToUtf8(std::string_view cp936)
{
    std::string out;
    for (char32_t c : Cp936ToCodePoints(cp936))
        out += CodePointToUtf8(c);
    return out;
}

std::u32string Utf8ToCodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (int32_t i = 0; i < static_cast<int32_t>(utf8.size());) {
        UChar32 c = 0;
        // U8_NEXT moves i on itself and sets c negative for an ill-formed sequence.
        U8_NEXT(utf8.data(), i, static_cast<int32_t>(utf8.size()), c);
        out.push_back(c < 0 ? U'?' : static_cast<char32_t>(c));
    }
    return out;
}

std::string Utf8ToCp936(std::string_view utf8)
{
    UConverter* conv = Converter();
    if (!conv || utf8.empty())
        return {};
    std::u16string utf16;
    utf16.reserve(utf8.size());
    for (const char32_t c : Utf8ToCodePoints(utf8)) {
        if (c > 0xFFFF) {
            utf16.push_back(static_cast<char16_t>(U16_LEAD(c)));
            utf16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
    }
    // At most two bytes for each UTF-16 unit, plus the closing NUL.
    std::vector<char> out(utf16.size() * 2 + 1);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    // Set before converting, with the same status: if this fails, ICU skips the conversion and the
    // result is empty.
    ucnv_setSubstChars(conv, "?", 1, &status);
    const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), utf16.data(),
                                      static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status))
        return {};
    return std::string(out.data(), static_cast<std::size_t>(n));
}
