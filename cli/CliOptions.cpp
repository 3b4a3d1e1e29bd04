#include "cli/CliOptions.h"

#include "document/DisplayTarget.h"
#include "document/FontFilePath.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace {

// More threads than this only add faces to open.
constexpr int kMaxJobs = 1024;

bool ParseInt(const std::string& s, int lo, int hi, int& value)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && p == end && value >= lo && value <= hi;
}

// One of the numbers 0 to nCount-1 that name the values of a setting.
template <int nCount, class Enum>
bool ParseEnum(const std::string& s, Enum& value)
{
    int n = 0;
    return ParseInt(s, 0, nCount - 1, n) && FromInt<nCount>(n, value);
}

bool ParseCell(const std::string& s, int& w, int& h)
{
    const std::size_t x = s.find_first_of("xX*");
    return x != std::string::npos && ParseInt(s.substr(0, x), 1, kMaxCellSide, w) &&
           ParseInt(s.substr(x + 1), 1, kMaxCellSide, h);
}

// A byte count, with a K (1024) or M (1024 * 1024) suffix; at least 1.
bool ParseBytes(const std::string& s, std::size_t& value)
{
    const char suffix = s.empty() ? '\0' : s.back();
    const int nShift = suffix == 'K' || suffix == 'k' ? 10 : suffix == 'M' || suffix == 'm' ? 20 : 0;
    const std::string digits = nShift ? s.substr(0, s.size() - 1) : s;
    unsigned long long n = 0;
    const char* end = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(digits.data(), end, n);
    if (ec != std::errc() || p != end || n == 0 || n > (std::numeric_limits<std::size_t>::max() >> 20))
        return false;
    value = static_cast<std::size_t>(n << nShift);
    return true;
}

// Keeps a value that must not be empty, such as a file name.
bool TakeNonEmpty(const std::string& v, std::string& field)
{
    field = v;
    return !v.empty();
}

// An include path fit for #include "PATH": printable, no quote, no
// backslash.
bool IsIncludePath(const std::string& v, ExportOptions& options)
{
    options.strLvInclude = v;
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != 0x7F;
    });
}

// One option's value: what it takes, as a message on a bad value states
// it, and its parser, false when the value is out of range.
struct ValueOption {
    std::string accepted;
    std::function<bool(CliOptions&, const std::string&)> parse;
};

const char* const kNonEmpty = "a value that is not empty";
const char* const kCIdentifier = "a C identifier: letters, digits and '_', not first a digit, no keyword";

std::string Range(int lo, int hi)
{
    return std::to_string(lo) + "-" + std::to_string(hi);
}

std::string CellForm()
{
    return "WxH, each side " + Range(1, kMaxCellSide);
}

// The names of a list's items as "a|b|c".
template <class List, class Name>
std::string JoinedNames(const List& list, Name name)
{
    std::string names;
    for (const auto& item : list)
        names += (names.empty() ? "" : "|") + std::string(name(item));
    return names;
}

std::string FormatNames()
{
    return JoinedNames(OutputFormats(), [](const FormatDescription* pFormat) { return pFormat->name; });
}

std::string TargetNames()
{
    return JoinedNames(DisplayTargets(), [](const DisplayTarget& target) { return target.strName; });
}

