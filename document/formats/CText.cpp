/*
 * Builds pieces of C text: hex literals, character labels, block comments, a binary-search body
 * and the verdict on a name. The functions keep no state between calls; each returns its result or
 * appends to the caller's string. CHex goes through HexDigits, and AppendCHex falls back on CHex
 * for anything but a two-digit byte, so a value is spelled alike by each route.
 */
#include "document/formats/CText.h"

#include "platform/Cp936.h"

#include <algorithm>
#include <cctype>

// Digits are taken lowest first and inserted at the front. The loop runs while digits are owed or
// value bits remain, so a wide value is not cut: 0x1A3 with nDigits 2 gives "1A3", 5 gives "05",
// and 0 with nDigits 0 still gives "0".
std::string HexDigits(std::uint64_t value, int nDigits, HexCase hexCase)
{
    const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (int n = 0; n < std::max(nDigits, 1) || value != 0; ++n, value >>= 4)
        text.insert(text.begin(), digits[value & 15]);
    return text;
}

std::string CHex(std::uint64_t value, int nDigits, HexCase hexCase)
{
    return "0x" + HexDigits(value, nDigits, hexCase);
}

void AppendCHex(std::string& out, std::uint64_t value, HexStyle style)
{
    // A byte, the most common value, without building a string.
    if (style.nDigits == 2 && value < 256) {
        const char* digits = style.hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
        const char token[4] = {'0', 'x', digits[value >> 4], digits[value & 15]};
        out.append(token, 4);
        return;
    }
    out += CHex(value, style.nDigits, style.hexCase);
}

std::string CharLabel(char32_t c, CharShown shown)
{
    const bool bControl = c < 0x20 || c == 0x7F;
    // A bare space would not show, while quotes make it visible, so only Bare leaves it out.
    const bool bLeftOut = (shown == CharShown::Bare && c == ' ') ||
                          (shown == CharShown::Guarded &&
                           (c == '*' || c == '/' || c == '\\' || (c >= 0x80 && c < 0xA0)));
    if (bControl || bLeftOut)
        return CodePointLabel(c);
    const char* quote = shown == CharShown::Bare ? "" : shown == CharShown::Quoted ? "'" : "\"";
    return CodePointLabel(c) + " " + quote + CodePointToUtf8(c) + quote;
}

// lo and hi bound a half-open range, so a count of 0 falls straight through to return 0. The
// midpoint is lo + (hi - lo) / 2 because lo + hi could overflow a narrow index type. The code and
// found texts are pasted in as given, where mid is in scope.
std::string CSearchBody(const CSearch& search)
{
    const std::string index(search.indexType), key(search.key);
    return "{\n    " + index + " lo = 0;\n    " + index + " hi = " + search.count +
           ";\n    while (lo < hi) {\n        " + std::string(search.midType) + " mid = lo + (hi - lo) / 2;\n        " +
           std::string(search.codeType) + " at = " + search.code + ";\n        if (at == " + key +
           ")\n            return " + search.found + ";\n        if (at < " + key +
           ")\n            lo = mid + 1;\n        else\n            hi = mid;\n    }\n    return 0;\n}\n";
}

std::string BlockComment(std::string_view text)
{
    std::string body(text);
    for (std::size_t at = body.find("*/"); at != std::string::npos; at = body.find("*/", at))
        body.insert(at + 1, " ");
    return "/* " + body + " */";
}

std::string CNameProblem(std::string_view strName)
{
    // The keywords of C (to C23) and C++ (to C++20), the alternative
    // operator spellings among them, each between spaces.
    static constexpr std::string_view kKeywords =
        " "
        "alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t "
        "char32_t class co_await co_return co_yield compl concept const const_cast consteval constexpr "
        "constinit continue decltype default delete do double dynamic_cast else enum explicit export extern "
        "false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr "
        "operator or or_eq private protected public register reinterpret_cast requires restrict return short "
        "signed sizeof static static_assert static_cast struct switch template this thread_local throw true "
        "try typedef typeid typename typeof typeof_unqual union unsigned using virtual void volatile wchar_t "
        "while xor xor_eq ";
    const auto isWordChar = [](char c) { return c > 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '_'); };
    const std::string quoted = "'" + std::string(strName) + "'";
    // The empty test must come first, since strName[0] is read next.
    if (strName.empty() || std::isdigit(static_cast<unsigned char>(strName[0])) ||
        !std::all_of(strName.begin(), strName.end(), isWordChar))
        return quoted + " is not a C identifier: use letters, digits and '_', not starting with a digit";
    // The spaces on both sides keep "in" from matching inside "int". Names that hold a space,
    // which could match across two keywords, were refused above.
    if (kKeywords.find(" " + std::string(strName) + " ") != std::string_view::npos)
        return quoted + " is a C or C++ keyword: choose another name";
    // "_" and "_a" pass; "_A" and "__a" do not.
    if (strName[0] == '_' && strName.size() > 1 &&
        (strName[1] == '_' || std::isupper(static_cast<unsigned char>(strName[1]))))
        return quoted +
               " is reserved to the compiler (it starts with \"__\" or \"_\" and a capital): choose another name";
    return {};
}

bool IsCIdentifier(std::string_view strName)
{
    return CNameProblem(strName).empty();
}
