#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Highest and lowest pixel of a face's glyphs at one pixel size, as a
// TrueType VDMX table records them (yMin is negative below the baseline).
struct VdmxBounds {
    int nYMax = 0;
    int nYMin = 0;
    bool operator==(const VdmxBounds&) const = default;
};

// The entry for exactly nPixels in the group for a 1:1 aspect ratio of the
// raw VDMX table; nullopt when there is none or the table is malformed.
std::optional<VdmxBounds> FindVdmxBounds(const std::uint8_t* pTable, std::size_t nSize, int nPixels);