const std::map<std::string, ValueOption>& ValueOptions()
{
    static const std::string kCellForm = CellForm();
    static const std::map<std::string, ValueOption> s_options = {
        {"--font",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              o.settings.strFaceName = Utf8ToCp936(v);
              o.bFaceGiven = true;
              return !v.empty();
          }}},
        {"--font-file",
         {kNonEmpty, [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.settings.strFontFile); }}},
        {"--face-index",
         {Range(0, 0xFFFF),
          [](CliOptions& o, const std::string& v) {
              o.bFaceIndexGiven = true;
              return ParseInt(v, 0, 0xFFFF, o.settings.nFaceIndex);
          }}},
        {"--fallback",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              // A face name goes to code page 936, a font file's path as given.
              o.settings.fallbacks.push_back(IsFontFilePath(v) ? v : Utf8ToCp936(v));
              return !v.empty();
          }}},
        {"--size",
         {Range(1, kMaxCellSide),
          [](CliOptions& o, const std::string& v) { return ParseInt(v, 1, kMaxCellSide, o.settings.nSize); }}},
        {"--weight",
         {Range(0, 9), [](CliOptions& o, const std::string& v) { return ParseInt(v, 0, 9, o.settings.nWeightIndex); }}},
        {"--align",
         {"0-3: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right",
          [](CliOptions& o, const std::string& v) { return ParseEnum<kAlignCount>(v, o.settings.align); }}},
        {"--scan",
         {"0-5: 0 rows, high bit left; 1 rows, high bit right; 2 columns in bands of 8 rows, high bit top; "
          "3 the same, high bit bottom; 4 whole columns, high bit bottom; 5 the same, high bit top",
          [](CliOptions& o, const std::string& v) {
              return ParseEnum<kPackedScanOrderCount>(v, o.settings.scanOrder);
          }}},
        {"--format",
         {FormatNames(),
          [](CliOptions& o, const std::string& v) {
              o.bFormatGiven = true;
              const FormatDescription* pFormat = FindFormat(v);
              if (pFormat)
                  o.exportOptions.format = pFormat;
              return pFormat != nullptr;
          }}},
        {"--name",
         {kCIdentifier,
          [](CliOptions& o, const std::string& v) {
              o.exportOptions.strName = v;
              return IsCIdentifier(v);
          }}},
        {"--toolchain",
         {ToolchainNames(),
          [](CliOptions& o, const std::string& v) { return ToolchainFromName(v, o.exportOptions.toolchain); }}},
        {"--layout",
         {LibraryLayoutNames(),
          [](CliOptions& o, const std::string& v) { return LibraryLayoutFromName(v, o.exportOptions.layout); }}},
        {"--bpp",
         {"1|2|4|8",
          [](CliOptions& o, const std::string& v) {
              return ParseInt(v, 1, 8, o.exportOptions.nBpp) && IsDrawnBpp(o.exportOptions.nBpp);
          }}},
        {"--lv-include",
         {"a path without quotes, backslashes or control characters",
          [](CliOptions& o, const std::string& v) { return IsIncludePath(v, o.exportOptions); }}},
        {"--lv-fallback",
         {kCIdentifier,
          [](CliOptions& o, const std::string& v) {
              o.exportOptions.strLvFallback = v;
              return IsCIdentifier(v);
          }}},
        {"--target",
         {TargetNames(), [](CliOptions&, const std::string& v) { return FindDisplayTarget(v) != nullptr; }}},
        {"--decode",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              o.mode = CliOptions::kDecode;
              return TakeNonEmpty(v, o.strDecode);
          }}},
        {"--png", {kNonEmpty, [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strPng); }}},
        {"--cell",
         {kCellForm,
          [](CliOptions& o, const std::string& v) {
              return ParseCell(v, o.settings.cell.nWidth, o.settings.cell.nHeight);
          }}},
        {"--preview",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              o.mode = CliOptions::kPreview;
              return TakeNonEmpty(v, o.strPreviewText);
          }}},
        {"--display",
         {kCellForm,
          [](CliOptions& o, const std::string& v) { return ParseCell(v, o.display.nWidth, o.display.nHeight); }}},
        {"--show",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              o.mode = CliOptions::kShow;
              return TakeNonEmpty(v, o.strShowText);
          }}},
        {"--text",
         {kNonEmpty,
          [](CliOptions& o, const std::string& v) {
              o.bTextGiven = true;
              return TakeNonEmpty(v, o.strText);
          }}},
        {"--charset",
         {CharSetNames(),
          [](CliOptions& o, const std::string& v) {
              o.bCharSetGiven = true;
              return CharSetFromName(v, o.charSet);
          }}},
        {"--encoding",
         {TextEncodingNames(),
          [](CliOptions& o, const std::string& v) { return TextEncodingFromName(v, o.encoding); }}},
        {"--jobs",
         {Range(1, kMaxJobs), [](CliOptions& o, const std::string& v) { return ParseInt(v, 1, kMaxJobs, o.nJobs); }}},
        {"--budget",
         {"a byte count of at least 1, with an optional K or M suffix: 64K, 2M",
          [](CliOptions& o, const std::string& v) { return ParseBytes(v, o.exportOptions.nBudget); }}},
        {"-o", {kNonEmpty, [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strOutput); }}},
    };
    return s_options;
}

