// The little of the Arduino core that Adafruit GFX needs to build and draw
// into a canvas on Linux: flash storage is plain memory here.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#define PROGMEM
#define pgm_read_byte(addr) (*reinterpret_cast<const std::uint8_t*>(addr))
#define pgm_read_word(addr) (*reinterpret_cast<const std::uint16_t*>(addr))
#define pgm_read_dword(addr) (*reinterpret_cast<const std::uint32_t*>(addr))

using boolean = bool;

inline void yield() {}

inline float radians(float degrees)
{
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

class __FlashStringHelper;

class String {
public:
    String(const char* text = "") : m_text(text) {}
    unsigned length() const { return static_cast<unsigned>(m_text.size()); }
    const char* c_str() const { return m_text.c_str(); }

private:
    std::string m_text;
};
