#pragma once

#include <string>

// zell-cli(1) from its template: the Settings, Format and Other options
// sections written from the option table, each entry's tag from the table
// and its body from bodies (roff, each after a line `.\" FLAG`) or else
// from its --help text, the formats and targets listed from their tables.
// False with a message in strError when a body names no option or the
// template lacks a section's place.
bool ManPage(const std::string& strTemplate, const std::string& bodies, const std::string& strVersion,
             std::string& page, std::string& strError);
