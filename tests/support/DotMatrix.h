#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Glyph matrices for the packing tests, written as rows of '1' (ink) and
// '0'.

inline std::vector<std::uint8_t> Dots(const std::vector<std::string>& rows)
{
    std::vector<std::uint8_t> dots;
    for (const std::string& row : rows)
        for (char c : row)
            dots.push_back(c == '1' ? 1 : 0);
    return dots;
}

// 10 x 3: a last byte of two dots in each row.
inline const std::vector<std::string> kMatrixA = {
    "1000000110",
    "0111111001",
    "1100000011",
};

// 3 x 9: a second band holding row 8 alone.
inline const std::vector<std::string> kMatrixB = {
    "100", "010", "001", "111", "000", "101", "010", "100", "110",
};
