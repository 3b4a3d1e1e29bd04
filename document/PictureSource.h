#pragma once

#include "document/PictureConversion.h"
#include "document/PicturePixels.h"

#include <cstdint>
#include <memory>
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
    bool IsLoaded() const { return m_bLoaded; }
    // The decoded pixels are held (not let go by DropPixels).
    bool HasPixels() const { return m_pPixels != nullptr; }
    // Makes the dots anew: over the background, resized, to luma, to dots;
    // without bDots only their size, for a conversion whose grey levels or
    // colours are written instead.
    void Convert(const PictureConversion& conversion, bool bDots = true);
    // W x H bytes, 1 for ink; empty before Convert and after one without
    // bDots.
    std::span<const std::uint8_t> GetDots() const { return m_dots; }
    int GetDotsWidth() const { return m_nDotsWidth; }
    int GetDotsHeight() const { return m_nDotsHeight; }
    // The picture's own pixels, resized as the conversion asks, alpha kept:
    // the held ones themselves when no resize is asked, shared, not copied.
    std::shared_ptr<const PicturePixels> Pixels(const PictureConversion& conversion) const;
    // Lets the decoded pixels go and keeps the dots: no Convert or Pixels
    // until the next Load.
    void DropPixels() { m_pPixels.reset(); }
    void Unload();

private:
    bool m_bLoaded = false;
    std::shared_ptr<const PicturePixels> m_pPixels;
    std::vector<std::uint8_t> m_dots;
    int m_nDotsWidth = 0;
    int m_nDotsHeight = 0;
};
