#pragma once

#include "platform/FontFace.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Glyph matrices as rows of '#' (ink) and '.' (background), so that a
// failed comparison prints the picture.
inline std::vector<std::string> DotRows(const std::vector<std::uint8_t>& dots, int nWidth)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < dots.size(); i += static_cast<std::size_t>(nWidth)) {
        std::string row;
        for (int x = 0; x < nWidth; ++x)
            row += dots[i + static_cast<std::size_t>(x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Draws the text with the face into a fresh background W x H matrix.
inline std::vector<std::uint8_t> DrawDots(FontFace& face, std::string_view cp936, int x, int y, int nWidth, int nHeight)
{
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(nWidth) * nHeight, 0);
    face.DrawText(cp936, x, y, GlyphCell{dots.data(), nWidth, nHeight});
    return dots;
}
