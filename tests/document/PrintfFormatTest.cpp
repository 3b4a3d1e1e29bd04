// A printf format read for the characters it can print.
#include "document/PrintfFormat.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sorted with repeats dropped, so two lists compare equal whatever order they were gathered in.
std::u32string Set(std::u32string chars)
{
    std::sort(chars.begin(), chars.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// Makes the failing format printable in a message, since an ostream takes no std::u32string.
std::string Utf8Of(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text)
        out += CodePointToUtf8(c);
    return out;
}

const std::u32string kDigits = U"0123456789";

struct FormatCase {
    std::u32string text;
    // What is left without the conversions, with %% as one %: "%%d" leaves "%d".
    std::u32string plain;
    std::u32string printed;  // as a set
    // Conversions whose characters the format cannot tell, in order and as written, flags and
    // width included.
    std::vector<std::u32string> unknown;
};

// A width pads with spaces, so "%5.1f" adds one; "%05d" pads with zeros and adds none, but in
// "%-05d" the minus overrides the zero.
const FormatCase kCases[] = {
    {U"温度%d°C", U"温度°C", kDigits + U"-", {}},
    {U"%i|%u|%o", U"||", kDigits + U"-", {}},
    {U"%o", U"", U"01234567", {}},
    {U"%x %X", U" ", kDigits + U"abcdefABCDEF", {}},
    {U"%#x", U"", kDigits + U"abcdefx", {}},
    {U"%f", U"", kDigits + U".-", {}},
    {U"%e", U"", kDigits + U".-+e", {}},
    {U"%G", U"", kDigits + U".-+E", {}},
    // flags, width, precision and length modifiers
    {U"%5.1f", U"", kDigits + U".- ", {}},
    {U"%05d", U"", kDigits + U"-", {}},
    {U"%-05d", U"", kDigits + U"- ", {}},
    {U"%+d% d", U"", kDigits + U"-+ ", {}},
    {U"%*d", U"", kDigits + U"- ", {}},
    {U"%.*f", U"", kDigits + U".-", {}},
    {U"%1$ld %2$*3$llu", U" ", kDigits + U"- ", {}},
    {U"%hhx%zu%jd%td%Lf%lf", U"", kDigits + U"abcdef-.", {}},
    {U"%n", U"", U"", {}},
    // text, not conversions
    {U"%%d", U"%d", U"", {}},
    {U"100%", U"100%", U"", {}},
    {U"%y%", U"%y%", U"", {}},
    {U"%5%", U"%5%", U"", {}},
    // characters from elsewhere
    {U"%s: %-8c%ls", U": ", U" ", {U"%s", U"%-8c", U"%ls"}},
};

TEST(PrintfFormat, ConversionsBringWhatTheyCanPrint)
{
    for (const FormatCase& c : kCases) {
        const PrintfFormat format = ReadPrintfFormat(c.text);
        EXPECT_EQ(format.plain, c.plain) << Utf8Of(c.text);
        EXPECT_EQ(Set(format.printed), Set(c.printed)) << Utf8Of(c.text);
        EXPECT_EQ(format.unknown, c.unknown) << Utf8Of(c.text);
        // "%n" prints nothing yet leaves an empty plain, so it counts; "100%" stays unchanged and
        // does not.
        EXPECT_EQ(format.bConversions, format.plain != c.text) << Utf8Of(c.text);
    }
}

}  // namespace
