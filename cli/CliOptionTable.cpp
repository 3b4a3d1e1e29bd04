/*
 * Builds the one table of command-line options and answers lookups in it by flag, by config key
 * and by format. Each entry pairs its texts with a parse function that turns a value into fields
 * of CliOptions and returns false to refuse it. Small helpers make an entry, wrappers set one more
 * field on it, and a function for each group lists the entries, which are joined on first use and
 * then stay unchanged. Many parse functions store before they check, so a CliOptions is meaningful
 * only if no parse returned false.
 */
#include "cli/CliOptionTable.h"

#include "cli/CliOptions.h"
#include "document/CodePointRanges.h"
#include "document/DisplayTarget.h"
#include "document/FontFilePath.h"
#include "document/PixelColour.h"
#include "document/RangeFace.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

namespace {

// More threads than this only add faces to open.
constexpr int kMaxJobs = 1024;

// Accepts the text only when from_chars consumes all of it, so "12px", " 12", "+12" and an empty
// string are refused. The number is stored before the range test: with lo 1 and hi 400, "500"
// returns false but leaves 500 in value.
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
    // The number goes into a local first, so text that is no number in range leaves value as it
    // was. The count is one past the highest number taken: a count of 4 accepts 0 to 3.
    int n = 0;
    return ParseInt(s, 0, nCount - 1, n) && FromInt<nCount>(n, value);
}

// Splits at the first x, X or *, so "16x32" gives w 16 and h 32. A second separator stays in the
// height's text, where ParseInt refuses it, as it does an empty side in "16x". When only the
// height is bad, w has already been changed.
bool ParseCell(const std::string& s, int& w, int& h)
{
    // Kept as an index and tested against npos before use, because a text with no separator, such
    // as "16", has no second side to cut out.
    const std::size_t x = s.find_first_of("xX*");
    return x != std::string::npos && ParseInt(s.substr(0, x), 1, kMaxCellSide, w) &&
           ParseInt(s.substr(x + 1), 1, kMaxCellSide, h);
}

// A byte count, with a K (1024) or M (1024 * 1024) suffix; at least 1.
bool ParseBytes(const std::string& s, std::size_t& value)
{
    // back() is undefined on an empty string, so that case gets a zero suffix and goes on to fail
    // in from_chars.
    const char suffix = s.empty() ? '\0' : s.back();
    // The suffix becomes a shift, 10 for K and 20 for M: "64K" is 64 << 10 = 65536 and "2M" is 2
    // << 20 = 2097152.
    const int nShift = suffix == 'K' || suffix == 'k' ? 10 : suffix == 'M' || suffix == 'm' ? 20 : 0;
    // Only a recognised suffix is cut off. Any other trailing letter stays in the digits and makes
    // the p != end test below refuse the text, and a lone "K" leaves no digits and is refused too.
    const std::string digits = nShift ? s.substr(0, s.size() - 1) : s;
    unsigned long long n = 0;
    const char* end = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(digits.data(), end, n);
    // The bound is that of the largest shift, 20, whatever the suffix, so the shift below cannot
    // overflow size_t. value is written only after these tests, and keeps its old content when the
    // text is refused.
    if (ec != std::errc() || p != end || n == 0 || n > (std::numeric_limits<std::size_t>::max() >> 20))
        return false;
    value = static_cast<std::size_t>(n << nShift);
    return true;
}

// Keeps a value that must not be empty, such as a file name.
bool TakeNonEmpty(const std::string& v, std::string& field)
{
    // Stored even when empty; the return value alone tells the caller that the text was refused.
    field = v;
    return !v.empty();
}

// "RANGES=FACE": the code points FACE draws first.
bool TakeRangeFace(CliOptions& o, const std::string& v)
{
    // Parsed into an optional first, so a text that does not parse adds no entry to rangeFaces.
    // Each valid one is appended, which is what lets --range-face be repeated.
    std::optional<RangeFace> rangeFace = ParseRangeFace(v);
    if (rangeFace)
        o.settings.rangeFaces.push_back(std::move(*rangeFace));
    // The optional still counts as filled after its content was moved out above, so this reports
    // the parse result correctly.
    return rangeFace.has_value();
}

const char* const kNonEmpty = "a value that is not empty";
// A namespace-scope string that is copied into the --name entry when the table is built. The first
// CliOptionTable() call therefore has to come after this file's own statics are initialised, not
// from another file's static initialiser.
const std::string kCIdentifier(kCIdentifierForm);

// Spells the bounds as the accepted text, so Range(0, 9) gives "0-9". Callers should pass the same
// two bounds to ParseInt, or the text and the check drift apart.
std::string Range(int lo, int hi)
{
    return std::to_string(lo) + "-" + std::to_string(hi);
}

