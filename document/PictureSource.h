#pragma once

#include "document/PictureConversion.h"
#include "document/PicturePixels.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A PNG, JPEG, GIF or BMP picture taken as a glyph source: its decoded
// pixels, and the dots a conversion made of them.
class CPictureSource {
public:
    // Decodes the file's bytes, whatever its name. Empty when the picture
    // replaced the held one, else the reason, the held one kept.
    std::string Load(std::span<const std::uint8_t> bytes);
    bool IsLoaded() const { return !m_rgba.empty(); }
    // Makes the dots anew: over the background, resized, to luma, to dots.
    void Convert(const PictureConversion& conversion);
    // W x H bytes, 1 for ink; empty before Convert.
    std::span<const std::uint8_t> GetDots() const { return m_dots; }
    int GetDotsWidth() const { return m_nDotsWidth; }
    int GetDotsHeight() const { return m_nDotsHeight; }
    // The picture's own pixels, resized as the conversion asks, alpha kept.
    PicturePixels Pixels(const PictureConversion& conversion) const;
    void Unload();

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint8_t> m_rgba;
    std::vector<std::uint8_t> m_dots;
    int m_nDotsWidth = 0;
    int m_nDotsHeight = 0;
};
