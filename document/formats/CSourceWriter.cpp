/*
 * Turns glyph bitmaps, picture elements and X bitmap dots into C source text, spelled for the
 * chosen toolchain. For glyphs, PlanCSourceParts first decides whether the tables are split.
 * CSourceHead then checks the codes and leaves the first glyph array open, CSourcePartBreak goes
 * before each AppendCSourceGlyph to switch arrays where needed, and CSourceTail closes the last
 * array and adds the lookup. The code table lists ASCII codes first, while the glyph rows come
 * with ASCII last, so an index means different things in the two. The pieces share no state but
 * the options, which must stay the same from head to tail.
 */
#include "document/formats/CSourceWriter.h"

#include "document/GbkCode.h"
#include "document/formats/CText.h"
#include "platform/NamedValue.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

// How each toolchain spells the types, the storage and the code read.
struct Dialect {
    // Empty when the toolchain needs no header; Opening then leaves out the include block and its
    // blank line.
    const char* pszIncludes;
    const char* pszByte;
    const char* pszWord;
    const char* pszLong;
    const char* pszBeforeName;  // storage between type and name
    const char* pszAfterName;   // storage after the declarator
    // Both are empty where flash reads like ordinary memory. For AVR the pair gives
    // pgm_read_word(&name_codes[mid]).
    const char* pszReadOpen;    // around the code table's element in the lookup
    const char* pszReadClose;
};

const Dialect& DialectOf(Toolchain toolchain)
{
    static const Dialect kGeneric = {"#include <stdint.h>\n", "uint8_t", "uint16_t", "uint32_t", "", "", "", ""};
    static const Dialect kAvr = {"#include <stdint.h>\n#include <avr/pgmspace.h>\n",
                                 "uint8_t",
                                 "uint16_t",
                                 "uint32_t",
                                 "",
                                 " PROGMEM",
                                 "pgm_read_word(&",
                                 ")"};
    static const Dialect kSdcc = {"#include <stdint.h>\n", "uint8_t", "uint16_t", "uint32_t", "__code ", "", "", ""};
    static const Dialect kC51 = {"", "unsigned char", "unsigned int", "unsigned long", "code ", "", "", ""};
    // There is no default label, so a compiler can warn when a new Toolchain value has no case
    // here.
    switch (toolchain) {
    case Toolchain::Avr:
        return kAvr;
    case Toolchain::Sdcc:
        return kSdcc;
    case Toolchain::C51:
        return kC51;
    case Toolchain::Generic:
        break;
    }
    return kGeneric;
}