// Uses the limit that ParseCell checks each side against, so options parsed by ParseCell can share
// this text.
std::string CellForm()
{
    return "WxH, each side " + Range(1, kMaxCellSide);
}

// The names of a list's items as "a|b|c".
template <class List, class Name>
std::string JoinedNames(const List& list, Name name)
{
    // The separator goes before each name but the first, which is recognised by names still being
    // empty. An empty list gives an empty string.
    std::string names;
    for (const auto& item : list)
        names += (names.empty() ? "" : "|") + std::string(name(item));
    return names;
}

// Taken from the list of formats itself, so a format added there appears in the accepted text with
// no change here.
std::string FormatNames()
{
    return JoinedNames(OutputFormats(), [](const FormatDescription* pFormat) { return pFormat->name; });
}

// Works as FormatNames does, over the display targets, which are objects here and not pointers.
std::string TargetNames()
{
    return JoinedNames(DisplayTargets(), [](const DisplayTarget& target) { return target.strName; });
}

using Parser = std::function<bool(CliOptions&, const std::string&)>;

// Makes an entry that takes no value: its parse ignores the string and returns true, so a switch
// cannot be refused. valueName, values and accepted keep the defaults of CliOption. The designated
// initialisers must follow the order in which CliOption declares its fields.
CliOption Switch(std::string flag, HelpSection section, std::string help, std::function<void(CliOptions&)> set)
{
    return {.flags = {std::move(flag)},
            .help = std::move(help),
            .section = section,
            .parse = [set = std::move(set)](CliOptions& o, const std::string&) {
                set(o);
                return true;
            }};
}

// Makes an entry that takes one value. accepted is only text, while parse does the checking, so
// whoever changes one must change the other.
CliOption Value(std::string flag, std::string valueName, HelpSection section, std::string help, std::string accepted,
                Parser parse)
{
    return {.flags = {std::move(flag)},
            .valueName = std::move(valueName),
            .help = std::move(help),
            .section = section,
            .values = OptionValues::One,
            .accepted = std::move(accepted),
            .parse = std::move(parse)};
}

// Marks an option as one that only some formats take, by the bit that TakenBy tests against a
// format's own mask. Like the other wrappers it takes the entry by value and returns it, so
// wrappers can be nested in any order, each setting its own field.
CliOption ShapesFormats(CliOption option, FormatOption bit)
{
    option.formatOption = static_cast<unsigned>(bit);
    return option;
}

// Records which part of the value is a path: the whole value, the value only when it holds a '/',
// or the part after '='. The kind has to agree with how the entry's parse reads the value.
CliOption WithPath(CliOption option, OptionPath path)
{
    option.path = path;
    return option;
}

// An option of the run, not of one output: a config file has no key for it.
CliOption OfTheRun(CliOption option)
{
    option.bOutputKey = false;
    return option;
}

// Adds a function from the value to a text about it. parse can only answer yes or no, so this is
// where an explanation for one particular value comes from.
CliOption WithProblem(CliOption option, std::function<std::string(const std::string&)> problem)
{
    option.problem = std::move(problem);
    return option;
}

// A format's own option: its value is kept under its name when valid.
CliOption OwnOption(const FormatOwnOption& own)
{
    // The parse function keeps a reference to own, and the entry a pointer to it, so own must live
    // as long as the table does. Pass an element of a format's list, not a temporary.
    CliOption option = Value("--" + std::string(own.name), std::string(own.valueName), HelpSection::Format,
                             std::string(own.help), std::string(own.accepted),
                             [&own](CliOptions& o, const std::string& v) {
                                 // The check comes before the store, so a refused value leaves no
                                 // trace in formatValues. GivenIn relies on this, since it takes
                                 // the presence of the name to mean that the option was given.
                                 if (!own.valid(v))
                                     return false;
                                 // Keyed by name, without the dashes. Giving the option again
                                 // replaces the earlier value.
                                 o.exportOptions.formatValues[std::string(own.name)] = v;
                                 return true;
                             });
    // This pointer is what marks the entry as a format's own; TakenBy, GivenIn and the sort in
    // FormatOptionsInOrder branch on it.
    option.own = &own;
    // problem stays unset when the format supplies none, because a lambda wrapped around an empty
    // function would look usable and fail when called.
    if (own.problem)
        option.problem = [&own](const std::string& v) { return own.problem(v); };
    return option;
}

