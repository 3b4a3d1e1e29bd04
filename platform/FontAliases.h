#pragma once

#include <string>
#include <vector>

// One <alias> of a fontconfig file: the name it gives and the families it
// prefers for that name, in order (UTF-8).
struct FontAlias {
    std::string strName;
    std::vector<std::string> preferred;
};

// The aliases of a fontconfig file as the program's own configuration
// writes them: a first <family> and a <prefer> list; none when the file
// cannot be read.
std::vector<FontAlias> ReadFontAliases(const std::string& strConfFile);
