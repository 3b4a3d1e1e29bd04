// Arduino's Print as far as Adafruit GFX uses it: bytes and C strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class Print {
public:
    virtual ~Print() = default;
    virtual size_t write(uint8_t c) = 0;
    size_t write(const uint8_t* bytes, size_t n)
    {
        size_t written = 0;
        while (n--)
            written += write(*bytes++);
        return written;
    }
    size_t write(const char* text) { return write(reinterpret_cast<const uint8_t*>(text), std::strlen(text)); }
    size_t print(const char* text) { return write(text); }
};
