#include "document/SourceStrings.h"

#include "document/LvglSymbols.h"
#include "document/PrintfFormat.h"
#include "files/FileOps.h"
#include "platform/Cp936.h"
#include "platform/TextDecoder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Source files are read whole; none a firmware holds comes near this.
constexpr std::size_t kMaxSourceFileBytes = std::size_t{64} << 20;

enum class Kind { None, CSource, Po, Json, Python, Text };

constexpr std::string_view kCExtensions[] = {".c",  ".h",   ".cc",  ".cpp", ".cxx", ".c++",
                                             ".hh", ".hpp", ".hxx", ".h++", ".ino", ".inl"};
constexpr std::string_view kOtherExtensions[] = {".po", ".json", ".txt"};

Kind KindOfName(std::string_view strName)
{
    std::string ext = fs::path(strName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(c | 0x20); });
    if (std::find(std::begin(kCExtensions), std::end(kCExtensions), ext) != std::end(kCExtensions))
        return Kind::CSource;
    if (ext == ".po")
        return Kind::Po;
    if (ext == ".json")
        return Kind::Json;
    if (ext == ".py")
        return Kind::Python;
    if (ext == ".txt")
        return Kind::Text;
    return Kind::None;
}

bool IsHexDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'f');
}

int HexValue(char32_t c)
{
    // Right only for a character already known to be a digit of the base, as TakeNumber checks
    // first. 'B' | 0x20 is 'b', which gives 1 + 10 = 11.
    return c <= U'9' ? static_cast<int>(c - U'0') : static_cast<int>((c | 0x20) - U'a' + 10);
}

