/*
 * Decodes UTF-8 into code points, taking each sequence's length from its lead byte and six bits
 * from each byte after it.
 */
#pragma once

#include <string>
#include <string_view>

// The code points of well-formed UTF-8 text, characters code page 936
// lacks included.
inline std::u32string CodePointsOfUtf8(std::string_view utf8)
{
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // For n = 3 the mask is 0x3F >> 2 = 0x0F, so lead 0xE4 leaves 4.
        char32_t c = n == 1 ? lead : lead & (0x3F >> (n - 1));
        for (std::size_t j = 1; j < n && i + j < utf8.size(); ++j)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        points.push_back(c);
        i += n;
    }
    return points;
}