// The entries are listed in the order the table keeps. Those that need more than the helpers set
// are built in a lambda called on the spot, so that they can still sit at their place in the list.
std::vector<CliOption> SettingsOptions()
{
    const HelpSection s = HelpSection::Settings;
    return {
        Value("--font", "FACE", s,
              "face name (default 宋体); an unknown name, or one whose\n"
              "faces lack GB2312, draws with the nearest installed\n"
              "face, which is named on stderr",
              kNonEmpty,
              [](CliOptions& o, const std::string& v) {
                  // The name is held in code page 936, not in the UTF-8 it arrives in, so code
                  // that reads strFaceName must treat it as such. A font file's path, by contrast,
                  // is stored as given.
                  o.settings.strFaceName = Utf8ToCp936(v);
                  // Recorded apart from the name, since a name equal to the default could not
                  // otherwise be told from no --font at all.
                  o.bFaceGiven = true;
                  return !v.empty();
              }),
        WithPath(Value("--font-file", "PATH", s,
                       "draw with a font file, installed or not: TrueType,\n"
                       "OpenType, a collection (.ttc), BDF or PCF; instead of --font",
                       kNonEmpty,
                       [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.settings.strFontFile); }),
                 OptionPath::File),
        Value("--face-index", "N", s, "the face of a collection --font-file draws with (default 0)", Range(0, 0xFFFF),
              [](CliOptions& o, const std::string& v) {
                  // Set before the number is checked, so it says that the option was present, not
                  // that its value was valid.
                  o.bFaceIndexGiven = true;
                  return ParseInt(v, 0, 0xFFFF, o.settings.nFaceIndex);
              }),
        [] {
            CliOption fallback = Value("--fallback", "FACE", HelpSection::Settings,
                                       "a face that draws the characters the font lacks, at the\n"
                                       "same size and weight and on the same baseline; repeat it for\n"
                                       "more, the first that has a character draws it. FACE is a\n"
                                       "face name, or a font file when it holds a '/' (./x.ttf)",
                                       kNonEmpty, [](CliOptions& o, const std::string& v) {
                                           // A name is a face name; one with a '/' a font file, kept as given.
                                           o.settings.fallbacks.push_back(IsFontFilePath(v) ? v : Utf8ToCp936(v));
                                           return !v.empty();
                                       });
            // Each use appends to fallbacks, so the order of the options is the order in which the
            // faces are tried.
            fallback.bRepeats = true;
            // Matches the IsFontFilePath test in the parse function: only a value that is a file
            // may be treated as a path, and a plain face name must stay as it is.
            fallback.path = OptionPath::FileWithSlash;
            return fallback;
        }(),
        [] {
            CliOption rangeFace = Value("--range-face", "RANGES=FACE", HelpSection::Settings,
                                        "draw the code points of RANGES (as --range\n"
                                        "takes them) with FACE first, a face name or a font file\n"
                                        "as --fallback takes it; what FACE lacks is drawn as\n"
                                        "without it",
                                        "RANGES=FACE, as 0xF000-0xF2FF=./icons.ttf", TakeRangeFace);
            rangeFace.bRepeats = true;
            // Here the path, if there is one, follows the '=': in "0xF000-0xF2FF=./icons.ttf" it
            // is "./icons.ttf", and the ranges before it must be left alone.
            rangeFace.path = OptionPath::FaceAfterEquals;
            return rangeFace;
        }(),
        Value("--size", "N", s, "font size in pixels, 1-400 (default 16)", Range(1, kMaxCellSide),
              [](CliOptions& o, const std::string& v) { return ParseInt(v, 1, kMaxCellSide, o.settings.nSize); }),
        Value("--weight", "0-9", s, "weight in hundreds (default 4, that is 400)", Range(0, 9),
              [](CliOptions& o, const std::string& v) { return ParseInt(v, 0, 9, o.settings.nWeightIndex); }),
        Switch("--underline", s, "draw underlined", [](CliOptions& o) { o.settings.bUnderline = true; }),
        Switch("--strikeout", s, "draw struck out", [](CliOptions& o) { o.settings.bStrikeOut = true; }),
        Value("--cell", "WxH", s,
              "glyph cell in dots, 1-400 each (default: size x size);\n"
              "u8g2, gfx, lvgl and lvgl-bin draw each glyph whole, in\n"
              "no cell, unless it is given",
              CellForm(),
              [](CliOptions& o, const std::string& v) {
                  // Some formats draw without a cell unless one is asked for, so the size in
                  // settings.cell is not enough; this tells a requested cell from the default one.
                  o.bCellGiven = true;
                  return ParseCell(v, o.settings.cell.nWidth, o.settings.cell.nHeight);
              }),
        Value("--align", "0-3", s,
              "corner of the cell: 0 top-left, 1 bottom-left,\n"
              "2 top-right, 3 bottom-right (default 0)",
              "0-3: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right",
              [](CliOptions& o, const std::string& v) { return ParseEnum<kAlignCount>(v, o.settings.align); }),
        Value("--scan", "0-5", s,
              "byte packing: 0 rows, high bit left; 1 rows, high bit right;\n"
              "2 columns in bands of 8 rows, high bit top; 3 the same, high\n"
              "bit bottom; 4 each column over the whole height, its bands in\n"
              "turn, high bit bottom; 5 the same, high bit top (default 0)",
              "0-5: 0 rows, high bit left; 1 rows, high bit right; 2 columns in bands of 8 rows, high bit top; "
              "3 the same, high bit bottom; 4 whole columns, high bit bottom; 5 the same, high bit top",
              [](CliOptions& o, const std::string& v) {
                  // Needed for --target, whose scan order gives way to an explicit --scan. The
                  // flag makes that possible even when --scan names the default order, and
                  // whichever of the two comes first.
                  o.bScanGiven = true;
                  return ParseEnum<kPackedScanOrderCount>(v, o.settings.scanOrder);
              }),
        Switch("--invert", s, "lit dots are 0 bits and unlit ones 1 (fill bits stay 0)",
               [](CliOptions& o) { o.settings.bInvert = true; }),
        Switch("--fit", s,
               "place the whole set by one offset so that every glyph's ink\n"
               "fits the cell, in the --align corner, on one baseline; when\n"
               "the set's ink is larger than the cell, draw at the largest\n"
               "size at which it fits (said in a note)",
               [](CliOptions& o) { o.settings.bFit = true; }),
        [] {
            CliOption target = Value("--target", "NAME", HelpSection::Settings,
                                     "scan order and polarity of a display controller; --scan and\n"
                                     "--invert given as well win:",
                                     TargetNames(), [](CliOptions& o, const std::string& v) {
                                         // An unknown name stores null here, replacing a target
                                         // set earlier, and the line below refuses it. The pointer
                                         // refers to the target's own description, not to a copy.
                                         o.target = FindDisplayTarget(v);
                                         return o.target != nullptr;
                                     });
            // The help text ends in a colon, and this says which list of names belongs after it.
            target.list = OptionList::Targets;
            return target;
        }(),
    };
}

