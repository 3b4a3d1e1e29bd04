#pragma once

#include <string>
#include <string_view>
#include <vector>

// The characters a firmware shows, taken from its own files.
struct SourceStrings {
    std::u32string chars;  // each once, in code point order, no control characters
    std::string strError;  // names the file that could not be read, and why

    bool Ok() const { return strError.empty(); }
};

// The characters of the string literals of C and C++ sources (comments,
// character literals and #include names skipped, escapes decoded), the
// msgstr strings of .po files, the string values of .json files and the
// whole text of .txt files, each file read through the text decoder. A
// folder is read recursively, its files chosen by their extension; a file
// named with another extension is an error.
SourceStrings StringsOfSources(const std::vector<std::string>& paths);

// The same for one file's text (code points), by the file name's extension;
// false for an extension of none of those kinds.
bool AppendStringsOfText(std::string_view strFileName, const std::u32string& text, std::u32string& chars);
