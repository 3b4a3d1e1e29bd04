#pragma once

#include <string>
#include <string_view>
#include <vector>

// The characters a firmware shows, taken from its own files.
struct SourceStrings {
    std::u32string chars;  // each once, in code point order, no control characters
    // The %s and %c conversions of the strings, as "path:line %s": what they
    // print is not in the sources.
    std::vector<std::string> unknownConversions;
    std::string strError;  // names the file that could not be read, and why

    bool Ok() const { return strError.empty(); }
};

// The files a list of source files and folders names.
struct SourceFiles {
    std::vector<std::string> files;  // in the order they are read; a folder's sorted by name
    std::string strError;            // names the path that cannot be listed, and why
};

// The files StringsOfSources reads for paths: each file named, and in each
// folder and its subfolders the files of a kind it reads.
SourceFiles SourceFilesOf(const std::vector<std::string>& paths);

// The characters of the string literals of C and C++ sources (comments,
// character literals and #include names skipped, escapes decoded) and the
// code points of LVGL's LV_SYMBOL_* names there, the str literals of .py
// files (comments, bytes literals and f-string fields skipped), the msgstr
// strings of .po files, the string values of .json files and the whole
// text of .txt files,
// each file read through the text decoder. A string's printf conversions
// bring the characters they can print; in a direct argument of a function
// whose name ends in "printf" or "_fmt" the conversions' own text is not
// taken. A folder is read recursively, its files chosen by their extension;
// a file named with another extension is an error.
SourceStrings StringsOfSources(const std::vector<std::string>& paths);

// Whether a file of this name is read for its strings: a C or C++ source,
// a .po or a .json file (a .txt file gives its whole text).
bool IsStringsFileName(std::string_view strFileName);

// The file name patterns of every kind read, "*.c *.h ... *.txt", for a
// file dialog's filter.
std::string SourceFilePatterns();

// The same for one file's text (code points), by the file name's extension,
// added to out unsorted; false for an extension of none of those kinds.
bool AppendStringsOfText(std::string_view strFileName, const std::u32string& text, SourceStrings& out);