// The options that shape one format's file, and the flags that give them.
constexpr std::pair<std::string_view, FormatOption> kFormatOptionFlags[] = {
    {"--name", FormatOption::Name},
    {"--toolchain", FormatOption::Toolchain},
    {"--layout", FormatOption::Layout},
    {"--ascii", FormatOption::Ascii},
    {"--monospace", FormatOption::Monospace},
    {"--bpp", FormatOption::Bpp},
    {"--compress", FormatOption::Compress},
    {"--lv-include", FormatOption::LvglLinks},
    {"--lv-fallback", FormatOption::LvglLinks},
};

// The format option a flag gives, if it gives one.
unsigned FormatOptionOfFlag(std::string_view flag)
{
    for (const auto& [name, option] : kFormatOptionFlags) {
        if (name == flag)
            return static_cast<unsigned>(option);
    }
    return 0;
}

// The names of the formats that take option, as "--format a or --format b".
std::string FormatsTaking(FormatOption option)
{
    std::string names;
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (pFormat->Takes(option))
            names += (names.empty() ? "--format " : " or --format ") + std::string(pFormat->name);
    }
    return names;
}

// Why a format option given is one the chosen format does not take; empty
// when it takes them all.
std::string RefusedFormatOption(const CliOptions& o)
{
    for (const auto& [name, option] : kFormatOptionFlags) {
        if ((o.formatOptionsGiven & static_cast<unsigned>(option)) && !o.exportOptions.format->Takes(option))
            return std::string(name) + " shapes the file of " + FormatsTaking(option) + " only";
    }
    return {};
}

bool ParseFlag(const std::string& arg, CliOptions& o)
{
    if (arg == "--underline")
        o.settings.bUnderline = true;
    else if (arg == "--strikeout")
        o.settings.bStrikeOut = true;
    else if (arg == "--include-vertical")
        o.bIncludeVertical = true;
    else if (arg == "--ascii")
        o.exportOptions.bAscii = true;
    else if (arg == "--monospace")
        o.exportOptions.bMonospace = true;
    else if (arg == "--compress")
        o.exportOptions.bCompress = true;
    else if (arg == "--invert")
        o.settings.bInvert = true;
    else if (arg == "--fit")
        o.settings.bFit = true;
    else if (arg == "--progress")
        o.bProgress = true;
    else if (arg == "--list-fonts")
        o.mode = CliOptions::kListFonts;
    else
        return false;
    return true;
}

// Each --target name and what it drives, aligned after the name.
std::string TargetList()
{
    std::string text;
    for (const DisplayTarget& target : DisplayTargets()) {
        std::string line = "    " + std::string(target.strName);
        line.resize(22, ' ');
        text += line + std::string(target.strMeaning) + " (--scan " + std::to_string(ToInt(target.scanOrder)) +
                (target.bInvert ? ", --invert" : "") + ")\n";
    }
    return text;
}

// Each format's name and summary, and the options it takes.
std::string FormatList()
{
    const std::string indent(18, ' ');
    std::string text;
    for (const FormatDescription* pFormat : OutputFormats()) {
        std::string line = "      " + std::string(pFormat->name);
        line.resize(indent.size(), ' ');
        for (std::string_view rest = pFormat->summary; !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            text += line + std::string(rest.substr(0, end)) + "\n";
            rest.remove_prefix(std::min(end + 1, rest.size()));
            line = indent;
        }
        std::string flags;
        for (const auto& [name, option] : kFormatOptionFlags) {
            if (pFormat->Takes(option))
                flags += (flags.empty() ? "takes " : ", ") + std::string(name);
        }
        if (!flags.empty())
            text += indent + flags + "\n";
    }
    return text;
}