std::string Upper(std::string s)
{
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char could hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool IsAsciiCode(std::uint16_t nCode)
{
    return nCode >= 0x20 && nCode <= 0x7E;
}

// The character is worked out from the code when GBK comments are asked for, otherwise the glyph's
// own text is used. The code follows, with two hex digits for ASCII and four for the rest.
std::string CharComment(const CSourceOptions& options, const CSourceGlyph& glyph)
{
    const std::string strChar = options.bGbkComments ? CharsOfCode(glyph.nCode) : glyph.strChar;
    return BlockComment(strChar + " " + HexDigits(glyph.nCode, IsAsciiCode(glyph.nCode) ? 2 : 4));
}

// Leaves the initialiser open, so whoever calls it must see that "};" follows. For AVR, the byte
// type and f_ascii_glyphs[N] give "const uint8_t f_ascii_glyphs[N] PROGMEM = {"; for SDCC, "__code
// " stands before the name instead.
std::string Declaration(const Dialect& d, const std::string& strType, const std::string& strDeclarator)
{
    return "const " + strType + " " + d.pszBeforeName + strDeclarator + d.pszAfterName + " = {\n";
}

// The header's comments and the includes.
std::string Opening(const CSourceOptions& options, const Dialect& d)
{
    std::string out;
    for (const std::string& line : options.vecHeader)
        out += BlockComment(line) + "\n";
    out += "\n";
    if (*d.pszIncludes)
        out += d.pszIncludes + std::string("\n");
    return out;
}

// nCount leaves out the ASCII glyphs, which get macros of their own below. The text ends with an
// empty line, and CSourceHead relies on that to slip in one more macro.
std::string Macros(const CSourceOptions& options, std::size_t nCount)
{
    const std::string upper = Upper(options.strName);
    std::string out = "#define " + upper + "_WIDTH " + std::to_string(options.nWidth) + "\n#define " + upper +
                      "_HEIGHT " + std::to_string(options.nHeight) + "\n#define " + upper + "_BYTES " +
                      std::to_string(options.nBytesPerGlyph) + "\n#define " + upper + "_COUNT " +
                      std::to_string(nCount) + "\n";
    // There is no ASCII height macro: both kinds of glyph share _HEIGHT, and just the width and
    // byte count differ.
    if (options.nAsciiCount > 0)
        out += "#define " + upper + "_ASCII_WIDTH " + std::to_string(options.nAsciiWidth) + "\n#define " + upper +
               "_ASCII_BYTES " + std::to_string(options.nAsciiBytes) + "\n#define " + upper + "_ASCII_COUNT " +
               std::to_string(options.nAsciiCount) + "\n";
    return out + "\n";
}

// The entries of the code table: the ASCII codes, then the others.
std::string IndexCount(const CSourceOptions& options)
{
    const std::string upper = Upper(options.strName);
    return options.nAsciiCount > 0 ? upper + "_ASCII_COUNT + " + upper + "_COUNT" : upper + "_COUNT";
}

// SplitCodeTables searches for exactly this text inside CodeTable's output, so both must go on
// using this function.
std::string CodesDeclarator(const CSourceOptions& options)
{
    return options.strName + "_codes[" + IndexCount(options) + "]";
}

// The codes must already have the ASCII ones in front, since the declared size and the lookup both
// count them first.
std::string CodeTable(const CSourceOptions& options, const Dialect& d, std::span<const std::uint16_t> codes)
{
    std::string out = Declaration(d, d.pszWord, CodesDeclarator(options));
    AppendHexRows(out, codes, {4}, 8);
    return out + "};\n\n";
}

// Near flash that PROGMEM data may use: the vectors and the C library's own
// flash data come first.
constexpr std::size_t kNearFlash = (std::size_t{64} << 10) - 4096;

// Rounds up, so a shorter last array is counted: 2500 entries at 1023 an array give 3522 / 1023 =
// 3. options.nPart must not be zero.
std::size_t PartCount(const CSourceOptions& options, std::size_t nCount)
{
    return (nCount + options.nPart - 1) / options.nPart;
}

// nPart is an array's number and must be below PartCount, or the unsigned subtraction wraps. With
// 2500 entries at 1023 an array, arrays 0 and 1 hold 1023 and array 2 holds 2500 - 2046 = 454.
std::size_t PartLength(const CSourceOptions& options, std::size_t nCount, std::size_t nPart)
{
    return std::min(options.nPart, nCount - nPart * options.nPart);
}

std::string AsciiDeclaration(const CSourceOptions& options, const Dialect& d)
{
    const std::string upper = Upper(options.strName);
    return Declaration(d, d.pszByte,
                       options.strName + "_ascii_glyphs[" + upper + "_ASCII_COUNT][" + upper + "_ASCII_BYTES]");
}

// The parameter nPart is the number of the array, while options.nPart is the entries in each. An
// unsplit source ignores both parameters and takes its size from the _COUNT macro.
std::string GlyphDeclaration(const CSourceOptions& options, const Dialect& d, std::size_t nPart, std::size_t nLength)
{
    const std::string upper = Upper(options.strName);
    if (options.nPart == 0)
        return Declaration(d, d.pszByte, options.strName + "_glyphs[" + upper + "_COUNT][" + upper + "_BYTES]");
    return Declaration(d, d.pszByte,
                       options.strName + "_glyphs_" + std::to_string(nPart) + "[" + std::to_string(nLength) + "][" +
                           upper + "_BYTES]");
}

// The code tables of a split source, one an array.
std::string SplitCodeTables(const CSourceOptions& options, const Dialect& d, std::span<const std::uint16_t> codes)
{
    std::string out = "/* avr-gcc takes arrays of up to 32767 bytes: the tables are split into arrays of\n"
                      "   " +
                      Upper(options.strName) + "_PART entries, the last shorter. */\n";
    // The split runs over all codes, ASCII included, so these arrays break at other characters
    // than the glyph arrays do. With 95 ASCII codes and 1023 entries an array, code 1100 is entry
    // 77 of code array 1, but its glyph is number 1005, still in glyph array 0.
    for (std::size_t p = 0; p < PartCount(options, codes.size()); ++p) {
        const std::size_t nLength = PartLength(options, codes.size(), p);
        std::string table = CodeTable(options, d, codes.subspan(p * options.nPart, nLength));
        const std::string whole = CodesDeclarator(options);
        // Swaps the whole-table declarator for a numbered one with a literal length, as the last
        // array may be shorter than _PART. If the text were not found, replace would throw
        // std::out_of_range.
        table.replace(table.find(whole), whole.size(),
                      options.strName + "_codes_" + std::to_string(p) + "[" + std::to_string(nLength) + "]");
        out += table;
    }
    return out;
}

}  // namespace

