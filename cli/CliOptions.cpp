/*
 * Parses the arguments into a CliOptions and composes the --help text, both driven by the option
 * table. ParseCliOptions walks the arguments, while TakeValues hands each value to its option's
 * parse function and logs it in o.given. Rules about combinations wait until the line is read:
 * TakeConfigRun judges a --config line, CheckOutputOptions the others, filling in defaults before
 * it judges what depends on them. Checks that need to know whether INPUT is text or a picture sit
 * in TextSourceRefusal, to be called once the source is open.
 */
#include "cli/CliOptions.h"

#include "cli/CliOptionTable.h"
#include "document/DisplayTarget.h"
#include "document/PixelColour.h"
#include "document/ZellDoc.h"

#include <algorithm>

std::string FormatOptionRefusal(const CliOption& option)
{
    // flags.back() is the spelling used in messages, so the table must list the long flag last: of
    // "-h", "--help" it is "--help".
    std::string strRefusal = option.flags.back() + " shapes the file of " + FormatsTaking(option) + " only";
    // A picture INPUT can take --bpp with formats that refuse it for text, so the list from
    // FormatsTaking alone would be too short for this one option.
    if (option.formatOption == static_cast<unsigned>(FormatOption::Bpp))
        strRefusal += " (of a picture INPUT, also " + PictureColourFormatNames() + ")";
    return strRefusal;
}

// Decides by the options alone, before INPUT is opened, so it is also true for an INPUT that later
// proves to be text. RefusedFormatOption then lets --bpp pass, and TextSourceRefusal has to catch
// it.
bool TakesPictureBpp(const CliOptions& o)
{
    return o.exportOptions.format->bPictureColours && !o.strInput.empty();
}

std::string TextSourceRefusal(const CliOptions& o)
{
    // PictureOptionsProblem has already refused these two without an INPUT, so here they come with
    // one that was opened and found to be text.
    if (o.picture.colour != PixelColour::None || o.picture.bSwapBytes)
        return "--color and --swap-bytes convert a picture INPUT, not text";
    // CheckOutputOptions stops --png for "-" and for names ending in ".txt". What reaches this
    // test is an INPUT with another name whose content is text.
    if (!o.strPng.empty())
        return "--png draws a picture INPUT as the display shows it, not text (see --preview)";
    // Settles the --bpp case that RefusedFormatOption put off: the format writes grey levels for
    // pictures, but INPUT is text and the format takes no --bpp for text. The lookup relies on the
    // table holding a --bpp entry.
    const CliOption* pBpp = FindCliOption("--bpp");
    if (TakesPictureBpp(o) && pBpp->GivenIn(o) && !pBpp->TakenBy(*o.exportOptions.format))
        return FormatOptionRefusal(*pBpp);
    return {};
}

