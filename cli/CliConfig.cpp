/*
 * Turns a TOML config into one argument list per output and has the command line's own parser
 * judge it, so both ways in obey the same option table. Reading merges the defaults into each
 * output table, checks values one by one, makes relative paths relative to the config's folder,
 * then parses the finished list. It stops at the first error, which carries the file name and,
 * once the text is read, a line. Two further functions go the other way, writing parsed options as
 * an output table and arguments as a shell line.
 */
#include "cli/CliConfig.h"

#include "cli/CliOptionTable.h"
#include "files/FileOps.h"

#include <toml++/toml.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// A config file is a few outputs' settings; a larger one is no config.
constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;

// A key's value and where the file gives it.
struct KeyValue {
    // Points into the parsed tree, so it is valid only while the root table in Read lives.
    const toml::node* pValue;
    std::size_t nLine;
};

// Reads one file, once: m_config gathers outputs and error together and is not reset between
// reads.
class ConfigReader {
public:
    explicit ConfigReader(const std::string& strPath) : m_strPath(strPath), m_folder(fs::path(strPath).parent_path()) {}

    CliConfig Read();

private:
    // Returns false so that a caller can report and give up in one statement.
    bool Fail(std::size_t nLine, const std::string& strMessage)
    {
        m_config.strError = m_strPath + ":" + std::to_string(nLine) + ": " + strMessage;
        return false;
    }
    // Adds table's keys to keys, each checked against the option table.
    bool TakeKeys(const toml::table& table, std::map<std::string, KeyValue>& keys);
    bool AddOutput(const toml::table& table, const std::map<std::string, KeyValue>& defaults);
    // Appends the flag and value for each of a key's values to args.
    bool AppendArgs(const CliOption& option, const KeyValue& kv, std::vector<std::string>& args);
    std::string Resolved(const CliOption& option, const std::string& v) const;

    std::string m_strPath;
    fs::path m_folder;
    CliConfig m_config;
};

std::size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

CliConfig ConfigReader::Read()
{
    std::string text;
    const Outcome read = ReadWholeFile(m_strPath, text, kMaxConfigBytes);
    if (!read.Ok())
        return {{}, m_strPath + ": cannot be read: " + read.strReason};
    toml::table root;
    try {
        root = toml::parse(text, m_strPath);
    } catch (const toml::parse_error& e) {
        Fail(e.source().begin.line, std::string(e.description()));
        return m_config;
    }
    std::map<std::string, KeyValue> defaults;
    // Remembered here and walked after the loop, so that the defaults are complete before an
    // output merges them.
    const toml::array* pOutputs = nullptr;
    for (const auto& [key, value] : root) {
        const std::size_t nLine = key.source().begin.line;
        if (key.str() == "defaults" && value.is_table()) {
            if (!TakeKeys(*value.as_table(), defaults))
                return m_config;
        } else if (key.str() == "output" && value.is_array_of_tables()) {
            pOutputs = value.as_array();
        } else {
            Fail(nLine,
                 "unknown key '" + std::string(key.str()) + "' (a config holds [defaults] and [[output]] tables)");
            return m_config;
        }
    }
    if (!pOutputs) {
        Fail(1, "no [[output]] table");
        return m_config;
    }
    for (const toml::node& output : *pOutputs) {
        // as_table cannot be null here, since is_array_of_tables held for the array. On a failure
        // the outputs accepted so far stay in the result beside strError, so a caller has to look
        // at strError first.
        if (!AddOutput(*output.as_table(), defaults))
            break;
    }
    return m_config;
}

bool ConfigReader::TakeKeys(const toml::table& table, std::map<std::string, KeyValue>& keys)
{
    for (const auto& [key, value] : table) {
        const std::size_t nLine = key.source().begin.line;
        const std::string name(key.str());
        const CliOption* pOption = FindCliOptionByKey(name);
        if (!pOption)
            return Fail(nLine, "unknown key '" + name + "'");
        // A known option may still belong to the whole run and not to one output; it is refused in
        // [defaults] as well.
        if (!pOption->bOutputKey)
            return Fail(nLine, "'" + name + "' is an option of the run: give " + pOption->flags.back() +
                                   " on the command line");
        keys[name] = {&value, nLine};
    }
    return true;
}

bool ConfigReader::AddOutput(const toml::table& table, const std::map<std::string, KeyValue>& defaults)
{
    std::map<std::string, KeyValue> keys;
    if (!TakeKeys(table, keys))
        return false;
    // insert leaves existing keys alone, so the table's own value wins: size = 24 here stays 24
    // against a default of 16. A list replaces the default list and is not joined to it.
    keys.insert(defaults.begin(), defaults.end());
    const std::size_t nLine = LineOf(table);
    // Checked after the merge, so an output named in [defaults] counts too; a second table
    // inheriting it then fails the comparison below.
    if (!keys.contains("output"))
        return Fail(nLine, "this [[output]] table names no output");
    ConfigOutput output;
    // Walking the option table, not the file, gives the arguments the table's order however the
    // keys were written.
    for (const CliOption& option : CliOptionTable()) {
        if (const auto it = keys.find(option.Key()); it != keys.end() && !AppendArgs(option, it->second, output.args))
            return false;
    }
    std::string strError;
    // The values have each passed alone by now; this parse sees them together, so its error is
    // given the line of the table and not of a key.
    if (!ParseCliOptions(output.args, output.options, strError))
        return Fail(nLine, strError);
    for (const ConfigOutput& earlier : m_config.outputs) {
        std::error_code ec;
        // Canonical forms are compared so that two spellings of a path through an existing folder,
        // with .. or a symbolic link, count as one file.
        if (fs::weakly_canonical(earlier.options.strOutput, ec) == fs::weakly_canonical(output.options.strOutput, ec))
            return Fail(nLine, "two [[output]] tables write " + output.options.strOutput);
    }
    m_config.outputs.push_back(std::move(output));
    return true;
}