// Sets nCount, nPart and bFar, which the part breaks and the lookup read later, so it must run
// before them. The toolchain, glyph sizes and ASCII count have to be filled in already; nCount is
// the number of glyphs without the ASCII ones.
void PlanCSourceParts(CSourceOptions& options, std::size_t nCount)
{
    options.nCount = nCount;
    options.nPart = 0;
    options.bFar = false;
    // Keeps the division below from dividing by zero when glyphs have no bytes.
    const std::size_t nBytes = std::max<std::size_t>(options.nBytesPerGlyph, 1);
    const std::size_t nIndex = nCount + options.nAsciiCount;
    // One table over the limit splits both. 2000 glyphs of 32 bytes take 64000 bytes and are too
    // many for one array, so their 4000 bytes of codes are split as well.
    if (options.toolchain != Toolchain::Avr || (nCount * nBytes <= kLargestAvrArray && nIndex * 2 <= kLargestAvrArray))
        return;
    // Codes and glyphs share one part size, so the stricter limit wins. At 32767 bytes an array,
    // 32-byte glyphs allow 1023 entries, while one-byte glyphs are held to 16383 by the two-byte
    // codes.
    options.nPart = std::min(kLargestAvrArray / nBytes, kLargestAvrArray / 2);
    // Sums glyphs, codes and ASCII glyphs against 61440 bytes. Without ASCII, 2000 glyphs of 32
    // bytes take 64000 + 4000 and need far addresses; 1500 take 48000 + 3000 and stay near.
    options.bFar = nCount * nBytes + nIndex * 2 + options.nAsciiCount * options.nAsciiBytes > kNearFlash;
}

// Gives what must be written before glyph nIndex, or nothing while the current array goes on.
// nIndex counts in writing order, with the ASCII glyphs from options.nCount onwards.
std::string CSourcePartBreak(const CSourceOptions& options, std::size_t nIndex)
{
    // When there are none but ASCII glyphs, CSourceHead has already opened their array, so index 0
    // must not open it again.
    if (options.nAsciiCount > 0 && nIndex == options.nCount && nIndex > 0)
        return "};\n\n" + AsciiDeclaration(options, DialectOf(options.toolchain));
    // A new array starts at each multiple of nPart below nCount. The ASCII glyphs stay in a single
    // array, whose size CheckCodes limits for AVR.
    if (options.nPart == 0 || nIndex == 0 || nIndex >= options.nCount || nIndex % options.nPart != 0)
        return {};
    const std::size_t nPart = nIndex / options.nPart;
    return "};\n\n" +
           GlyphDeclaration(options, DialectOf(options.toolchain), nPart, PartLength(options, options.nCount, nPart));
}

// Writes the row whatever its length; CheckCSourceGlyph is the one that compares the byte count
// with the declared row size.
void AppendCSourceGlyph(std::string& out, const CSourceOptions& options, const CSourceGlyph& glyph)
{
    out += "    " + CharComment(options, glyph) + "\n    {";
    AppendHexList(out, glyph.bytes, {}, 16, "\n     ");
    out += "},\n";
}

