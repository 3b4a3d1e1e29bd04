#pragma once

#include <string>
#include <string_view>

// Whole character sets as text sources.

enum class CharSet {
    Gb2312,       // the 7445 graphic characters of GB2312, rows A1-F7
    Gb2312Hanzi,  // its 6763 hanzi, rows B0-F7
    Gbk,          // the 21886 characters GBK assigns, private use included
};

// "gb2312", "gb2312-hanzi" or "gbk"; false for any other name.
bool CharSetFromName(std::string_view strName, CharSet& set);
// The names it takes, as "gb2312|gb2312-hanzi|gbk".
std::string CharSetNames();
