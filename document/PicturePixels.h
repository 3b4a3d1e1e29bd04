#pragma once

#include <cstdint>
#include <vector>

// A picture as a colour format takes it: W x H pixels, row by row from the
// top, four bytes each (red, green, blue, alpha as decoded, not laid over
// the background), after resizing.
struct PicturePixels {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> rgba;
};