namespace {

// The comment above the lookup: what it returns for which codes.
std::string FindComment(const CSourceOptions& options, const std::string& strWhat, const std::string& strAbsent)
{
    // The ASCII sentence gives the width because those glyphs differ from the others in it.
    const std::string upper = Upper(options.strName);
    const std::string strAscii = options.nAsciiCount == 0 ? std::string()
                                                          : " or of an ASCII code\n   (0x20-0x7E, " + upper +
                                                                "_ASCII_WIDTH x " + upper + "_HEIGHT dots),";
    return "/* " + strWhat + " of a GBK code (lead << 8 | trail)," + strAscii + " " + strAbsent + ". */\n";
}

// Entry mid of the code table names: an ASCII glyph, then the others.
std::string FoundGlyph(const CSourceOptions& options)
{
    const std::string& name = options.strName;
    if (options.nAsciiCount == 0)
        return name + "_glyphs[mid]";
    // No _glyphs array is declared in this case, so the lookup must not name it.
    if (options.nCount == 0)
        return name + "_ascii_glyphs[mid]";
    const std::string ascii = Upper(name) + "_ASCII_COUNT";
    // With 95 ASCII codes, mid 94 is the last ASCII glyph and mid 100 is _glyphs[5]. The rows may
    // differ in length, but both turn into byte pointers, so the two branches have one type.
    return "mid < " + ascii + " ? " + name + "_ascii_glyphs[mid] : " + name + "_glyphs[mid - " + ascii + "]";
}

// On AVR the code is read from flash here, but the returned pointer is itself a flash address, so
// users of the generated source must read the glyph through pgm_read_byte.
std::string Lookup(const CSourceOptions& options, const Dialect& d)
{
    const std::string& name = options.strName;
    const std::string word = d.pszWord;
    const std::string read = d.pszReadOpen + name + "_codes[mid]" + d.pszReadClose;
    return FindComment(options, "The glyph", "null when absent") + "const " + std::string(d.pszByte) + " *" + name +
           "_find(" + word + " gbk)\n" +
           CSearchBody({word, word, word, "gbk", IndexCount(options), read, FoundGlyph(options)});
}

// A switch over the arrays: "case p: <each(p)>" for each of them.
std::string PartSwitch(const CSourceOptions& options, std::size_t nCount, const std::string& strIndex,
                       const std::function<std::string(const std::string&)>& each)
{
    // The generated switch has no default, so callers put a fallback around it: a zero start value
    // or a return after it. With _PART at 1023, index 1100 goes to case 1.
    std::string out = "    switch (" + strIndex + " / " + Upper(options.strName) + "_PART) {\n";
    for (std::size_t p = 0; p < PartCount(options, nCount); ++p)
        out += "    case " + std::to_string(p) + ": " + each(std::to_string(p)) + "\n";
    return out + "    }\n";
}

// The lookup of split arrays: a code and a glyph by their index, then the
// binary search. Far data gives flash addresses (uint_farptr_t, read with
// pgm_read_*_far), near data pointers (read with pgm_read_*).
std::string SplitLookup(const CSourceOptions& options)
{
    // Serves AVR alone, since PlanCSourceParts sets a part size for no other toolchain.
    const std::string& name = options.strName;
    const std::string upper = Upper(name);
    const std::string glyphType = options.bFar ? "uint_farptr_t " : "const uint8_t *";
    const std::size_t nIndex = options.nCount + options.nAsciiCount;
    // Entries before the others' are the ASCII glyphs, in one array.
    std::string ascii;
    // Generated glyph functions take an index into the code table. ASCII entries return here, and
    // the subtraction turns the rest into indexes over the split glyph arrays, which do not count
    // ASCII.
    if (options.nAsciiCount > 0)
        ascii = "    if (i < " + upper + "_ASCII_COUNT)\n        return " +
                (options.bFar ? "pgm_get_far_address(" + name + "_ascii_glyphs) + (uint_farptr_t)i * " + upper +
                                    "_ASCII_BYTES;\n"
                              : name + "_ascii_glyphs[i];\n") +
                "    i -= " + upper + "_ASCII_COUNT;\n";
    std::string out = "/* Code i of the table, from the array that holds it. */\n"
                      "static uint16_t " +
                      name + "_code(uint16_t i)\n{\n";
    if (options.bFar) {
        // pgm_get_far_address needs a symbol known at link time, so each array has its own case
        // and no table of addresses is used.
        out += "    uint_farptr_t at = 0;\n" + PartSwitch(options, nIndex, "i", [&](const std::string& p) {
                   return "at = pgm_get_far_address(" + name + "_codes_" + p + "); break;";
               });
        // Codes take two bytes each. With 1023 entries an array, code 1100 is read 2 * 77 = 154
        // bytes into array 1.
        out += "    return pgm_read_word_far(at + 2UL * (i % " + upper + "_PART));\n}\n\n";
        out += "/* Where glyph i starts in flash. */\nstatic uint_farptr_t " + name + "_glyph(uint16_t i)\n{\n" + ascii;
        out += "    uint_farptr_t at = 0;\n" + PartSwitch(options, options.nCount, "i", [&](const std::string& p) {
                   return "at = pgm_get_far_address(" + name + "_glyphs_" + p + "); break;";
               });
        // For 32-byte glyphs at 1023 an array, glyph 1100 after the ASCII ones starts 77 * 32 =
        // 2464 bytes into array 1.
        out += "    return at + (uint_farptr_t)(i % " + upper + "_PART) * " + upper + "_BYTES;\n}\n\n";
        out += FindComment(options, "The flash address of the glyph",
                           "0 when absent;\n   read it with pgm_read_byte_far");
    } else {
        // Near data lies within reach of 16-bit pointers, so each case can index its array and
        // return at once; the return 0 after the switch covers an index that no case matches.
        out += PartSwitch(options, nIndex, "i", [&](const std::string& p) {
            return "return pgm_read_word(&" + name + "_codes_" + p + "[i % " + upper + "_PART]);";
        });
        out += "    return 0;\n}\n\n";
        out += "/* Glyph i, in the array that holds it. */\nstatic const uint8_t *" + name + "_glyph(uint16_t i)\n{\n" +
               ascii;
        out += PartSwitch(options, options.nCount, "i", [&](const std::string& p) {
            return "return " + name + "_glyphs_" + p + "[i % " + upper + "_PART];";
        });
        out += "    return 0;\n}\n\n";
        out += FindComment(options, "The glyph", "null when absent");
    }
    // The search is built as for a single table, but reads codes and glyphs through the two
    // generated functions, so it needs to know nothing of the split.
    return out + glyphType + name + "_find(uint16_t gbk)\n" +
           CSearchBody({"uint16_t", "uint16_t", "uint16_t", "gbk", IndexCount(options), name + "_code(mid)",
                        name + "_glyph(mid)"});
}

// Returns the first problem found, or an empty string when the codes can be written.
std::string CheckCodes(const CSourceOptions& options, std::span<const std::uint16_t> codes)
{
    if (std::string problem = CNameProblem(options.strName); !problem.empty())
        return problem;
    if (codes.empty())
        return "no glyphs to write";
    // The length is tested first, so the iterator for the ASCII prefix cannot pass the end.
    if (codes.size() < options.nAsciiCount ||
        !std::all_of(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(options.nAsciiCount), IsAsciiCode))
        return "the first " + std::to_string(options.nAsciiCount) + " codes are not all ASCII (0x20-0x7E)";
    // The ASCII array is never split, so one that is too large has to be refused.
    if (options.toolchain == Toolchain::Avr && options.nAsciiCount * options.nAsciiBytes > kLargestAvrArray)
        return "the ASCII glyphs take " + std::to_string(options.nAsciiCount * options.nAsciiBytes) +
               " bytes, more than the " + std::to_string(kLargestAvrArray) + " bytes avr-gcc takes in one array";
    // Codes must strictly rise, which also refuses duplicates; the generated binary search finds
    // nothing reliably without this order.
    for (std::size_t i = 1; i < codes.size(); ++i) {
        if (codes[i] <= codes[i - 1])
            return "codes out of order at " + CHex(codes[i], 4);
    }
    return {};
}

}  // namespace