// A value as the command line gives it; false for a table or a float.
bool ValueText(const toml::node& node, std::string& text)
{
    if (const auto* pString = node.as_string())
        text = pString->get();
    else if (const auto* pInteger = node.as_integer())
        text = std::to_string(pInteger->get());
    else
        return false;
    return true;
}

bool ConfigReader::AppendArgs(const CliOption& option, const KeyValue& kv, std::vector<std::string>& args)
{
    const std::string& flag = option.flags.back();
    const std::string key = option.Key();
    if (option.values == OptionValues::None) {
        if (!kv.pValue->is_boolean())
            return Fail(kv.nLine, key + ": takes true or false");
        // False adds nothing, yet it is of use: it has already displaced a true from [defaults] in
        // the merge.
        if (kv.pValue->as_boolean()->get())
            args.push_back(flag);
        return true;
    }
    std::vector<const toml::node*> values;
    if (const toml::array* pArray = kv.pValue->as_array()) {
        if (!option.bRepeats)
            return Fail(kv.nLine, key + ": takes one value, not a list");
        for (const toml::node& item : *pArray)
            values.push_back(&item);
    } else {
        values.push_back(kv.pValue);
    }
    // The flag is repeated for each item, so a list of two gives four arguments and an empty list
    // none.
    for (const toml::node* pValue : values) {
        std::string text;
        if (!ValueText(*pValue, text))
            return Fail(LineOf(*pValue), key + ": takes a string or an integer");
        // Each value alone, to name its line when it is refused.
        CliOptions scratch;
        // The text is tried as the file gives it, before its path is resolved, so the message
        // quotes what the user wrote.
        if (!option.parse(scratch, text)) {
            std::string strError = key + ": bad value '" + text + "' (takes " + option.accepted + ")";
            if (const std::string why = option.problem ? option.problem(text) : std::string(); !why.empty())
                strError += ": " + why;
            return Fail(LineOf(*pValue), strError);
        }
        args.push_back(flag);
        args.push_back(Resolved(option, text));
    }
    return true;
}

std::string ConfigReader::Resolved(const CliOption& option, const std::string& v) const
{
    if (option.path == OptionPath::FaceAfterEquals) {
        // Without an equals sign npos + 1 wraps to 0, so the prefix is empty and the whole text is
        // resolved. The part after the sign follows the path rule of --fallback, which must
        // therefore stay in the option table.
        const std::size_t equals = v.find('=') + 1;
        return v.substr(0, equals) + Resolved(*FindCliOption("--fallback"), v.substr(equals));
    }
    const bool bPath = option.path == OptionPath::File ||
                       (option.path == OptionPath::FileWithSlash && v.find('/') != std::string::npos);
    // A config named without a folder has an empty m_folder, and its paths stay as written.
    // Otherwise a File value a.txt in cfg/x.toml becomes cfg/a.txt.
    if (!bPath || m_folder.empty() || fs::path(v).is_absolute())
        return v;
    return (m_folder / v).string();
}

// A TOML basic string.
std::string Quoted(const std::string& s)
{
    std::string quoted = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A value as TOML writes it: a number as a number, when it reads back the same.
std::string TomlValue(const std::string& v)
{
    // TOML allows no leading zeros, so 007 is quoted to keep its digits, while 0 alone is a
    // number. Ten digits or more are quoted too.
    const bool bDigits = !v.empty() && v.size() < 10 && v.find_first_not_of("0123456789") == std::string::npos &&
                         (v == "0" || v[0] != '0');
    return bDigits ? v : Quoted(v);
}

}  // namespace

CliConfig ReadCliConfig(const std::string& strPath)
{
    return ConfigReader(strPath).Read();
}

std::string ConfigOfOptions(const CliOptions& options)
{
    // Each key once, with all its values, in the order the table lists them.
    std::string text = "[[output]]\n";
    for (const CliOption& option : CliOptionTable()) {
        std::vector<std::string> values;
        for (const auto& [pOption, value] : options.given) {
            // Options are matched by address, so the pointers in given must point into
            // CliOptionTable itself.
            if (pOption != &option)
                continue;
            // A repeating option collects its values in the order given; for others a later value
            // replaces the earlier one.
            if (option.bRepeats)
                values.push_back(TomlValue(value));
            else
                values = {option.values == OptionValues::None ? "true" : TomlValue(value)};
        }
        // Options of the run are left out, because TakeKeys would refuse them when the text is
        // read back.
        if (values.empty() || !option.bOutputKey)
            continue;
        std::string line = option.Key() + " = ";
        // Written as a list even for a single value, which AppendArgs accepts for a repeating
        // option.
        if (option.bRepeats) {
            line += "[";
            for (const std::string& value : values)
                line += (&value == &values.front() ? "" : ", ") + value;
            line += "]";
        } else {
            line += values.front();
        }
        text += line + "\n";
    }
    return text;
}

std::string CommandLineOf(const std::vector<std::string>& args)
{
    std::string line = "zell-cli";
    for (const std::string& arg : args) {
        // An empty argument counts as not plain and is written as '', or the shell would drop it.
        const bool bPlain = !arg.empty() && arg.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                                  "0123456789_./:=+,-@%") == std::string::npos;
        if (bPlain) {
            line += " " + arg;
            continue;
        }
        line += " '";
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped one and reopens it: it's becomes 'it'\''s'.
        for (const char c : arg)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += "'";
    }
    return line;
}