// A colour as RRGGBB or #RRGGBB, hexadecimal, or black or white.
bool ParseColour(const std::string& s, std::uint32_t& colour)
{
    // The two words are tested before the hexadecimal reading, and in lower case only: "White"
    // falls through and is refused.
    if (s == "white" || s == "black") {
        colour = s == "white" ? 0xFFFFFF : 0;
        return true;
    }
    // Drops one leading '#', so "#FF8000" and "FF8000" both give 0xFF8000, with red in the highest
    // of the three bytes.
    const std::string hex = !s.empty() && s[0] == '#' ? s.substr(1) : s;
    const char* end = hex.data() + hex.size();
    auto [p, ec] = std::from_chars(hex.data(), end, colour, 16);
    // The length test refuses short forms such as "FFF", which from_chars would read as 0x000FFF.
    // "0xFFFF" also has six characters, but reading stops at the x, since from_chars takes no
    // prefix, and p == end fails.
    return hex.size() == 6 && ec == std::errc() && p == end;
}

bool ParseThreshold(const std::string& s, PictureConversion& conversion)
{
    // Assigned on every call, so a later number switches auto off again: "auto" and then "100"
    // ends with a threshold of 100. With "auto" the number in nThreshold is left untouched.
    conversion.bAutoThreshold = s == "auto";
    return conversion.bAutoThreshold || ParseInt(s, 0, 255, conversion.nThreshold);
}

bool ParseDither(const std::string& s, Dither& dither)
{
    // The names here are what is compared; the accepted text of --dither spells them out a second
    // time, so a new method has to be added in both places.
    static const std::pair<const char*, Dither> kNames[] = {{"none", Dither::None},
                                                            {"floyd-steinberg", Dither::FloydSteinberg},
                                                            {"atkinson", Dither::Atkinson},
                                                            {"bayer4", Dither::Bayer4},
                                                            {"bayer8", Dither::Bayer8}};
    for (const auto& [pszName, value] : kNames)
        if (s == pszName)
            dither = value;
    // Looks the name up again for the result, since the loop above only assigns. An unknown name
    // returns false and leaves dither as it was.
    return std::any_of(std::begin(kNames), std::end(kNames), [&s](const auto& n) { return s == n.first; });
}

bool ParseColourFormat(const std::string& s, PixelColour& colour)
{
    // Only the colours in this list can be chosen, and PixelColourName supplies the spelling. A
    // colour added to the enum stays refused until it is listed here and in the accepted text of
    // --color.
    for (const PixelColour each :
         {PixelColour::Rgb565, PixelColour::Bgr565, PixelColour::Rgb332, PixelColour::Rgb888, PixelColour::Argb8888}) {
        if (s == PixelColourName(each)) {
            colour = each;
            return true;
        }
    }
    return false;
}