// Parsing and listing the names both use this table, so an entry added here reaches both.
constexpr std::pair<std::string_view, Toolchain> kToolchainNames[] = {
    {"generic", Toolchain::Generic},
    {"avr", Toolchain::Avr},
    {"sdcc", Toolchain::Sdcc},
    {"c51", Toolchain::C51},
};

bool ToolchainFromName(std::string_view strName, Toolchain& toolchain)
{
    return ValueFromName(kToolchainNames, strName, toolchain);
}

std::string ToolchainNames()
{
    return NameList(kToolchainNames);
}

// On success the text ends inside an open array, ready for the first glyph row. On failure
// strError is set and the source stays empty. The options must already have been through
// PlanCSourceParts if the tables may need splitting.
CSourceResult CSourceHead(const CSourceOptions& options, std::span<const std::uint16_t> codes)
{
    CSourceResult result;
    result.strError = CheckCodes(options, codes);
    if (!result.Ok())
        return result;
    const Dialect& d = DialectOf(options.toolchain);
    std::string& out = result.strSource;
    out = Opening(options, d);
    const std::size_t nCount = codes.size() - options.nAsciiCount;
    out += Macros(options, nCount);
    if (options.nPart == 0) {
        out += CodeTable(options, d, codes);
    } else {
        // Macros ends with two newlines; inserting before the last one keeps _PART in the macro
        // block with the empty line after it. This works only while nothing else has been added
        // since Macros.
        out.insert(out.size() - 1,
                   "#define " + Upper(options.strName) + "_PART " + std::to_string(options.nPart) + "\n");
        out += SplitCodeTables(options, d, codes);
    }
    // Without other glyphs the ASCII array is the first and last one, so it is opened here and not
    // by CSourcePartBreak.
    if (nCount == 0)
        out += AsciiDeclaration(options, d);
    else
        out += GlyphDeclaration(options, d, 0, options.nPart ? PartLength(options, nCount, 0) : 0);
    return result;
}