namespace {

// Where --help's option lines start.
constexpr std::size_t kColumn = 18;

// Why a format option given is one the chosen format does not take; empty
// when it takes them all.
std::string RefusedFormatOption(const CliOptions& o)
{
    // Stops at the first refused option in --help order, not in the order typed, so one message
    // names one option.
    for (const CliOption* pOption : FormatOptionsInOrder()) {
        // --bpp of a picture INPUT is checked once the input is read.
        if (pOption->formatOption == static_cast<unsigned>(FormatOption::Bpp) && TakesPictureBpp(o))
            continue;
        if (pOption->GivenIn(o) && !pOption->TakenBy(*o.exportOptions.format))
            return FormatOptionRefusal(*pOption);
    }
    return {};
}

bool Gave(const CliOptions& o, std::string_view flag)
{
    // Looks through what was typed, not at the resulting setting, so an option given with its
    // default value still counts. Either spelling of an option matches, since the whole flags list
    // is searched.
    return std::any_of(o.given.begin(), o.given.end(), [flag](const auto& given) {
        return std::find(given.first->flags.begin(), given.first->flags.end(), flag) != given.first->flags.end();
    });
}

// Why the picture options given do not go together; empty when they do.
std::string PictureOptionsProblem(const CliOptions& o)
{
    // The order of the tests decides which message a line with several conflicts gets.
    // CheckOutputOptions must have settled nBpp, the picture's levels and the polarity before this
    // runs, as the tests read the final values.
    const PictureConversion& p = o.picture;
    const bool bColour = p.colour != PixelColour::None;
    if (p.bSwapBytes && PixelBits(p.colour) != 16)
        return "--swap-bytes orders the bytes of 16-bit pixels: it needs --color rgb565 or bgr565";
    // nBpp holds the format's default when --bpp was not given. An explicit --bpp 1 beside --color
    // passes, since 1 bit asks for no grey levels.
    if (bColour && o.exportOptions.nBpp > 1)
        return "give --color or --bpp, not both";
    if ((bColour || p.nBpp > 1) && Gave(o, "--threshold"))
        return "--threshold makes dots; grey levels and colours take none";
    if (bColour && Gave(o, "--dither"))
        return "--dither makes dots or grey levels; colours are rounded to nearest, not dithered";
    // bInvert may also have come from --target, whose polarity is merged in before this check.
    if (bColour && o.settings.bInvert)
        return "--invert flips dots and grey levels, not colours";
    if ((bColour || p.bSwapBytes) && o.strInput.empty())
        return "--color and --swap-bytes convert a picture INPUT";
    return {};
}

// Reads the value or values of option from args after i, moving i past
// them; false with a message when they are missing or bad.
bool TakeValues(const CliOption& option, const std::vector<std::string>& args, std::size_t& i, CliOptions& o,
                std::string& strError)
{
    // Bound to the element, not to i, so it still names the flag after i has moved on to the
    // values.
    const std::string& flag = args[i];
    // A switch leaves i where it is and is logged with an empty value, so Gave finds it like an
    // option that has one.
    if (option.values == OptionValues::None) {
        o.given.emplace_back(&option, std::string());
        return option.parse(o, {});
    }
    // Index where the first value would stand. If i + 1 still equals it after the loop, no value
    // was taken.
    const std::size_t nFirst = i + 1;
    do {
        // An option of one value takes the next argument even when it starts with '-', so a text
        // such as "-5" can be given. One of several values stops at such an argument, but a lone
        // "-" is still taken as a value.
        if (i + 1 >= args.size() ||
            (option.values == OptionValues::Several && args[i + 1].size() > 1 && args[i + 1][0] == '-'))
            break;
        // i advances before parse runs, so args[i] is the refused value in the message below and
        // the last value used when the function returns.
        if (!option.parse(o, args[++i])) {
            strError = "bad value for " + flag + ": '" + args[i] + "' (takes " + option.accepted + ")";
            if (const std::string why = option.problem ? option.problem(args[i]) : std::string(); !why.empty())
                strError += ": " + why;
            return false;
        }
        // Logged once per accepted value: "--strings-of a b" adds two entries with the same
        // option. A refused value is never logged.
        o.given.emplace_back(&option, args[i]);
    } while (option.values == OptionValues::Several);
    if (i + 1 == nFirst) {
        strError = flag + " needs " + option.missing;
        return false;
    }
    return true;
}

// Lines of text, the first after head, the rest after kColumn spaces.
std::string Indented(std::string head, std::string_view lines)
{
    // With head "  -x" and lines "a\nb" the result is "  -xa\n", then 18 spaces and "b\n". Head
    // must bring its own padding. Empty lines give an empty result, without even the head.
    const std::string indent(kColumn, ' ');
    std::string text;
    for (std::string_view rest = lines; !rest.empty();) {
        // find returns npos on the last line, and min turns that into the length of what is left.
        // The same clamp below keeps remove_prefix within the view, and a trailing newline adds no
        // blank line.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        text += head + std::string(rest.substr(0, end)) + "\n";
        rest.remove_prefix(std::min(end + 1, rest.size()));
        head = indent;
    }
    return text;
}

// Each --target name and what it drives, aligned after the name.
std::string TargetList()
{
    std::string text;
    for (const DisplayTarget& target : DisplayTargets()) {
        std::string line = "    " + std::string(target.strName);
        // resize cuts as well as pads. After the four leading spaces a name may have up to 17
        // characters and still leave a space before its meaning.
        line.resize(22, ' ');
        text += line + std::string(target.strMeaning) + " (--scan " + std::to_string(ToInt(target.scanOrder)) +
                (target.bInvert ? ", --invert" : "") + ")\n";
    }
    return text;
}

// Each format's name and summary, and the options it takes.
std::string FormatList()
{
    const std::string indent(kColumn, ' ');
    std::string text;
    for (const FormatDescription* pFormat : OutputFormats()) {
        std::string line = "      " + std::string(pFormat->name);
        // Cuts as well as pads: six spaces and a name of up to 11 characters leave at least one
        // space before the summary.
        line.resize(indent.size(), ' ');
        text += Indented(line, pFormat->summary);
        const std::string flags = FlagsTakenBy(*pFormat);
        if (!flags.empty())
            text += indent + "takes " + flags + "\n";
    }
    return text;
}

// One section of --help: each option's flags, its value and its lines.
std::string HelpEntries(HelpSection section)
{
    std::string text;
    for (const CliOption& option : CliOptionTable()) {
        if (option.section != section)
            continue;
        // A flag "-o" with the value name "FILE" makes "  -o FILE", 9 characters, so 9 spaces
        // follow to reach column 18.
        std::string head = "  ";
        // The last flag is recognised by its address, which works because the loop variable is a
        // reference into the vector. With a copy the test would never match and a comma would
        // trail.
        for (const std::string& flag : option.flags)
            head += flag + (&flag == &option.flags.back() ? "" : ", ");
        if (!option.valueName.empty())
            head += " " + option.valueName;
        // A head longer than the column takes its first line two spaces after it.
        head += head.size() < kColumn ? std::string(kColumn - head.size(), ' ') : "  ";
        text += Indented(head, option.help);
        if (option.list == OptionList::Targets)
            text += TargetList();
        if (option.list == OptionList::Formats)
            text += FormatList();
    }
    return text;
}

// The formats --decode reads only when named, as "a|b".
std::string UnannouncedFormats()
{
    std::string names;
    for (const FormatDescription* pFormat : OutputFormats()) {
        // A format without a recognises function cannot be told from a file's bytes, so the
        // --decode usage lists it as one to name with --format.
        if (!pFormat->recognises)
            names += (names.empty() ? "" : "|") + std::string(pFormat->name);
    }
    return names;
}

// Checks a --config line, which gives only the run's options, and sets its
// mode; false with a message in strError.
bool TakeConfigRun(CliOptions& o, std::string& strError)
{
    // Refuses the first option that belongs in the file: --font would be answered with the key
    // 'font'. bOutputKey is true by default, so a new option for the whole run must set it to
    // false to be accepted here.
    for (const auto& [pOption, value] : o.given) {
        if (pOption->bOutputKey) {
            strError = "--config takes " + pOption->flags.back() + " from the file, as the key '" + pOption->Key() +
                       "'";
            return false;
        }
    }
    if (!o.strInput.empty()) {
        strError = "--config takes the characters from the file, not from INPUT";
        return false;
    }
    // kHelp doubles as "no mode chosen yet". CheckOutputOptions, which turns it into kGenerate,
    // does not run for a --config line, so another value means that a mode option was given.
    if (o.mode != CliOptions::kHelp || o.bDumpConfig) {
        strError = "--config cannot be combined with --show, --preview, --list-fonts, --decode or --dump-config";
        return false;
    }
    o.mode = CliOptions::kConfig;
    return true;
}

// The checks of an output's options, once they are all read; false with a
// message in strError.
bool CheckOutputOptions(CliOptions& o, std::string& strError)
{
    // This function is reached only without --config, so --print has nothing to show.
    if (o.bPrint) {
        strError = "--print shows the outputs of --config";
        return false;
    }
    if (!o.strDepfile.empty() && o.strOutput.empty()) {
        strError = "--depfile names the files written: give -o";
        return false;
    }
    if (o.bFaceGiven && !o.settings.strFontFile.empty()) {
        strError = "give --font or --font-file, not both";
        return false;
    }
    if (o.bFaceIndexGiven && o.settings.strFontFile.empty()) {
        strError = "--face-index picks a face of --font-file";
        return false;
    }
    // The sum tested next would catch this too. This test comes first so that too many --fallback
    // faces alone get a message that does not mention --range-face.
    if (o.settings.fallbacks.size() > kMaxFallbacks) {
        strError = "at most " + std::to_string(kMaxFallbacks) + " --fallback faces";
        return false;
    }
    if (o.settings.fallbacks.size() + o.settings.rangeFaces.size() > kMaxFallbacks) {
        strError = "at most " + std::to_string(kMaxFallbacks) + " --fallback and --range-face faces";
        return false;
    }
    // Waits for the end of the line because --format may follow other options. It must come before
    // the refusals below, which compare nBpp with 1.
    if ((o.formatOptionsGiven & static_cast<unsigned>(FormatOption::Bpp)) == 0)
        o.exportOptions.nBpp = o.exportOptions.format->nDefaultBpp;
    // A picture's grey levels, for a format that writes them.
    if (TakesPictureBpp(o))
        o.picture.nBpp = o.exportOptions.nBpp;
    // Size 16 without --cell gives a cell of 16 x 16. Set here and not while parsing, as the size
    // may come last on the line.
    if (!o.bCellGiven) {
        o.settings.cell = {o.settings.nSize, o.settings.nSize};
    }
    // Without a cell, proportional glyphs are drawn whole.
    o.exportOptions.bGlyphCell = o.bCellGiven;
    // A target presets the order and the polarity; --scan and --invert win.
    if (o.target && !o.bScanGiven)
        o.settings.scanOrder = o.target->scanOrder;
    if (o.target && !o.settings.bInvert)
        o.settings.bInvert = o.target->bInvert;
    // --text, --charset and --strings-of add up; INPUT stands alone.
    const bool bCharsGiven = o.bTextGiven || o.bCharSetGiven || !o.stringsOf.empty() || !o.ranges.empty();
    // Counts INPUT as one source and all character options together as another, so 2 means they
    // were mixed. "--text A --charset gbk" counts as 1 and is refused by the second half of the
    // test, unless --strings-of joins them.
    const int nSources = int{!o.strInput.empty()} + int{bCharsGiven};
    if (nSources > 1 || (o.bTextGiven && o.bCharSetGiven && o.stringsOf.empty())) {
        strError = "give exactly one of INPUT, --text and --charset (--strings-of adds to --text and --charset)";
        return false;
    }
    // A source without a mode option means generation. From here on, kHelp means that the line
    // named neither a mode nor a source.
    if (o.mode == CliOptions::kHelp && nSources == 1)
        o.mode = CliOptions::kGenerate;
    if (o.mode != CliOptions::kGenerate && nSources == 1) {
        strError = "an input cannot be combined with --show, --list-fonts or --decode";
        return false;
    }
    // kHelp is included so that a wrong format option is reported before the missing input.
    // --show, --list-fonts and --decode skip these checks: CliRunner::Show, for one, picks another
    // format for its fit when the chosen one takes no --bpp.
    if (o.mode == CliOptions::kGenerate || o.mode == CliOptions::kHelp || o.mode == CliOptions::kPreview) {
        strError = RefusedFormatOption(o);
        if (strError.empty())
            strError = PictureOptionsProblem(o);
        if (!strError.empty())
            return false;
    }
    // A ".txt" INPUT is always text; any other may be a picture.
    const bool bPictureView = o.mode == CliOptions::kGenerate && !o.strInput.empty() && o.strInput != "-" &&
                              !o.strInput.ends_with(".txt");
    // The name decides here, since INPUT is not open yet. A name with another ending, or none,
    // passes, and TextSourceRefusal refuses --png later if the content is text.
    if (!o.strPng.empty() && o.mode != CliOptions::kDecode && o.mode != CliOptions::kPreview && !bPictureView) {
        strError = "--png draws what --decode reads, what --preview shows or a picture INPUT as the display shows it";
        return false;
    }
    if (o.mode == CliOptions::kHelp) {
        strError = "no input file given (see --help)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& o, std::string& strError)
{
    // Clears whatever the caller's object held, as the checks depend on the defaults, above all on
    // mode being kHelp. After a failure it holds what was read so far.
    o = CliOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options are looked up before the argument is considered as INPUT. TakeValues leaves i on
        // the last value it used, and the loop's ++i then steps to the next argument.
        if (const CliOption* pOption = FindCliOption(arg)) {
            if (!TakeValues(*pOption, args, i, o, strError))
                return false;
            // Returns before the checks of combinations, so --help works beside options that would
            // clash. A bad value earlier on the line still fails.
            if (pOption->bEndsParsing)
                return true;
            o.formatOptionsGiven |= pOption->formatOption;
            continue;
        }
        // A lone "-" is let through, as it is the INPUT that stands for standard input.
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
    // The two checks exclude each other: a --config line gets no output defaults, since its
    // outputs come with options of their own.
    if (!o.strConfig.empty())
        return TakeConfigRun(o, strError);
    return CheckOutputOptions(o, strError);
}

const std::string& CliUsage()
{
    // Built at the first call and kept, so the table is not read before main needs it. Options in
    // HelpSection::Usage appear in none of the lists below and must be described in this text by
    // hand. The default display size is typed here too and must match CliOptions::display.
    static const std::string s_usage =
        "Usage:\n"
        "  zell-cli INPUT [-o OUTPUT] [SETTINGS] [FORMAT] [--encoding E] [--ascii]\n"
        "          [--progress] [--jobs N]\n"
        "      Writes the glyph data for INPUT, a text file (.txt) or a 1-bit bitmap\n"
        "      (.bmp), to OUTPUT or to standard output. INPUT '-' reads the text from\n"
        "      standard input.\n"
        "      A picture INPUT (PNG, JPEG, GIF, any BMP) becomes dots, or with --bpp or\n"
        "      --color grey levels or colours; --png OUT.png also draws it as the\n"
        "      display shows what is written.\n"
        "  zell-cli --text TEXT | --charset SET [-o OUTPUT] [SETTINGS] [FORMAT] [--ascii]\n"
        "          [--progress] [--jobs N]\n"
        "      The same for the characters of TEXT, or for a whole character set:\n"
        "      gb2312 (7445 characters), gb2312-hanzi (6763), gbk (21886).\n"
        "  zell-cli --strings-of PATH... [--text TEXT] [--charset SET] [-o OUTPUT] ...\n"
        "      The same for the characters a firmware shows: the string literals of its\n"
        "      C and C++ sources (comments, character literals and #include names\n"
        "      skipped, escapes decoded), the str literals of .py files (comments and\n"
        "      bytes skipped), the msgstr of .po files, the string values of .json\n"
        "      files and the whole of .txt files, each read as --encoding auto reads;\n"
        "      a folder is read recursively. With --text and --charset, the\n"
        "      characters of all of them.\n"
        "  zell-cli --config FILE [--print] [--depfile FILE] [--strict] [--jobs N]\n"
        "      Writes each output a TOML file names: an [[output]] table for each, over\n"
        "      a [defaults] table, their keys the long options' names without dashes\n"
        "      (output, format, size, strings-of = [\"src\"], ...), switches true or\n"
        "      false, paths from the file's folder. Every output is written, or on any\n"
        "      error none is changed. --print shows each as the command line it equals;\n"
        "      --dump-config on a command line prints the config it equals.\n"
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
        "      grey levels (--bpp) in shades. --display W and H are each 1 to " +
        std::to_string(kMaxCellSide) +
        ".\n"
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
        "Settings:\n" +
        HelpEntries(HelpSection::Settings) + "\nFormat:\n" + HelpEntries(HelpSection::Format) + "\nOther options:\n" +
        HelpEntries(HelpSection::Other) +
        "\n"
        "Characters the face has no glyph for, and glyphs whose ink the cell cuts,\n"
        "are named in notes on stderr, and each fallback face's count of characters\n"
        "drawn; the run still succeeds. A last note says what was written: glyphs,\n"
        "glyph bytes, index bytes and their total.\n"
        "\n"
        "Exit status: 0 done, 1 the work failed, 2 bad arguments.\n";
    return s_usage;
}