bool ParseResizeMode(const std::string& s, ResizeMode& mode)
{
    // Any other text gives Fit as well, so mode alone does not show a bad name; the comparison
    // below does.
    mode = s == "fill" ? ResizeMode::Fill : s == "stretch" ? ResizeMode::Stretch : ResizeMode::Fit;
    return s == "fit" || s == "fill" || s == "stretch";
}

// How a picture (any INPUT but a 1-bit bitmap) becomes dots.
std::vector<CliOption> PictureOptions()
{
    const HelpSection s = HelpSection::Settings;
    return {
        Value("--background", "COLOUR", s,
              "a picture's transparent pixels are laid over this colour:\n"
              "RRGGBB in hexadecimal, black or white (default white)",
              "RRGGBB in hexadecimal (#RRGGBB), black or white",
              [](CliOptions& o, const std::string& v) { return ParseColour(v, o.picture.nBackground); }),
        Value("--threshold", "N", s,
              "a picture's dot is ink where its luma is below N, 0-255\n"
              "(default 128), or auto: Otsu's threshold of the picture",
              "0-255 or auto", [](CliOptions& o, const std::string& v) { return ParseThreshold(v, o.picture); }),
        Value("--dither", "D", s, "dither a picture: none, floyd-steinberg, atkinson, bayer4,\nbayer8 (default none)",
              "none|floyd-steinberg|atkinson|bayer4|bayer8",
              [](CliOptions& o, const std::string& v) { return ParseDither(v, o.picture.dither); }),
        Value("--resize", "WxH", s, "scale a picture to W x H dots, 1-400 each, before its dots", CellForm(),
              [](CliOptions& o, const std::string& v) {
                  // Both sides are always given together, within the limits that --cell has.
                  return ParseCell(v, o.picture.nResizeWidth, o.picture.nResizeHeight);
              }),
        Value("--resize-mode", "M", s,
              "how --resize keeps the proportions: fit (inside, margins of\n"
              "the background), fill (covering, cropped) or stretch\n"
              "(default fit)",
              "fit|fill|stretch",
              [](CliOptions& o, const std::string& v) { return ParseResizeMode(v, o.picture.resizeMode); }),
        Value("--color", "C", s,
              "write a picture's colours instead of its dots, a pixel each:\n"
              "rgb565, bgr565 (uint16_t), rgb332 (uint8_t), rgb888 (3 bytes\n"
              "R G B) or argb8888 (uint32_t), each channel rounded to nearest",
              "rgb565|bgr565|rgb332|rgb888|argb8888",
              [](CliOptions& o, const std::string& v) { return ParseColourFormat(v, o.picture.colour); }),
        Switch("--swap-bytes", s, "store 16-bit pixels high byte first, as SPI displays take them",
               [](CliOptions& o) { o.picture.bSwapBytes = true; }),
    };
}

// The Format options up to the formats' own ones.
std::vector<CliOption> FormatChoiceOptions()
{
    const HelpSection s = HelpSection::Format;
    // The default's name is read from DefaultFormat(), so the help follows when the default
    // changes.
    CliOption format = Value("--format", "F", s,
                             "the output format, one of (default " + std::string(DefaultFormat().name) + "):",
                             FormatNames(), [](CliOptions& o, const std::string& v) {
                                 o.bFormatGiven = true;
                                 const FormatDescription* pFormat = FindFormat(v);
                                 // An unknown name leaves the earlier format in place, so a failed
                                 // lookup does not put a null pointer in exportOptions.format.
                                 if (pFormat)
                                     o.exportOptions.format = pFormat;
                                 return pFormat != nullptr;
                             });
    format.list = OptionList::Formats;
    return {
        format,
        ShapesFormats(WithProblem(Value("--name", "NAME", s,
                                        "prefix of the C names, a C identifier, no C or C++ keyword,\n"
                                        "not starting with __ or _ and a capital (default zell_WxH)",
                                        kCIdentifier,
                                        [](CliOptions& o, const std::string& v) {
                                            // Stored before the check, so the refused name can
                                            // still be read from strName. The entry's problem
                                            // function is given the value itself and does not
                                            // depend on this field.
                                            o.exportOptions.strName = v;
                                            return IsCIdentifier(v);
                                        }),
                                  [](const std::string& v) { return CNameProblem(v); }),
                      FormatOption::Name),
        ShapesFormats(
            Value("--toolchain", "T", s,
                  "storage of the C data: generic (const), avr (PROGMEM),\n"
                  "sdcc (__code), c51 (Keil code, GBK comments) (default generic);\n"
                  "it sets the limits checked and how the sizes are counted",
                  ToolchainNames(),
                  [](CliOptions& o, const std::string& v) { return ToolchainFromName(v, o.exportOptions.toolchain); }),
            FormatOption::Toolchain),
        ShapesFormats(Switch("--monospace", s, "proportional glyphs all advance as far as the widest",
                             [](CliOptions& o) { o.exportOptions.bMonospace = true; }),
                      FormatOption::Monospace),
        ShapesFormats(Value("--bpp", "N", s,
                            "bits a dot: 1 (the one-bit drawing), or 2, 4, 8 for\n"
                            "anti-aliased grey levels, each the top bits of the coverage\n"
                            "(default 1; 8 for vlw); of a picture, its luma's grey levels",
                            "1|2|4|8",
                            [](CliOptions& o, const std::string& v) {
                                // The range test alone would let 3, 5, 6 and 7 through; IsDrawnBpp
                                // then narrows it to the depths that can be drawn. It reads nBpp,
                                // so ParseInt has to come first.
                                return ParseInt(v, 1, 8, o.exportOptions.nBpp) && IsDrawnBpp(o.exportOptions.nBpp);
                            }),
                      FormatOption::Bpp),
        ShapesFormats(Switch("--compress", s,
                             "run-length compress the glyph bitmaps (with --bpp 2 or 4,\n"
                             "the depths LVGL decompresses)",
                             [](CliOptions& o) { o.exportOptions.bCompress = true; }),
                      FormatOption::Compress),
    };
}