bool IsIdentifierChar(char32_t c)
{
    return c == U'_' || (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z');
}

// Reads a text from one position on.
class Scanner {
public:
    explicit Scanner(const std::u32string& text) : m_text(text) {}

    bool AtEnd() const { return m_i >= m_text.size(); }
    // Past the end this gives 0 and does not fail, so loops that look ahead for blanks or digits
    // stop there without a bounds check of their own.
    char32_t Peek(std::size_t ahead = 0) const { return m_i + ahead < m_text.size() ? m_text[m_i + ahead] : 0; }
    char32_t Take() { return AtEnd() ? 0 : m_text[m_i++]; }
    void SkipPast(std::u32string_view end)
    {
        const std::size_t at = m_text.find(end, m_i);
        // Without the terminator the rest of the text is skipped, so an unclosed comment runs to
        // the end of the file.
        m_i = at == std::u32string::npos ? m_text.size() : at + end.size();
    }
    std::size_t Position() const { return m_i; }

    // The value of up to nMax digits of the base; nMax 0 is no limit.
    char32_t TakeNumber(int nBase, int nMax)
    {
        // The first character that is no digit stays unread for the caller, and no digit at all
        // gives 0. The arithmetic is unsigned, so a very long run of digits wraps modulo 2^32.
        char32_t value = 0;
        for (int n = 0; (nMax == 0 || n < nMax) && !AtEnd(); ++n) {
            const char32_t c = Peek();
            if (nBase == 16 ? !IsHexDigit(c) : (c < U'0' || c > U'7'))
                break;
            value = value * static_cast<char32_t>(nBase) + static_cast<char32_t>(HexValue(c));
            ++m_i;
        }
        return value;
    }

private:
    const std::u32string& m_text;
    std::size_t m_i = 0;
};

// A decoded literal: narrow ones gather bytes (their escapes give bytes of
// the execution character set), wide ones code points.
class Literal {
public:
    explicit Literal(bool bWide) : m_bWide(bWide) {}

    void AddChar(char32_t c)
    {
        // A narrow literal takes a character as its UTF-8 bytes, so that it can stand beside bytes
        // from escapes and be decoded with them in one go.
        if (m_bWide)
            m_wide.push_back(c);
        else
            m_bytes += CodePointToUtf8(c);
    }
    void AddUnit(char32_t value)
    {
        // An escape gives one byte of a narrow literal, not a character: \xE4\xBD\xA0 must stay
        // three bytes for AppendTo to decode them together as U+4F60. AddChar would encode each of
        // the three by itself.
        if (m_bWide)
            m_wide.push_back(value);
        else
            m_bytes.push_back(static_cast<char>(value & 0xFF));
    }
    // A narrow literal's bytes read as UTF-8 when they are, else as GBK.
    void AppendTo(std::u32string& chars) const
    {
        if (m_bWide) {
            chars += m_wide;
            return;
        }
        // The decoder's message is dropped: a literal that does not decode cleanly does not fail
        // its file.
        std::string strError;
        chars += DecodeCodePoints(m_bytes, TextEncoding::Auto, strError);
    }

private:
    bool m_bWide;
    std::string m_bytes;
    std::u32string m_wide;
};

// One escape after its backslash, C's and JSON's alike.
void TakeEscape(Scanner& in, Literal& literal)
{
    const char32_t c = in.Take();
    switch (c) {
    case U'n':
        literal.AddChar(U'\n');
        return;
    case U't':
        literal.AddChar(U'\t');
        return;
    case U'r':
        literal.AddChar(U'\r');
        return;
    case U'a':
        literal.AddChar(U'\a');
        return;
    case U'b':
        literal.AddChar(U'\b');
        return;
    case U'f':
        literal.AddChar(U'\f');
        return;
    case U'v':
        literal.AddChar(U'\v');
        return;
    case U'x':
        literal.AddUnit(in.TakeNumber(16, 0));
        return;
    case U'u':
        literal.AddChar(in.TakeNumber(16, 4));
        return;
    case U'U':
        literal.AddChar(in.TakeNumber(16, 8));
        return;
    case U'\n':
        return;  // a line continued
    default:
        break;
    }
    // An octal escape has at most three digits and the first is already taken, so the loop reads
    // two more at most: \101 gives (1 * 8 + 0) * 8 + 1 = 65, the letter A.
    if (c >= U'0' && c <= U'7') {
        char32_t value = c - U'0';
        for (int n = 0; n < 2 && in.Peek() >= U'0' && in.Peek() <= U'7'; ++n)
            value = value * 8 + (in.Take() - U'0');
        literal.AddUnit(value);
        return;
    }
    // What is left stands for itself, such as an escaped quote, backslash or JSON's \/.
    literal.AddChar(c);
}

// A quoted string after its opening quote, up to the closing one.
void TakeQuoted(Scanner& in, char32_t quote, Literal& literal)
{
    while (!in.AtEnd()) {
        const char32_t c = in.Take();
        // A line break closes the string too, so a stray quote, such as the apostrophe in an
        // #error message, costs the rest of its line and not the rest of the file.
        if (c == quote || c == U'\n')
            return;
        if (c == U'\\')
            TakeEscape(in, literal);
        else
            literal.AddChar(c);
    }
}

// A raw string R"delim( ... )delim" after its opening quote.
void TakeRaw(Scanner& in, const std::u32string& text, Literal& literal)
{
    std::u32string delim;
    // C++ allows a delimiter of at most 16 characters, so the limit also stops the scan where no
    // parenthesis follows.
    while (!in.AtEnd() && in.Peek() != U'(' && delim.size() < 16)
        delim.push_back(in.Take());
    in.Take();
    const std::u32string end = U")" + delim + U"\"";
    const std::size_t start = in.Position();
    in.SkipPast(end);
    // Position() lies after the terminator, whose length is taken off again: for R"(ab)" the scan
    // ends 4 past start, the terminator is 2 long, and the 2 characters ab remain. The inner
    // std::min keeps stop from falling below start.
    const std::size_t stop = std::min(text.size(), in.Position() - std::min(in.Position() - start, end.size()));
    for (std::size_t i = start; i < stop; ++i)
        literal.AddChar(text[i]);
}

// The identifier just before position i (a literal's prefix: u8, u, U, L, R).
std::u32string PrefixBefore(const std::u32string& text, std::size_t i)
{
    std::size_t start = i;
    while (start > 0 && IsIdentifierChar(text[start - 1]))
        --start;
    return text.substr(start, i - start);
}

// Where a file's strings go: their characters, and the %s and %c
// conversions, named by file and line, whose characters they do not show.
class StringSink {
public:
    StringSink(std::string_view strFileName, const std::u32string& text, SourceStrings& out)
        : m_strFileName(strFileName), m_text(text), m_out(out)
    {
    }

    void AddChar(char32_t c) { m_out.chars.push_back(c); }

    // A string that starts at position at. Its conversions' characters are
    // added whatever it is, as it may reach a printf through a macro or a
    // variable; only one that is surely a format loses its conversions' own
    // text ("%d" prints digits, never a 'd').
    void AddString(const std::u32string& str, bool bSurelyFormat, std::size_t at)
    {
        const PrintfFormat format = ReadPrintfFormat(str);
        m_out.chars += bSurelyFormat && format.bConversions ? format.plain : str;
        m_out.chars += format.printed;
        if (format.unknown.empty())
            return;
        const std::size_t nLine = LineOf(at);
        for (const std::u32string& conversion : format.unknown) {
            std::string strNote = std::string(m_strFileName) + ":" + std::to_string(nLine) + " ";
            for (const char32_t c : conversion)
                strNote += CodePointToUtf8(c);
            m_out.unknownConversions.push_back(std::move(strNote));
        }
    }

private:
    // The line (from 1) of a position; strings come in file order, so the
    // count goes on from the last one.
    std::size_t LineOf(std::size_t at)
    {
        if (at < m_countedTo) {
            m_countedTo = 0;
            m_nLine = 1;
        }
        const auto begin = m_text.begin() + static_cast<std::ptrdiff_t>(m_countedTo);
        m_nLine += static_cast<std::size_t>(std::count(begin, m_text.begin() + static_cast<std::ptrdiff_t>(at), U'\n'));
        m_countedTo = at;
        return m_nLine;
    }

    std::string_view m_strFileName;
    const std::u32string& m_text;
    SourceStrings& m_out;
    std::size_t m_countedTo = 0;
    std::size_t m_nLine = 1;
};

// Whether the '(' at position i opens a call of a printf-like function:
// its name ends in "printf" (snprintf, Serial.printf, lv_snprintf) or in
// "_fmt" (lv_label_set_text_fmt).
bool OpensFormatCall(const std::u32string& text, std::size_t i)
{
    while (i > 0 && (text[i - 1] == U' ' || text[i - 1] == U'\t' || text[i - 1] == U'\n' || text[i - 1] == U'\r'))
        --i;
    const std::u32string name = PrefixBefore(text, i);
    return name.ends_with(U"printf") || name.ends_with(U"_fmt");
}

// An LV_SYMBOL_* name that starts at position at brings its code point.
void TakeSymbol(const std::u32string& text, std::size_t at, StringSink& sink)
{
    if (at > 0 && IsIdentifierChar(text[at - 1]))
        return;
    std::size_t end = at;
    while (end < text.size() && IsIdentifierChar(text[end]))
        ++end;
    if (const char32_t c = LvglSymbolCodePoint(std::u32string_view(text).substr(at, end - at)))
        sink.AddChar(c);
}

void AppendCStrings(const std::u32string& text, StringSink& sink)
{
    Scanner in(text);
    bool bLineStart = true;
    std::vector<bool> calls;  // for each open parenthesis, whether it is a printf-like call
    while (!in.AtEnd()) {
        const std::size_t at = in.Position();
        const char32_t c = in.Take();
        if (c == U'/' && in.Peek() == U'/') {
            in.SkipPast(U"\n");
        } else if (c == U'/' && in.Peek() == U'*') {
            in.SkipPast(U"*/");
        } else if (c == U'#' && bLineStart) {
            // The names of #include are file names, not text.
            std::size_t n = 0;
            while (in.Peek(n) == U' ' || in.Peek(n) == U'\t')
                ++n;
            if (std::u32string_view(text).substr(std::min(text.size(), at + 1 + n)).starts_with(U"include"))
                in.SkipPast(U"\n");
        } else if (c == U'\'') {
            // A digit separator (1'000) inside a number, else a character literal.
            const std::u32string prefix = PrefixBefore(text, at);
            if (prefix.empty() || !(prefix[0] >= U'0' && prefix[0] <= U'9')) {
                Literal skipped(true);
                TakeQuoted(in, U'\'', skipped);
            }
        } else if (c == U'"') {
            const std::u32string prefix = PrefixBefore(text, at);
            const bool bWide = (prefix.starts_with(U"u") && !prefix.starts_with(U"u8")) || prefix.starts_with(U"U") ||
                               prefix.starts_with(U"L");
            Literal literal(bWide);
            if (prefix.ends_with(U"R"))
                TakeRaw(in, text, literal);
            else
                TakeQuoted(in, U'"', literal);
            std::u32string str;
            literal.AppendTo(str);
            sink.AddString(str, !calls.empty() && calls.back(), at);
        } else if (c == U'(') {
            calls.push_back(OpensFormatCall(text, at));
        } else if (c == U')' && !calls.empty()) {
            calls.pop_back();
        } else if (c == U'L') {
            TakeSymbol(text, at, sink);
        }
        if (c == U'\n')
            bLineStart = true;
        else if (c != U' ' && c != U'\t')
            bLineStart = false;
    }
}

// The strings of msgstr and its continuation lines.
void AppendPoStrings(const std::u32string& text, StringSink& sink)
{
    bool bInMsgstr = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        const std::size_t lineStart = start;
        std::u32string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(U" \t\r");
        if (first == std::u32string::npos)
            continue;
        line.erase(0, first);
        if (line.starts_with(U"msgstr"))
            bInMsgstr = true;
        else if (!line.starts_with(U"\""))
            bInMsgstr = false;
        const std::size_t quote = line.find(U'"');
        if (!bInMsgstr || quote == std::u32string::npos)
            continue;
        Scanner in(line);
        while (in.Position() <= quote)
            in.Take();
        Literal literal(true);
        TakeQuoted(in, U'"', literal);
        std::u32string str;
        literal.AppendTo(str);
        sink.AddString(str, false, lineStart);
    }
}

