/*
 * Fills a man page template with text built from the option, display target and output format
 * tables. ManPage first sorts the hand-written bodies by flag, then puts the version and three
 * option sections in place of their markers. A section pairs a tag line with the option's body,
 * copied as raw roff, or, where there is none, with its help text made into an escaped sentence.
 * The first failure stops the work, returns false and leaves its reason in strError.
 */
#include "cli/ManPage.h"

#include "cli/CliOptionTable.h"
#include "document/DisplayTarget.h"
#include "document/ZellDoc.h"

#include <cctype>
#include <map>

namespace {

// Text as roff prints it: the hyphens of an option (a word that starts
// with one) as minus signs, no line taken for a request.
std::string Roff(std::string_view text)
{
    std::string out;
    // Set from the hyphen that starts a word until the next space, so "--dry-run" becomes
    // "\-\-dry\-run" while "built-in" keeps its plain hyphen.
    bool bOption = false;
    for (const char c : text) {
        if (c == ' ')
            bOption = false;
        else if (c == '-' && (out.empty() || out.back() == ' ' || out.back() == '('))
            bOption = true;
        if (c == '-' && bOption)
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    // A leading '.' or quote would make roff read the line as a request; the zero-width "\&"
    // prevents that. One check at the start is enough for text without line breaks, which is why
    // Sentence joins its lines first.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

// One paragraph of a text's lines: first letter capitalised, ending in a stop.
std::string Sentence(std::string_view text)
{
    std::string line;
    for (const char c : text)
        line += c == '\n' ? ' ' : c;
    if (!line.empty())
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (!line.empty() && line.back() != '.')
        line += '.';
    return Roff(line) + "\n";
}

// The tag line of an option's entry: `.B \-\-fit`, `.BI \-\-size " N"`.
std::string Tag(const CliOption& option)
{
    // The macros alternate fonts between arguments, so the quoted ", " separators fall in the
    // second font and the flags stay bold: -o and --output with value FILE give `.BI \-o ", "
    // \-\-output " FILE"`.
    std::string flags;
    for (const std::string& flag : option.flags)
        flags += (flags.empty() ? "" : " \", \" ") + Roff(flag);
    if (!option.valueName.empty())
        return ".BI " + flags + " \" " + Roff(option.valueName) + "\"\n";
    return (option.flags.size() > 1 ? ".BR " : ".B ") + flags + "\n";
}

std::string TargetItems()
{
    std::string text = ".RS\n";
    for (const DisplayTarget& target : DisplayTargets()) {
        // The tag width is given on the first item alone; later .TP requests keep it.
        text += std::string(&target == &DisplayTargets().front() ? ".TP 18\n" : ".TP\n") + ".B " +
                Roff(target.strName) + "\n" + Roff(target.strMeaning) + " (scan " +
                std::to_string(ToInt(target.scanOrder)) + (target.bInvert ? ", inverted" : "") + ")\n";
    }
    return text + ".RE\n";
}

std::string FormatItems()
{
    std::string text = ".RS\n";
    for (const FormatDescription* pFormat : OutputFormats()) {
        const std::string flags = FlagsTakenBy(*pFormat);
        const std::string takes = flags.empty() ? "" : "; takes " + flags;
        const std::string summary(pFormat->summary);
        text += std::string(pFormat == &DefaultFormat() ? ".TP 9\n" : ".TP\n") + ".B " + Roff(pFormat->name) + "\n" +
                Sentence(summary + (pFormat == &DefaultFormat() ? " (the default)" : "") + takes);
    }
    return text + ".RE\n";
}

// The bodies by flag.
bool ReadBodies(const std::string& bodies, std::map<std::string, std::string>& byFlag, std::string& strError)
{
    const std::string kKey = ".\\\" -";
    std::string* pBody = nullptr;
    for (std::size_t at = 0; at < bodies.size();) {
        // A last line without a newline ends at the text's size, and the step past it ends the
        // loop.
        const std::size_t end = std::min(bodies.find('\n', at), bodies.size());
        const std::string line = bodies.substr(at, end - at);
        at = end + 1;
        if (line.starts_with(kKey)) {
            // The key's final '-' belongs to the flag, so the cut starts one character early.
            const std::string flag = line.substr(kKey.size() - 1);
            if (!FindCliOption(flag)) {
                strError = "a body for " + flag + ", which is no option";
                return false;
            }
            // A flag headed twice gets both texts in order. Lines before the first heading are
            // dropped.
            pBody = &byFlag[flag];
        } else if (pBody) {
            *pBody += line + "\n";
        }
    }
    return true;
}

std::string Section(HelpSection section, const std::map<std::string, std::string>& bodies)
{
    std::string text;
    for (const CliOption& option : CliOptionTable()) {
        if (option.section != section)
            continue;
        // Bodies are looked up under the option's last flag.
        const auto it = bodies.find(option.flags.back());
        text += ".TP\n" + Tag(option) + (it != bodies.end() ? it->second : Sentence(option.help));
        if (option.list == OptionList::Targets)
            text += TargetItems();
        if (option.list == OptionList::Formats)
            text += FormatItems();
    }
    return text;
}

bool Replace(std::string& text, const std::string& place, const std::string& with, std::string& strError)
{
    const std::size_t at = text.find(place);
    if (at == std::string::npos) {
        strError = "the template has no " + place;
        return false;
    }
    text.replace(at, place.size(), with);
    return true;
}

}  // namespace

bool ManPage(const std::string& strTemplate, const std::string& bodies, const std::string& strVersion,
             std::string& page, std::string& strError)
{
    std::map<std::string, std::string> byFlag;
    if (!ReadBodies(bodies, byFlag, strError))
        return false;
    // Set after the bodies are read, so an unknown flag leaves page unchanged, while a missing
    // marker leaves it partly filled.
    page = strTemplate;
    return Replace(page, "@PROJECT_VERSION@", strVersion, strError) &&
           Replace(page, "@ZELL_SETTINGS@\n", Section(HelpSection::Settings, byFlag), strError) &&
           Replace(page, "@ZELL_FORMAT_OPTIONS@\n", Section(HelpSection::Format, byFlag), strError) &&
           Replace(page, "@ZELL_OTHER_OPTIONS@\n", Section(HelpSection::Other, byFlag), strError);
}
