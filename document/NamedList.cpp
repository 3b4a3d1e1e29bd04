#include "document/NamedList.h"

#include "document/formats/CText.h"
#include "platform/Cp936.h"

namespace {

// Bytes of one UTF-8 sequence starting at lead, 0 when it is none.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF, so none
    // of them counts as a lead.
    const std::size_t n = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

// The code point of a three-byte sequence in the Private Use Area
// (U+E000-U+F8FF), 0 for any other: no ordinary font shows those (LVGL's
// symbols live there), so they are named by number.
unsigned PrivateUse(std::string_view s, std::size_t i, std::size_t n)
{
    if (n != 3)
        return 0;
    const unsigned c = (static_cast<unsigned char>(s[i]) & 0x0Fu) << 12 |
                       (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                       (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    return c >= 0xE000 && c <= 0xF8FF ? c : 0;
}

}  // namespace

std::string PrintableName(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = SequenceLength(utf8, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            out += "\\x" + HexDigits(b, 2);
            ++i;
        } else if (b == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            out += "\\u00" + HexDigits(static_cast<unsigned char>(utf8[i + 1]), 2);
            i += 2;
        } else if (const unsigned c = PrivateUse(utf8, i, n)) {
            out += CodePointLabel(c);
            i += n;
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string FirstNames(const std::vector<std::string>& names)
{
    std::string text;
    // The names stand apart by spaces, so a space among them is named.
    for (std::size_t i = 0; i < names.size() && i < kMaxNamedChars; ++i)
        text += (i ? " " : "") + (names[i] == " " ? std::string("U+0020") : PrintableName(names[i]));
    return text;
}
