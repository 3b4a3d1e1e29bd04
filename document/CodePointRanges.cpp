/*
 * Reads a comma-separated list of code points and ranges into a UTF-32 string and writes such a
 * string back as a list. Reading collects into a local string and touches the caller's only after
 * the last item has passed. Writing joins neighbours in the order they stand, without sorting them
 * or dropping duplicates.
 */
#include "document/CodePointRanges.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool ParseCodePoint(std::string_view s, char32_t& c)
{
    int nBase = 10;
    if (s.starts_with("0x") || s.starts_with("0X") || s.starts_with("U+") || s.starts_with("u+")) {
        s.remove_prefix(2);
        nBase = 16;
    }
    unsigned long n = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n, nBase);
    // from_chars stops at the first character that is no digit, so p short of the end refuses
    // "12x". For an unsigned type it takes no sign either.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || n > kLastCodePoint)
        return false;
    c = static_cast<char32_t>(n);
    return true;
}

}  // namespace

bool AppendCodePointRanges(const std::string& ranges, std::u32string& codePoints)
{
    // The loop ends as soon as rest is empty, so the empty item after a last comma has to be
    // refused here.
    if (ranges.empty() || ranges.back() == ',')
        return false;
    std::u32string added;
    std::string_view rest = ranges;
    do {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view item = rest.substr(0, comma);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        const std::size_t dash = item.find('-');
        char32_t lo = 0;
        char32_t hi = 0;
        if (!ParseCodePoint(item.substr(0, dash), lo) ||
            !ParseCodePoint(dash == std::string_view::npos ? item : item.substr(dash + 1), hi) || hi < lo)
            return false;
        for (char32_t c = lo; c <= hi; ++c) {
            if (IsSurrogate(c))
                return false;
            added += c;
        }
    } while (!rest.empty());
    codePoints += added;
    return true;
}

namespace {

std::string UPlus(char32_t c)
{
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::string CodePointRangesText(const std::u32string& codePoints)
{
    std::string text;
    for (std::size_t i = 0; i < codePoints.size();) {
        std::size_t j = i;
        while (j + 1 < codePoints.size() && codePoints[j + 1] == codePoints[j] + 1)
            ++j;
        // A run of two is also written as a range: U+0041 and U+0042 give "U+0041-U+0042".
        text += (text.empty() ? "" : ",") + UPlus(codePoints[i]) + (j > i ? "-" + UPlus(codePoints[j]) : "");
        i = j + 1;
    }
    return text;
}