// UTF-16 surrogate pairs of \u escapes joined into code points.
std::u32string JoinSurrogates(const std::u32string& units)
{
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t c = units[i];
        const bool bPair = c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                           units[i + 1] < 0xE000;
        if (bPair) {
            // TakeEscape yields the halves of an escaped pair as two units: D83D and DE00 give
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (c < 0xD800 || c >= 0xE000) {
            // Half a pair on its own is no character and is left out.
            out.push_back(c);
        }
    }
    return out;
}

// The strings that are values, not keys: a key is followed by a colon.
void AppendJsonStrings(const std::u32string& text, StringSink& sink)
{
    Scanner in(text);
    while (!in.AtEnd()) {
        const std::size_t at = in.Position();
        if (in.Take() != U'"')
            continue;
        std::u32string value;
        Literal literal(true);
        TakeQuoted(in, U'"', literal);
        literal.AppendTo(value);
        std::size_t n = 0;
        while (in.Peek(n) == U' ' || in.Peek(n) == U'\t' || in.Peek(n) == U'\n' || in.Peek(n) == U'\r')
            ++n;
        if (in.Peek(n) != U':')
            sink.AddString(JoinSurrogates(value), false, at);
    }
}

// The letters of a Python string's prefix: r (raw), b (bytes), f
// (formatted), u; empty when what stands before the quote is no prefix.
std::u32string PythonPrefix(const std::u32string& text, std::size_t at)
{
    std::u32string prefix = PrefixBefore(text, at);
    for (char32_t& c : prefix) {
        c |= 0x20;
        if (c != U'r' && c != U'b' && c != U'f' && c != U'u')
            return {};
    }
    return prefix;
}

