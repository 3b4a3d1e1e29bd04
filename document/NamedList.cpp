#include "document/NamedList.h"

#include "document/formats/CText.h"

namespace {

// Bytes of one UTF-8 sequence starting at lead, 0 when it is none.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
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
    for (std::size_t i = 0; i < names.size() && i < kMaxNamedChars; ++i)
        text += (i ? " " : "") + PrintableName(names[i]);
    return text;
}
