#pragma once

#include "engine/Glyph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Bytes a row of nWidth dots of nBpp bits takes.
constexpr std::size_t CoveragePitch(int nWidth, int nBpp)
{
    return (static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nBpp) + 7) / 8;
}

// Packs W x H 8-bit coverage (a byte a dot) into rows of nBpp-bit levels,
// each the top nBpp bits of its coverage, the first dot in the high bits.
void PackLevels(std::span<const std::uint8_t> coverage, int nWidth, int nHeight, int nBpp,
                std::vector<std::uint8_t>& rows);

// The level of dot (x, y): 0 to 2^bpp - 1.
unsigned LevelAt(const Coverage& dots, int x, int y);