// The Format options after the formats' own ones.
std::vector<CliOption> FormatLimitOptions()
{
    const HelpSection s = HelpSection::Format;
    return {
        Value("--budget", "B", s,
              "refuse (exit 1, no file) a run whose data, glyphs and index,\n"
              "takes more than B bytes (K and M suffixes: 1024, 1048576)",
              "a byte count of at least 1, with an optional K or M suffix: 64K, 2M",
              [](CliOptions& o, const std::string& v) { return ParseBytes(v, o.exportOptions.nBudget); }),
        ShapesFormats(
            Value("--layout", "L", s,
                  "library slots: gb2312 (rows A1-F7 x A1-FE, 8178 glyphs) or\n"
                  "gbk (leads 81-FE x trails 40-FE without 7F, 23940 glyphs);\n"
                  "characters outside it are named on stderr (default gb2312)",
                  LibraryLayoutNames(),
                  [](CliOptions& o, const std::string& v) { return LibraryLayoutFromName(v, o.exportOptions.layout); }),
            FormatOption::Layout),
    };
}

// Mixes options of one output with options of the whole run. Those in OfTheRun have no config key,
// while --output, --range, --encoding and --ascii do.
std::vector<CliOption> OtherOptions()
{
    const HelpSection s = HelpSection::Other;
    CliOption help = Switch("--help", s, "show this text", [](CliOptions& o) { o.mode = CliOptions::kHelp; });
    // The short flag goes in front because Key() and the flag lists read the last one, which has
    // to stay the long form.
    help.flags.insert(help.flags.begin(), "-h");
    help.bEndsParsing = true;
    CliOption version = Switch("--version", s, "print 'zell-cli VERSION' and exit",
                               [](CliOptions& o) { o.mode = CliOptions::kVersion; });
    version.bEndsParsing = true;
    CliOption output = Value("--output", "OUTPUT", s,
                             "write to OUTPUT (replaced atomically) instead\nof standard output", kNonEmpty,
                             [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strOutput); });
    // In front again, so that the config key is "output" and not "o".
    output.flags.insert(output.flags.begin(), "-o");
    output.path = OptionPath::File;
    // AppendCodePointRanges adds to what o.ranges already holds, so repeated options build up one
    // set instead of replacing each other.
    CliOption range = Value("--range", "RANGES", s,
                            "also the code points of RANGES, as\n"
                            "0x20-0x7E,U+4E00-U+4E10,0xF013 (hexadecimal after 0x\n"
                            "or U+, else decimal); repeat it for more",
                            "code points and ranges of them, 0-0x10FFFF, as 0x20-0x7E,U+4E00,0xF013",
                            [](CliOptions& o, const std::string& v) { return AppendCodePointRanges(v, o.ranges); });
    range.bRepeats = true;
    return {
        output,
        range,
        Value("--encoding", "E", s,
              "how a text is read: auto (default: UTF-8 or UTF-16 by its\n"
              "BOM, UTF-8 when valid with a non-ASCII character, else GBK),\n"
              "gbk, utf-8 or utf-16; characters without a GBK code are left\n"
              "out and named on stderr",
              TextEncodingNames(),
              [](CliOptions& o, const std::string& v) { return TextEncodingFromName(v, o.encoding); }),
        ShapesFormats(Switch("--ascii", s,
                             "also the printable ASCII characters of the text, as\n"
                             "half-width glyphs after the others, for the formats that\n"
                             "take it (see --format): asc<n> arrays; in a C source\n"
                             "found by NAME_find; a library's block of all 95 after\n"
                             "its last slot. Without it, the ASCII left out is named\n"
                             "on stderr",
                             [](CliOptions& o) { o.exportOptions.bAscii = true; }),
                      FormatOption::Ascii),
        OfTheRun(Switch("--progress", s, "show progress on standard error", [](CliOptions& o) { o.bProgress = true; })),
        OfTheRun(Value("--jobs", "N", s,
                       "draw on N threads, 1-1024 (default: one per online core);\n"
                       "the output is the same for any N",
                       Range(1, kMaxJobs),
                       [](CliOptions& o, const std::string& v) { return ParseInt(v, 1, kMaxJobs, o.nJobs); })),
        OfTheRun(Switch("--strict", s,
                        "end with exit 1 and change no output when a character is left\n"
                        "out, drawn by no face or cut, or the data is over --budget",
                        [](CliOptions& o) { o.bStrict = true; })),
        OfTheRun(Value("--depfile", "FILE", s,
                       "also write FILE, a Make rule naming the outputs and every\n"
                       "file the run read: the config, fonts, sources, texts",
                       kNonEmpty, [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strDepfile); })),
        OfTheRun(Switch("--include-vertical", s, "with --list-fonts, also list '@' faces",
                        [](CliOptions& o) { o.bIncludeVertical = true; })),
        OfTheRun(version),
        OfTheRun(help),
    };
}