// One escape of a Python string after its backslash: \x takes two digits
// and gives a code point, \N{NAME} is left out.
void TakePythonEscape(Scanner& in, Literal& literal)
{
    if (in.Peek() == U'x') {
        in.Take();
        literal.AddChar(in.TakeNumber(16, 2));
    } else if (in.Peek() == U'N' && in.Peek(1) == U'{') {
        in.SkipPast(U"}");
    } else {
        TakeEscape(in, literal);
    }
}

// A Python string after its opening quotes, up to the closing ones; a
// formatted string's {fields} are left out, its {{ and }} are braces.
void TakePythonString(Scanner& in, std::u32string_view close, const std::u32string& prefix, Literal& literal)
{
    const bool bRaw = prefix.find(U'r') != std::u32string::npos;
    const bool bFormatted = prefix.find(U'f') != std::u32string::npos;
    int nDepth = 0;  // braces open in a formatted string's field
    while (!in.AtEnd()) {
        if (in.Peek() == close[0] && (close.size() == 1 || (in.Peek(1) == close[0] && in.Peek(2) == close[0]))) {
            for (std::size_t i = 0; i < close.size(); ++i)
                in.Take();
            return;
        }
        const char32_t c = in.Take();
        if (c == U'\n' && close.size() == 1)
            return;
        if (bFormatted && (c == U'{' || c == U'}') && in.Peek() == c && nDepth == 0) {
            literal.AddChar(in.Take());
        } else if (bFormatted && (c == U'{' || (c == U'}' && nDepth > 0))) {
            nDepth += c == U'{' ? 1 : -1;
        } else if (c == U'\\' && !bRaw) {
            TakePythonEscape(in, literal);
        } else if (nDepth == 0) {
            literal.AddChar(c);
            if (c == U'\\' && !in.AtEnd())
                literal.AddChar(in.Take());
        }
    }
}

