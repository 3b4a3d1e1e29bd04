#pragma once

#include <new>
#include <string>

// Memory ran out while a character was drawn: the run ends as for any
// std::bad_alloc, and the message can name the character.
class DrawingOutOfMemory : public std::bad_alloc {
public:
    explicit DrawingOutOfMemory(std::string strChar) : m_strChar(std::move(strChar)) {}
    // The character, in UTF-8.
    const std::string& Char() const { return m_strChar; }
    const char* what() const noexcept override { return "out of memory drawing a character"; }

private:
    std::string m_strChar;
};
