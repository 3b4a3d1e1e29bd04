#pragma once

#include <string>
#include <string_view>

// How a text source's bytes are read.
enum class TextEncoding { Auto, Gbk, Utf8, Utf16 };

// "auto", "gbk", "utf-8" or "utf-16"; false for any other name.
bool TextEncodingFromName(std::string_view strName, TextEncoding& encoding);
// The names it takes, as "auto|gbk|utf-8|utf-16".
std::string TextEncodingNames();