// The str literals of Python source, comments and bytes literals skipped.
void AppendPythonStrings(const std::u32string& text, StringSink& sink)
{
    Scanner in(text);
    while (!in.AtEnd()) {
        const std::size_t at = in.Position();
        const char32_t c = in.Take();
        if (c == U'#') {
            in.SkipPast(U"\n");
            continue;
        }
        if (c != U'\'' && c != U'"')
            continue;
        const std::u32string prefix = PythonPrefix(text, at);
        const bool bTriple = in.Peek() == c && in.Peek(1) == c;
        if (bTriple) {
            in.Take();
            in.Take();
        }
        const std::u32string close(bTriple ? 3 : 1, c);
        Literal literal(true);
        TakePythonString(in, close, prefix, literal);
        std::u32string str;
        literal.AppendTo(str);
        if (prefix.find(U'b') == std::u32string::npos)
            sink.AddString(str, false, at);
    }
}

void Normalise(std::u32string& chars)
{
    // Values above 0x10FFFF can come from long \x or \U escapes. The sort must come before
    // std::unique, which drops only neighbouring repeats.
    std::erase_if(chars, [](char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF; });
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
}

// Adds the sorted distinct characters of found to chars, sorted and
// distinct too.
void Merge(std::u32string& chars, const std::u32string& found)
{
    std::u32string merged;
    merged.reserve(chars.size() + found.size());
    std::set_union(chars.begin(), chars.end(), found.begin(), found.end(), std::back_inserter(merged));
    chars = std::move(merged);
}