// The sources and modes, which the usage text describes.
std::vector<CliOption> UsageOptions()
{
    const HelpSection s = HelpSection::Usage;
    // Appends one path per call. No value is refused, so accepted is empty, and what the option
    // wants is named in missing instead.
    CliOption stringsOf = Value("--strings-of", "PATH", s, "", "", [](CliOptions& o, const std::string& v) {
        o.stringsOf.push_back(v);
        return true;
    });
    stringsOf.values = OptionValues::Several;
    stringsOf.bRepeats = true;
    stringsOf.missing = "a file or folder";
    stringsOf.path = OptionPath::File;
    return {
        Value("--text", "TEXT", s, "", kNonEmpty,
              [](CliOptions& o, const std::string& v) {
                  // Set even for an empty text, which the next line refuses. It records that
                  // --text was used, apart from what strText holds.
                  o.bTextGiven = true;
                  return TakeNonEmpty(v, o.strText);
              }),
        Value("--charset", "SET", s, "", CharSetNames(),
              [](CliOptions& o, const std::string& v) {
                  o.bCharSetGiven = true;
                  return CharSetFromName(v, o.charSet);
              }),
        stringsOf,
        OfTheRun(Value("--show", "TEXT", s, "", kNonEmpty,
                       [](CliOptions& o, const std::string& v) {
                           // --show, --preview, --decode, --list-fonts, --help and --version all
                           // assign the same o.mode, so of several the one parsed last decides.
                           // The texts go to separate fields and stay set whichever mode wins.
                           o.mode = CliOptions::kShow;
                           return TakeNonEmpty(v, o.strShowText);
                       })),
        OfTheRun(Value("--preview", "TEXT", s, "", kNonEmpty,
                       [](CliOptions& o, const std::string& v) {
                           o.mode = CliOptions::kPreview;
                           return TakeNonEmpty(v, o.strPreviewText);
                       })),
        OfTheRun(Value(
            "--display", "WxH", s, "", CellForm(),
            [](CliOptions& o, const std::string& v) { return ParseCell(v, o.display.nWidth, o.display.nHeight); })),
        OfTheRun(Value("--decode", "FILE", s, "", kNonEmpty,
                       [](CliOptions& o, const std::string& v) {
                           o.mode = CliOptions::kDecode;
                           return TakeNonEmpty(v, o.strDecode);
                       })),
        OfTheRun(Value("--png", "OUT.png", s, "", kNonEmpty,
                       [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strPng); })),
        OfTheRun(Value("--config", "FILE", s, "", kNonEmpty,
                       [](CliOptions& o, const std::string& v) { return TakeNonEmpty(v, o.strConfig); })),
        OfTheRun(Switch("--print", s, "", [](CliOptions& o) { o.bPrint = true; })),
        OfTheRun(Switch("--dump-config", s, "", [](CliOptions& o) { o.bDumpConfig = true; })),
        OfTheRun(Switch("--list-fonts", s, "", [](CliOptions& o) { o.mode = CliOptions::kListFonts; })),
    };
}