// The expected size follows from the code: once ASCII glyphs are in use, 0x20-0x7E must have the
// ASCII byte count. A row that is too short would otherwise compile and be filled with zeros.
std::string CheckCSourceGlyph(const CSourceOptions& options, const CSourceGlyph& glyph)
{
    const bool bAscii = options.nAsciiCount > 0 && IsAsciiCode(glyph.nCode);
    const std::size_t nBytes = bAscii ? options.nAsciiBytes : options.nBytesPerGlyph;
    if (glyph.bytes.size() != nBytes)
        return "glyph " + CHex(glyph.nCode, 4) + " has " + std::to_string(glyph.bytes.size()) + " bytes, not " +
               std::to_string(nBytes);
    return {};
}

// The leading "};" closes whichever glyph array was opened last, ASCII or not.
std::string CSourceTail(const CSourceOptions& options)
{
    if (options.nPart != 0)
        return "};\n\n" + SplitLookup(options);
    return "};\n\n" + Lookup(options, DialectOf(options.toolchain));
}

// Builds the whole source in memory through the same steps a streaming caller takes. Glyphs must
// be passed with the ASCII ones at the end.
CSourceResult WriteCSource(const CSourceOptions& asked, const std::vector<CSourceGlyph>& glyphs)
{
    // The ASCII glyphs come last, their codes first.
    const std::size_t nAscii = std::min(asked.nAsciiCount, glyphs.size());
    std::vector<std::uint16_t> codes;
    // Rotates the ASCII codes to the front: with 5 glyphs, 2 of them ASCII, the order read is 3,
    // 4, 0, 1, 2. An empty list skips the loop, so there is no modulo by zero, and CheckCodes
    // reports it.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        codes.push_back(glyphs[(i + glyphs.size() - nAscii) % glyphs.size()].nCode);
    CSourceOptions options = asked;
    PlanCSourceParts(options, codes.size() - nAscii);
    CSourceResult result = CSourceHead(options, codes);
    // Stops after the first glyph of the wrong size. Its row is still appended, but the text is
    // cleared below, so a failed result carries no partial source.
    for (std::size_t i = 0; i < glyphs.size() && result.Ok(); ++i) {
        result.strError = CheckCSourceGlyph(options, glyphs[i]);
        result.strSource += CSourcePartBreak(options, i);
        AppendCSourceGlyph(result.strSource, options, glyphs[i]);
    }
    if (!result.Ok())
        result.strSource.clear();
    else
        result.strSource += CSourceTail(options);
    return result;
}