// Adds one file's characters and conversions to out; empty, or why it could
// not be read. Only the distinct characters stay: the file's bytes and text
// are dropped before the next file is read.
std::string ReadSourceFile(const std::string& strPath, SourceStrings& out)
{
    std::u32string text;
    {
        std::string bytes;
        const Outcome read = ReadWholeFile(strPath, bytes, kMaxSourceFileBytes);
        if (!read.Ok())
            return strPath + ": cannot be read: " + read.strReason;
        std::string strError;
        text = DecodeCodePoints(bytes, TextEncoding::Auto, strError);
        if (!strError.empty())
            return strPath + ": " + strError;
    }
    SourceStrings found;
    AppendStringsOfText(strPath, text, found);
    text = std::u32string();
    Normalise(found.chars);
    Merge(out.chars, found.chars);
    out.unknownConversions.insert(out.unknownConversions.end(), found.unknownConversions.begin(),
                                  found.unknownConversions.end());
    return {};
}

// Why a path cannot be read, in the system's words but for a missing one.
std::string PathProblem(const std::string& strPath, const std::error_code& ec)
{
    if (ec == std::errc::no_such_file_or_directory)
        return strPath + ": no such file or folder";
    return strPath + ": cannot be read: " + ec.message();
}

// Adds the files of a kind read in a folder and its subfolders (links to
// folders are not followed); empty, or why a folder could not be read,
// naming it.
std::string CollectSourceFiles(const fs::path& folder, std::vector<std::string>& files)
{
    std::error_code ec;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ecType;
        if (it->is_directory(ecType) && !it->is_symlink(ecType))
            subfolders.push_back(it->path());
        else if (it->is_regular_file(ecType) && KindOfName(it->path().string()) != Kind::None)
            files.push_back(it->path().string());
    }
    if (ec)
        return PathProblem(folder.string(), ec);
    for (const fs::path& subfolder : subfolders)
        if (std::string strError = CollectSourceFiles(subfolder, files); !strError.empty())
            return strError;
    return {};
}

}  // namespace

std::string SourceFilePatterns()
{
    std::string patterns;
    using Extensions = std::span<const std::string_view>;
    for (const Extensions extensions : {Extensions(kCExtensions), Extensions(kOtherExtensions)}) {
        for (const std::string_view ext : extensions)
            patterns.append(patterns.empty() ? "*" : " *").append(ext);
    }
    return patterns;
}

bool IsStringsFileName(std::string_view strFileName)
{
    const Kind kind = KindOfName(strFileName);
    return kind == Kind::CSource || kind == Kind::Po || kind == Kind::Json;
}

bool AppendStringsOfText(std::string_view strFileName, const std::u32string& text, SourceStrings& out)
{
    StringSink sink(strFileName, text, out);
    switch (KindOfName(strFileName)) {
    case Kind::CSource:
        AppendCStrings(text, sink);
        return true;
    case Kind::Po:
        AppendPoStrings(text, sink);
        return true;
    case Kind::Json:
        AppendJsonStrings(text, sink);
        return true;
    case Kind::Python:
        AppendPythonStrings(text, sink);
        return true;
    case Kind::Text:
        out.chars += text;
        return true;
    case Kind::None:
        break;
    }
    return false;
}

SourceFiles SourceFilesOf(const std::vector<std::string>& paths)
{
    SourceFiles out;
    for (const std::string& strPath : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(strPath, ec);
        if (!ec && status.type() == fs::file_type::not_found)
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        if (ec) {
            out.strError = PathProblem(strPath, ec);
            return out;
        }
        if (fs::is_directory(status)) {
            std::vector<std::string> files;
            out.strError = CollectSourceFiles(strPath, files);
            if (!out.strError.empty())
                return out;
            std::sort(files.begin(), files.end());
            out.files.insert(out.files.end(), files.begin(), files.end());
        } else if (KindOfName(strPath) == Kind::None) {
            out.strError = strPath + ": not a C or C++ source, .po, .json or .txt file";
            return out;
        } else {
            out.files.push_back(strPath);
        }
    }
    return out;
}

SourceStrings StringsOfSources(const std::vector<std::string>& paths)
{
    SourceStrings out;
    const SourceFiles sources = SourceFilesOf(paths);
    out.strError = sources.strError;
    for (const std::string& strFile : sources.files) {
        if (!out.Ok())
            break;
        out.strError = ReadSourceFile(strFile, out);
    }
    return out;
}