// The formats' own options, each name once.
std::vector<CliOption> OwnOptions()
{
    // Formats may declare an option of the same name. The first in the order of OutputFormats()
    // supplies the entry, with its help and its valid check, for all of them, so formats that
    // share a name must mean the same by it.
    std::vector<CliOption> options;
    for (const FormatDescription* pFormat : OutputFormats()) {
        for (const FormatOwnOption& own : pFormat->ownOptions) {
            // Reading o.own without a null test is sound here, because this vector holds only
            // entries made by OwnOption, which sets it.
            if (std::none_of(options.begin(), options.end(),
                             [&](const CliOption& o) { return o.own->name == own.name; }))
                options.push_back(OwnOption(own));
        }
    }
    return options;
}

std::vector<CliOption> MakeTable()
{
    // The order here is the order of the table: the formats' own options stand between the general
    // format choices and the limits. An array of vectors, unlike an initializer_list, lets the
    // entries be moved out below.
    std::vector<CliOption> parts[] = {SettingsOptions(),    PictureOptions(), FormatChoiceOptions(), OwnOptions(),
                                      FormatLimitOptions(), OtherOptions(),   UsageOptions()};
    std::vector<CliOption> table;
    for (std::vector<CliOption>& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(table));
    return table;
}

}  // namespace

// Takes the last flag and drops only its leading dashes: "-o" and "--output" give "output", and
// "--face-index" keeps its inner dash. flags must not be empty, and the last flag must hold
// something other than dashes, or substr throws.
std::string CliOption::Key() const
{
    const std::string& flag = flags.back();
    return flag.substr(flag.find_first_not_of('-'));
}

// An own option is matched by name and not by address, since the table keeps one entry for a name
// that several formats may declare. Any other option is tested by its bit, and one with no bit is
// taken by every format.
bool CliOption::TakenBy(const FormatDescription& format) const
{
    if (own)
        return format.Declares(own->name);
    return formatOption == 0 || (format.options & formatOption) != 0;
}

// Mirrors TakenBy for the options of a run: own options are looked up by name in formatValues, the
// others by bit in formatOptionsGiven. For an option with neither, the answer is false even if it
// was given, so ask this only of format options.
bool CliOption::GivenIn(const CliOptions& options) const
{
    if (own)
        return options.exportOptions.formatValues.contains(own->name);
    return (options.formatOptionsGiven & formatOption) != 0;
}

// Built on the first call, which the language makes safe between threads, and kept until the
// program ends. The pointers returned by the lookups below point into this vector and stay valid
// because it is const.
const std::vector<CliOption>& CliOptionTable()
{
    static const std::vector<CliOption> s_table = MakeTable();
    return s_table;
}

// Expects the long name without dashes, as a config file writes it, so "size" is found and "o" is
// not. Options of the run are found too: the caller has to test bOutputKey before accepting one as
// a key.
const CliOption* FindCliOptionByKey(std::string_view key)
{
    for (const CliOption& option : CliOptionTable()) {
        if (option.Key() == key)
            return &option;
    }
    return nullptr;
}

// Compares whole flags, dashes included, with every spelling of an option: "-h" and "--help" give
// the same entry. A flag with its value attached, as in "--size=12", matches nothing, so the value
// must be split off first.
const CliOption* FindCliOption(std::string_view flag)
{
    for (const CliOption& option : CliOptionTable()) {
        if (std::find(option.flags.begin(), option.flags.end(), flag) != option.flags.end())
            return &option;
    }
    return nullptr;
}

// The table has --layout and --ascii after the formats' own options, so its order cannot be used
// as it is; sorting brings all options with a bit to the front.
std::vector<const CliOption*> FormatOptionsInOrder()
{
    std::vector<const CliOption*> options;
    for (const CliOption& option : CliOptionTable()) {
        if (option.IsFormatOption())
            options.push_back(&option);
    }
    // By FormatOption bit, the formats' own options after them.
    std::stable_sort(options.begin(), options.end(), [](const CliOption* a, const CliOption* b) {
        // UINT_MAX puts own options last. They all compare equal, so it takes the stable sort to
        // keep them in table order.
        return (a->own ? UINT_MAX : a->formatOption) < (b->own ? UINT_MAX : b->formatOption);
    });
    return options;
}

// Joins the long flags with ", " in the order of FormatOptionsInOrder. A format that takes none of
// them gives an empty string.
std::string FlagsTakenBy(const FormatDescription& format)
{
    std::string flags;
    for (const CliOption* pOption : FormatOptionsInOrder()) {
        if (pOption->TakenBy(format))
            flags += (flags.empty() ? "" : ", ") + pOption->flags.back();
    }
    return flags;
}

// The reverse question, answered as text that can be typed: an option taken by u8g2 and gfx alone
// gives both as "--format NAME", joined by " or ", in the order of OutputFormats(). It is empty
// when no format takes the option.
std::string FormatsTaking(const CliOption& option)
{
    std::string names;
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (option.TakenBy(*pFormat))
            names += (names.empty() ? "--format " : " or --format ") + std::string(pFormat->name);
    }
    return names;
}
