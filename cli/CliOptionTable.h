#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CliOptions;
struct FormatDescription;
struct FormatOwnOption;

// Where --help and the man page list an option; Usage ones are described
// with their mode in the usage text.
enum class HelpSection { Usage, Settings, Format, Other };

// What follows an option's flag on the command line.
enum class OptionValues {
    None,     // a switch
    One,      // one value
    Several,  // the arguments up to the next option, at least one
};

// How a config file's value of an option names a file: paths are taken
// relative to the config file's folder.
enum class OptionPath {
    None,
    File,             // always a path
    FileWithSlash,    // a path when it holds a '/', else a name (a face)
    FaceAfterEquals,  // "RANGE=FACE": FACE as FileWithSlash
};

// A list that follows an option's entry in --help and the man page.
enum class OptionList { None, Targets, Formats };

// One command-line option, described once: its parsing, its --help entry,
// its man page entry's tag, the message on a bad value and the formats it shapes
// all come from here. A config file keys it by Key().
struct CliOption {
    std::vector<std::string> flags = {};  // "--font"; "-h", "--help"
    std::string valueName = {};           // in --help: "FACE"; empty for a switch
    std::string help = {};                // --help lines after the flag, "\n" between them
    HelpSection section = HelpSection::Usage;
    OptionValues values = OptionValues::None;
    bool bRepeats = false;            // each use adds a value (else the last one counts)
    std::string accepted = {};        // what a value takes, as a bad value's message says it
    std::string missing = "a value";  // what "FLAG needs ..." names when it has none
    // Takes one value (empty for a switch) into the options; false when the
    // value is not one it accepts.
    std::function<bool(CliOptions&, const std::string&)> parse = {};
    // Why a value parse refused, beyond what it takes; empty for no more.
    std::function<std::string(const std::string&)> problem = {};
    bool bEndsParsing = false;             // the rest of the line is not read (--help, --version)
    unsigned formatOption = 0;             // the FormatOption bit it gives; 0 when it shapes no format
    const FormatOwnOption* own = nullptr;  // the format's own option it gives
    OptionList list = OptionList::None;    // what its entry lists after its text
    OptionPath path = OptionPath::None;    // how its value names a file
    // Whether it shapes one output, and so is a key of a config file's
    // [[output]] and [defaults] tables; else it is the run's, on the command line.
    bool bOutputKey = true;

    // The last flag without its dashes: "font", "o".
    std::string Key() const;
    // Whether it shapes only the files of some formats.
    bool IsFormatOption() const { return formatOption != 0 || own != nullptr; }
    // Whether the format takes it; true for an option that is no format's.
    bool TakenBy(const FormatDescription& format) const;
    // Whether the command line gave it, for a format option.
    bool GivenIn(const CliOptions& options) const;
};

// Every option, in the order --help lists them; the formats' own options
// come from their descriptions, among the Format options.
const std::vector<CliOption>& CliOptionTable();

// The option a flag names; null for none.
const CliOption* FindCliOption(std::string_view flag);

// The option a config file's key names; null for none.
const CliOption* FindCliOptionByKey(std::string_view key);

// The format options, in the order --help and the refusals name them.
std::vector<const CliOption*> FormatOptionsInOrder();

// The format options a format takes, as "--name, --toolchain"; empty for
// none.
std::string FlagsTakenBy(const FormatDescription& format);

// The flags of the formats that take option, as "--format a or --format b".
std::string FormatsTaking(const CliOption& option);
