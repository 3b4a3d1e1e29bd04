/*
 * Splits a printf format into literal text and the characters its conversions may print.
 * ReadPrintfFormat walks the text and tries ReadConversion at each '%'; what starts no conversion
 * is taken as plain text, one character at a time. A conversion that is read goes to PrintedChars,
 * which builds on NumberChars and adds signs and padding.
 */
#include "document/PrintfFormat.h"

#include <string_view>

namespace {

constexpr std::u32string_view kDigits = U"0123456789";

// The parts of a conversion that decide its characters. flags is a view into the scanned text,
// which must outlive it.
struct Conversion {
    std::u32string_view flags;
    bool bWidth = false;
    char32_t letter = 0;
};

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

std::size_t SkipDigits(const std::u32string& text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// A width or precision: digits, or '*' with an optional argument position.
std::size_t SkipAmount(const std::u32string& text, std::size_t i, bool& bGiven)
{
    if (i < text.size() && text[i] == U'*') {
        bGiven = true;
        const std::size_t end = SkipDigits(text, i + 1);
        // "*2$" is taken whole, but digits without a '$' are not part of the amount: for "*5" only
        // the '*' is consumed.
        return end < text.size() && text[end] == U'$' ? end + 1 : i + 1;
    }
    const std::size_t end = SkipDigits(text, i);
    bGiven = end > i;
    return end;
}

// The conversion that starts at the '%' at i, and where it ends; npos when
// the '%' starts none.
std::size_t ReadConversion(const std::u32string& text, std::size_t i, Conversion& conv)
{
    std::size_t j = i + 1;
    // Digits are an argument position only when a '$' follows. In "%08d" none does, so j stays put
    // and the digits are read again as the flag 0 and the width 8.
    if (const std::size_t end = SkipDigits(text, j); end > j && end < text.size() && text[end] == U'$')
        j = end + 1;
    const std::size_t flagsStart = j;
    while (j < text.size() && std::u32string_view(U"-+ #0'").find(text[j]) != std::u32string_view::npos)
        ++j;
    conv.flags = std::u32string_view(text).substr(flagsStart, j - flagsStart);
    j = SkipAmount(text, j, conv.bWidth);
    if (j < text.size() && text[j] == U'.') {
        // The precision is stepped over and not kept: it changes how many digits print, not which.
        // A lone '.' is accepted too.
        bool bPrecision = false;
        j = SkipAmount(text, j + 1, bPrecision);
    }
    // "hh" and "ll" stand before "h" and "l"; the other way round the short one would match first
    // and leave a letter that is no conversion.
    for (std::u32string_view length : {U"hh", U"ll", U"h", U"l", U"j", U"z", U"t", U"L", U"q"}) {
        if (std::u32string_view(text).substr(j).starts_with(length)) {
            j += length.size();
            break;
        }
    }
    // Also ends a '%' at the end of the text, as in "100%".
    if (j >= text.size() || std::u32string_view(U"diuoxXfFeEgGaAcspn%").find(text[j]) == std::u32string_view::npos)
        return std::u32string::npos;
    conv.letter = text[j];
    // "%5%" is refused here: its first '%' and the 5 become plain text, and the last '%' is then
    // tried as a start of its own.
    if (conv.letter == U'%' && j != i + 1)
        return std::u32string::npos;  // only "%%" itself prints a '%'
    return j + 1;
}

bool HasFlag(const Conversion& conv, char32_t flag)
{
    return conv.flags.find(flag) != std::u32string_view::npos;
}

// The characters a numeric conversion's digits, signs and marks can take.
std::u32string NumberChars(const Conversion& conv)
{
    // An empty result marks a conversion that prints no number (s, c, n, %), which PrintedChars
    // relies on.
    switch (conv.letter) {
    case U'd':
    case U'i':
        return std::u32string(kDigits) + U"-";
    case U'u':
        return std::u32string(kDigits);
    case U'o':
        return U"01234567";
    case U'x':
        // The # flag puts 0x in front; the 0 is among the digits already, so only the x is added.
        return std::u32string(kDigits) + (HasFlag(conv, U'#') ? U"abcdefx" : U"abcdef");
    case U'X':
        return std::u32string(kDigits) + (HasFlag(conv, U'#') ? U"ABCDEFX" : U"ABCDEF");
    case U'f':
    case U'F':
        return std::u32string(kDigits) + U".-";
    case U'e':
    case U'g':
        // The exponent brings its own sign, so '+' belongs here even without the + flag.
        return std::u32string(kDigits) + U".-+e";
    case U'E':
    case U'G':
        return std::u32string(kDigits) + U".-+E";
    case U'a':
        return std::u32string(kDigits) + U"abcdef.-+xp";
    case U'A':
        return std::u32string(kDigits) + U"ABCDEF.-+XP";
    case U'p':
        return std::u32string(kDigits) + U"abcdefx";
    default:
        return {};
    }
}

// What one conversion can print: its number's characters, a sign the
// flags ask for, and the spaces a width pads with (a string's too).
std::u32string PrintedChars(const Conversion& conv)
{
    std::u32string chars = NumberChars(conv);
    const bool bNumber = !chars.empty();
    if (bNumber && HasFlag(conv, U'+'))
        chars += U'+';
    if (bNumber && HasFlag(conv, U' '))
        chars += U' ';
    // Zero padding adds no new character, so "%08d" gets no space while "%8d" does. A '-' flag
    // overrides the 0, so "%-08d" pads with spaces as well.
    const bool bZeroPadded = bNumber && HasFlag(conv, U'0') && !HasFlag(conv, U'-');
    if (conv.bWidth && !bZeroPadded)
        chars += U' ';
    return chars;
}

}  // namespace

PrintfFormat ReadPrintfFormat(const std::u32string& text)
{
    PrintfFormat format;
    for (std::size_t i = 0; i < text.size();) {
        Conversion conv;
        const std::size_t end = text[i] == U'%' ? ReadConversion(text, i, conv) : std::u32string::npos;
        if (end == std::u32string::npos) {
            // Moves on by one character only, so what follows a failed '%' is scanned afresh.
            format.plain += text[i++];
            continue;
        }
        format.bConversions = true;
        if (conv.letter == U'%') {
            format.plain += U'%';
        } else {
            // The text of %s and %c can't be known here, so the conversion is kept as written;
            // PrintedChars still runs for it, since "%-8s" can print padding spaces.
            if (conv.letter == U's' || conv.letter == U'c')
                format.unknown.push_back(text.substr(i, end - i));
            // Characters are appended without a check for repeats: two %d list the digits twice.
            format.printed += PrintedChars(conv);
        }
        // end lies past the conversion letter, so i always advances and the loop ends.
        i = end;
    }
    return format;
}