// Opens a picture's array for AppendCPictureElements and CPictureArrayTail to fill and close.
// Picture arrays are not split, so an AVR one over the limit is an error. _BYTES is the whole
// picture here: 5000 elements of 16 bits give 10000.
CSourceResult CPictureArrayHead(const CSourceOptions& options, const CPictureElements& pixels)
{
    CSourceResult result;
    const Dialect& d = DialectOf(options.toolchain);
    const std::size_t nBytes = pixels.nCount * static_cast<std::size_t>(pixels.nBits / 8);
    if (options.toolchain == Toolchain::Avr && nBytes > kLargestAvrArray) {
        result.strError = "avr-gcc takes arrays of up to " + std::to_string(kLargestAvrArray) +
                          " bytes, and the picture's take " + std::to_string(nBytes) + ": choose a smaller --resize";
        return result;
    }
    std::string& out = result.strSource;
    out = Opening(options, d);
    const std::string upper = Upper(options.strName);
    out += "#define " + upper + "_WIDTH " + std::to_string(options.nWidth) + "\n#define " + upper + "_HEIGHT " +
           std::to_string(options.nHeight) + "\n#define " + upper + "_BYTES " + std::to_string(nBytes) + "\n\n";
    out += BlockComment(pixels.strLayout) + "\n";
    const char* pszType = pixels.nBits == 32 ? d.pszLong : pixels.nBits == 16 ? d.pszWord : d.pszByte;
    out += Declaration(d, pszType, options.strName + "_pixels[" + std::to_string(pixels.nCount) + "]");
    return result;
}

// nWritten must start at zero and be handed on unchanged between calls, as it decides the
// separators. Each one goes before its element, so a chunk may end anywhere in a row: at 16 bits,
// element 12 starts the second row even if it opens a new call.
void AppendCPictureElements(std::string& out, std::span<const std::uint32_t> elements, int nBits, std::size_t& nWritten)
{
    // Rows as AppendHexRows lays them out, counted across the calls.
    const std::size_t nPerRow = nBits == 32 ? 8 : nBits == 16 ? 12 : 16;
    for (const std::uint32_t element : elements) {
        out.append(nWritten == 0 ? "    " : nWritten % nPerRow == 0 ? ",\n    " : ", ");
        AppendCHex(out, element, {nBits / 4});
        ++nWritten;
    }
}

// Adds the comma after the last element, which the appending leaves out, and none when the array
// is empty.
std::string CPictureArrayTail(std::size_t nWritten)
{
    return nWritten == 0 ? "};\n" : ",\n};\n";
}

// Follows the X bitmap layout, with lower-case _width and _height suffixes, so the toolchain
// matters just for AVR. There the array is const as well, because avr-gcc refuses PROGMEM on data
// that is not.
std::string XbmSource(const CSourceOptions& options, std::span<const std::uint8_t> rows)
{
    const bool bAvr = options.toolchain == Toolchain::Avr;
    std::string out = "#define " + options.strName + "_width " + std::to_string(options.nWidth) + "\n#define " +
                      options.strName + "_height " + std::to_string(options.nHeight) + "\n";
    out += std::string(bAvr ? "static const unsigned char " : "static unsigned char ") + options.strName + "_bits[]" +
           (bAvr ? " PROGMEM" : "") + " = {\n   ";
    AppendHexList(out, rows, {2, HexCase::Lower}, 12, "\n   ");
    return out + " };\n";
}
