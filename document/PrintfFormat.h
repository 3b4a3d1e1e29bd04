#pragma once

#include <string>
#include <vector>

// A string read as a printf format: the text it prints around its
// conversions, and the characters the conversions can print.
struct PrintfFormat {
    std::u32string plain;    // the text outside the conversions, %% as one '%'
    std::u32string printed;  // what the numeric conversions can print: digits, signs, '.', 'e', padding
    // The %s and %c conversions as written ("%-8s"): what they print comes
    // from elsewhere.
    std::vector<std::u32string> unknown;
    bool bConversions = false;  // the text holds a conversion, %% included
};

// Reads the conversions of C's printf, %[n$][flags][width][.precision]
// [length]conversion; a '%' that starts none stays text.
PrintfFormat ReadPrintfFormat(const std::u32string& text);