// The formats --decode reads only when named, as "a|b".
std::string UnannouncedFormats()
{
    std::string names;
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (!pFormat->recognises)
            names += (names.empty() ? "" : "|") + std::string(pFormat->name);
    }
    return names;
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& o, std::string& strError)
{
    o = CliOptions();
    bool bCellGiven = false;
    bool bScanGiven = false;
    const DisplayTarget* pTarget = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.mode = CliOptions::kHelp;
            return true;
        }
        if (arg == "--version") {
            o.mode = CliOptions::kVersion;
            return true;
        }
        o.formatOptionsGiven |= FormatOptionOfFlag(arg);
        if (ParseFlag(arg, o))
            continue;
        if (arg == "--strings-of") {
            const std::size_t nFirst = i + 1;
            while (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-'))
                o.stringsOf.push_back(args[++i]);
            if (i + 1 == nFirst) {
                strError = "--strings-of needs a file or folder";
                return false;
            }
            continue;
        }
        const auto it = ValueOptions().find(arg);
        if (it != ValueOptions().end()) {
            if (i + 1 >= args.size()) {
                strError = arg + " needs a value";
                return false;
            }
            if (!it->second.parse(o, args[++i])) {
                strError = "bad value for " + arg + ": '" + args[i] + "' (takes " + it->second.accepted + ")";
                if (arg == "--name" || arg == "--lv-fallback")
                    strError += ": " + CNameProblem(args[i]);
                return false;
            }
            bCellGiven |= arg == "--cell";
            bScanGiven |= arg == "--scan";
            if (arg == "--target")
                pTarget = FindDisplayTarget(args[i]);
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            strError = "unknown option " + arg + " (see --help)";
            return false;
        }
        if (!o.strInput.empty()) {
            strError = "more than one input file: '" + o.strInput + "' and '" + arg + "'";
            return false;
        }
        o.strInput = arg;
    }
    if (o.bFaceGiven && !o.settings.strFontFile.empty()) {
        strError = "give --font or --font-file, not both";
        return false;
    }
    if (o.bFaceIndexGiven && o.settings.strFontFile.empty()) {
        strError = "--face-index picks a face of --font-file";
        return false;
    }
    if (o.settings.fallbacks.size() > kMaxFallbacks) {
        strError = "at most " + std::to_string(kMaxFallbacks) + " --fallback faces";
        return false;
    }
    if (!bCellGiven) {
        o.settings.cell = {o.settings.nSize, o.settings.nSize};
    }
    // A target presets the order and the polarity; --scan and --invert win.
    if (pTarget && !bScanGiven)
        o.settings.scanOrder = pTarget->scanOrder;
    if (pTarget && !o.settings.bInvert)
        o.settings.bInvert = pTarget->bInvert;
    o.target = pTarget;
    // --text, --charset and --strings-of add up; INPUT stands alone.
    const bool bCharsGiven = o.bTextGiven || o.bCharSetGiven || !o.stringsOf.empty();
    const int nSources = int{!o.strInput.empty()} + int{bCharsGiven};
    if (nSources > 1 || (o.bTextGiven && o.bCharSetGiven && o.stringsOf.empty())) {
        strError = "give exactly one of INPUT, --text and --charset (--strings-of adds to --text and --charset)";
        return false;
    }
    if (o.mode == CliOptions::kHelp && nSources == 1)
        o.mode = CliOptions::kGenerate;
    if (o.mode != CliOptions::kGenerate && nSources == 1) {
        strError = "an input cannot be combined with --show, --list-fonts or --decode";
        return false;
    }
    if (o.mode == CliOptions::kGenerate || o.mode == CliOptions::kHelp || o.mode == CliOptions::kPreview) {
        strError = RefusedFormatOption(o);
        if (!strError.empty())
            return false;
    }
    if (!o.strPng.empty() && o.mode != CliOptions::kDecode && o.mode != CliOptions::kPreview) {
        strError = "--png draws what --decode reads or --preview shows";
        return false;
    }
    if (o.mode == CliOptions::kHelp) {
        strError = "no input file given (see --help)";
        return false;
    }
    return true;
}

