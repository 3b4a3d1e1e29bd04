#include "platform/CharSets.h"

#include "platform/Cp936.h"
#include "platform/NamedValue.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    unsigned nFirst;
    unsigned nLast;
};

bool InRanges(const CodeRange* pBegin, const CodeRange* pEnd, unsigned nCode)
{
    return std::any_of(pBegin, pEnd, [nCode](const CodeRange& r) { return nCode >= r.nFirst && nCode <= r.nLast; });
}

// Characters GBK added inside GB2312's rows: small roman numerals, vertical
// punctuation and pinyin letters. Code page 936 maps them like GB2312's own.
constexpr CodeRange kGbkInGb2312Rows[] = {{0xA2A1, 0xA2AA}, {0xA6E0, 0xA6F5}, {0xA8BB, 0xA8C0}};

// GBK characters that code page 936 maps to the private use area: two pinyin
// letters, thirteen ideographic description marks, and the components and
// hanzi at FE50-FEA0.
constexpr CodeRange kGbkInPrivateUse[] = {{0xA8BC, 0xA8BC}, {0xA8BF, 0xA8BF}, {0xA989, 0xA995}, {0xFE50, 0xFEA0}};

std::string CodeBytes(unsigned nCode)
{
    return {static_cast<char>(nCode >> 8), static_cast<char>(nCode & 0xFF)};
}

// A code that code page 936 maps to c, a character outside the private use
// area: every assigned code but the user-defined areas and the few above.
bool MapsOutsidePrivateUse(char32_t c)
{
    return c != 0 && (c < 0xE000 || c > 0xF8FF);
}

bool InGb2312(unsigned nCode, char32_t c)
{
    return MapsOutsidePrivateUse(c) && !InRanges(std::begin(kGbkInGb2312Rows), std::end(kGbkInGb2312Rows), nCode);
}

bool InGbk(unsigned nCode, char32_t c)
{
    return MapsOutsidePrivateUse(c) || InRanges(std::begin(kGbkInPrivateUse), std::end(kGbkInPrivateUse), nCode);
}

// The codes of each lead byte's row that are in the set, by the code point
// each code maps to (0 for none).
template <class Pred>
std::string Codes(unsigned nFirstLead, unsigned nLastLead, unsigned nFirstTrail, Pred inSet)
{
    std::string out;
    for (unsigned lead = nFirstLead; lead <= nLastLead; ++lead) {
        std::string row;
        for (unsigned trail = nFirstTrail; trail <= 0xFE; ++trail) {
            if (trail != 0x7F)
                row += CodeBytes(lead << 8 | trail);
        }
        const std::u32string cps = Cp936PairCodePoints(row);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const unsigned code = lead << 8 | static_cast<unsigned char>(row[2 * i + 1]);
            if (inSet(code, cps[i]))
                out += CodeBytes(code);
        }
    }
    return out;
}

}  // namespace

constexpr std::pair<std::string_view, CharSet> kCharSetNames[] = {
    {"gb2312", CharSet::Gb2312},
    {"gb2312-hanzi", CharSet::Gb2312Hanzi},
    {"gbk", CharSet::Gbk},
};

bool CharSetFromName(std::string_view strName, CharSet& set)
{
    return ValueFromName(kCharSetNames, strName, set);
}

std::string CharSetNames()
{
    return NameList(kCharSetNames);
}

std::string CharSetText(CharSet set)
{
    switch (set) {
    case CharSet::Gb2312:
        return Codes(0xA1, 0xF7, 0xA1, InGb2312);
    case CharSet::Gb2312Hanzi:
        return Codes(0xB0, 0xF7, 0xA1, InGb2312);
    case CharSet::Gbk:
        return Codes(0x81, 0xFE, 0x40, InGbk);
    }
    return {};
}
