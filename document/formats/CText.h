#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

// The pieces of C text the C-writing formats share: hex literals, lists
// and rows of them, a character's label in a comment, block comments and
// the check of a C name.

enum class HexCase { Upper, Lower };

// How each value of a list is spelled: "0x" and at least nDigits digits.
struct HexStyle {
    int nDigits = 2;
    HexCase hexCase = HexCase::Upper;
};

// The value's hex digits, at least nDigits of them, without "0x".
std::string HexDigits(std::uint64_t value, int nDigits, HexCase hexCase = HexCase::Upper);
// "0x" and HexDigits.
std::string CHex(std::uint64_t value, int nDigits, HexCase hexCase = HexCase::Upper);
void AppendCHex(std::string& out, std::uint64_t value, HexStyle style);

inline std::uint64_t HexValue(char c)
{
    return static_cast<unsigned char>(c);
}
template <class T>
std::uint64_t HexValue(T value)
{
    return static_cast<std::uint64_t>(value);
}

// The values as hex literals, ", " between two of a row and "," and
// rowBreak between rows of nPerRow; nothing before the first or after the
// last.
template <class Values>
void AppendHexList(std::string& out, const Values& values, HexStyle style, std::size_t nPerRow,
                   std::string_view rowBreak)
{
    std::size_t i = 0;
    for (const auto value : values) {
        if (i > 0 && i % nPerRow == 0)
            out.append(",").append(rowBreak);
        else if (i > 0)
            out.append(", ");
        AppendCHex(out, HexValue(value), style);
        ++i;
    }
}

// The values as rows of nPerRow hex literals, each row indented four
// spaces and ended by a newline, each literal followed by a comma; nothing
// for no values.
template <class Values>
void AppendHexRows(std::string& out, const Values& values, HexStyle style, std::size_t nPerRow)
{
    if (std::begin(values) == std::end(values))
        return;
    out.append("    ");
    AppendHexList(out, values, style, nPerRow, "\n    ");
    out.append(",\n");
}

// A binary search over ascending codes, as the C a lookup function runs.
struct CSearch {
    std::string_view indexType;  // lo and hi
    std::string_view midType;
    std::string_view codeType;  // the code read at mid
    std::string_view key;       // the parameter searched for
    std::string count;          // how many codes
    std::string code;           // the code at index mid
    std::string found;          // what a match returns; no match returns 0
};

// The function body, braces and all, from "{\n" to "}\n".
std::string CSearchBody(const CSearch& search);

// How a comment shows a character after its code point.
enum class CharShown {
    Bare,     // U+0041 A: unquoted, so never a space
    Quoted,   // U+0041 'A': a backslash in quotes never ends a line comment
    Guarded,  // U+0041 "A": quoted, and never '*', '/', '\\' or a C1 control
};

// "U+6C38" and, unless it is a control character or the way it is shown
// leaves it out, a space and the character in UTF-8.
std::string CharLabel(char32_t c, CharShown shown);

// A block comment of the text; a "*/" inside, which would end it early,
// is split by a space.
std::string BlockComment(std::string_view text);

// Why strName cannot name the C and C++ a font defines: not an
// identifier, a keyword of either language, or a name reserved to the
// compiler (starting with "__" or "_" and a capital); empty when it can.
std::string CNameProblem(std::string_view strName);

bool IsCIdentifier(std::string_view strName);
// What a C name option takes, as a refusal of a bad value says it.
inline constexpr std::string_view kCIdentifierForm =
    "a C identifier: letters, digits and '_', not first a digit, no keyword";