const std::string& CliUsage()
{
    static const std::string s_usage =
        "Usage:\n"
        "  zell-cli INPUT [-o OUTPUT] [SETTINGS] [FORMAT] [--encoding E] [--ascii]\n"
        "          [--progress] [--jobs N]\n"
        "      Writes the glyph data for INPUT, a text file (.txt) or a 1-bit bitmap\n"
        "      (.bmp), to OUTPUT or to standard output. INPUT '-' reads the text from\n"
        "      standard input.\n"
        "  zell-cli --text TEXT | --charset SET [-o OUTPUT] [SETTINGS] [FORMAT] [--ascii]\n"
        "          [--progress] [--jobs N]\n"
        "      The same for the characters of TEXT, or for a whole character set:\n"
        "      gb2312 (7445 characters), gb2312-hanzi (6763), gbk (21886).\n"
        "  zell-cli --strings-of PATH... [--text TEXT] [--charset SET] [-o OUTPUT] ...\n"
        "      The same for the characters a firmware shows: the string literals of its\n"
        "      C and C++ sources (comments, character literals and #include names\n"
        "      skipped, escapes decoded), the msgstr of .po files, the string values\n"
        "      of .json files and the whole of .txt files, each read as --encoding\n"
        "      auto reads; a folder is read recursively. With --text and --charset,\n"
        "      the characters of all of them.\n"
        "  zell-cli --show TEXT [SETTINGS] [--bpp N]\n"
        "      Prints the matched face, the extent of the reference character as cx*cy,\n"
        "      for each character of TEXT its ink box (width x height, left and top\n"
        "      from the pen on the baseline) and advance, the glyph matrix of TEXT as\n"
        "      rows of '.' and '#', and its byte list.\n"
        "      With --bpp 2, 4 or 8, the anti-aliased levels instead, one character a\n"
        "      dot: ' ' none, then '.', ':', '+', '#' as ink grows (the level's hex\n"
        "      digit at 4 bits).\n"
        "  zell-cli --preview TEXT [--display WxH] [SETTINGS] [FORMAT] --png OUT.png\n"
        "      Draws TEXT into OUT.png as a display of W x H dots (default 128x64)\n"
        "      shows the bytes these settings write, a pixel a dot; with --target, as\n"
        "      that controller reads them. A proportional --format (one found by code\n"
        "      point) sets the glyphs its file holds on baselines by box and advance,\n"
        "      grey levels (--bpp) in shades.\n"
        "  zell-cli --decode FILE [--png OUT.png] [--format " +
        UnannouncedFormats() +
        " --cell WxH\n"
        "          --scan N --invert --layout L]\n"
        "      Prints each glyph of FILE as the display draws its bytes: a line with the\n"
        "      character and its GBK code, then H rows of W dots, '#' lit, '.' unlit.\n"
        "      A glyph data file or a C source states its cell, scan order and polarity;\n"
        "      bin and library files need them given. A library lists the slots that\n"
        "      hold ink. --png draws the glyphs as one picture, a pixel square per dot.\n"
        "  zell-cli --list-fonts [--include-vertical]\n"
        "      Lists the faces that cover GB2312 and the aliases (宋体 ...) that map\n"
        "      to one of them, one name a line, each usable as --font FACE.\n"
        "\n"
        "Settings:\n"
        "  --font FACE     face name (default 宋体); an unknown name draws with the\n"
        "                  nearest installed face, which is named on stderr\n"
        "  --font-file PATH  draw with a font file, installed or not: TrueType,\n"
        "                  OpenType, a collection (.ttc), BDF or PCF; instead of --font\n"
        "  --face-index N  the face of a collection --font-file draws with (default 0)\n"
        "  --fallback FACE a face that draws the characters the font lacks, at the\n"
        "                  same size and weight and on the same baseline; repeat it for\n"
        "                  more, the first that has a character draws it. FACE is a\n"
        "                  face name, or a font file when it holds a '/' (./x.ttf)\n"
        "  --size N        font size in pixels, 1-400 (default 16)\n"
        "  --weight 0-9    weight in hundreds (default 4, that is 400)\n"
        "  --underline     draw underlined\n"
        "  --strikeout     draw struck out\n"
        "  --cell WxH      glyph cell in dots, 1-400 each (default: size x size)\n"
        "  --align 0-3     corner of the cell: 0 top-left, 1 bottom-left,\n"
        "                  2 top-right, 3 bottom-right (default 0)\n"
        "  --scan 0-5      byte packing: 0 rows, high bit left; 1 rows, high bit right;\n"
        "                  2 columns in bands of 8 rows, high bit top; 3 the same, high\n"
        "                  bit bottom; 4 each column over the whole height, its bands in\n"
        "                  turn, high bit bottom; 5 the same, high bit top (default 0)\n"
        "  --invert        lit dots are 0 bits and unlit ones 1 (fill bits stay 0)\n"
        "  --fit           place the whole set by one offset so that every glyph's ink\n"
        "                  fits the cell, in the --align corner, on one baseline; when\n"
        "                  the set's ink is larger than the cell, draw at the largest\n"
        "                  size at which it fits (said in a note)\n"
        "  --target NAME   scan order and polarity of a display controller; --scan and\n"
        "                  --invert given as well win:\n" +
        TargetList() +
        "\n"
        "Format:\n"
        "  --format F      the output format, one of (default " +
        std::string(DefaultFormat().name) + "):\n" + FormatList() +
        "  --name NAME     prefix of the C names, a C identifier, no C or C++ keyword,\n"
        "                  not starting with __ or _ and a capital (default zell_WxH)\n"
        "  --toolchain T   storage of the C data: generic (const), avr (PROGMEM),\n"
        "                  sdcc (__code), c51 (Keil code, GBK comments) (default generic);\n"
        "                  it sets the limits checked and how the sizes are counted\n"
        "  --monospace     proportional glyphs all advance as far as the widest\n"
        "  --bpp N         bits a dot: 1 (default, the one-bit drawing), or 2, 4, 8 for\n"
        "                  anti-aliased grey levels, each the top bits of the coverage\n"
        "  --compress      run-length compress the glyph bitmaps (with --bpp 2 or 4,\n"
        "                  the depths LVGL decompresses)\n"
        "  --lv-include PATH  the header an LVGL font includes (default lvgl.h)\n"
        "  --lv-fallback NAME the lv_font_t an LVGL font falls back to (default none)\n"
        "  --budget B      refuse (exit 1, no file) a run whose data, glyphs and index,\n"
        "                  takes more than B bytes (K and M suffixes: 1024, 1048576)\n"
        "  --layout L      library slots: gb2312 (rows A1-F7 x A1-FE, 8178 glyphs) or\n"
        "                  gbk (leads 81-FE x trails 40-FE without 7F, 23940 glyphs);\n"
        "                  characters outside it are named on stderr (default gb2312)\n"
        "\n"
        "Other options:\n"
        "  -o OUTPUT       write to OUTPUT (replaced atomically) instead of standard output\n"
        "  --encoding E    how a text is read: auto (default: UTF-8 or UTF-16 by its\n"
        "                  BOM, UTF-8 when valid with a non-ASCII character, else GBK),\n"
        "                  gbk, utf-8 or utf-16; characters without a GBK code are left\n"
        "                  out and named on stderr\n"
        "  --ascii         also the printable ASCII characters of the text, as\n"
        "                  half-width glyphs after the others, for the formats that\n"
        "                  take it (see --format): asc<n> arrays; in a C source\n"
        "                  found by NAME_find; a library's block of all 95 after\n"
        "                  its last slot. Without it, the ASCII left out is named\n"
        "                  on stderr\n"
        "  --progress      show progress on standard error\n"
        "  --jobs N        draw on N threads, 1-1024 (default: one per online core);\n"
        "                  the output is the same for any N\n"
        "  --include-vertical  with --list-fonts, also list '@' faces\n"
        "  --version       print 'zell-cli VERSION' and exit\n"
        "  -h, --help      show this text\n"
        "\n"
        "Characters the face has no glyph for, and glyphs whose ink the cell cuts,\n"
        "are named in notes on stderr, and each fallback face's count of characters\n"
        "drawn; the run still succeeds. A last note says what was written: glyphs,\n"
        "glyph bytes, index bytes and their total.\n"
        "\n"
        "Exit status: 0 done, 1 the work failed, 2 bad arguments.\n";
    return s_usage;
}
