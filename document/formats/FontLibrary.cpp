/*
 * Maps GBK codes to slots of a positional library and back, and fills such a library from a list
 * of glyphs. LibrarySlot and LibraryCodeOfSlot are inverses and must change together, along with
 * LibrarySlotCount, which sizes the image.
 */
#include "document/formats/FontLibrary.h"

#include "engine/DotLayout.h"
#include "platform/NamedValue.h"

#include <algorithm>

constexpr std::pair<std::string_view, LibraryLayout> kLayoutNames[] = {
    {"gb2312", LibraryLayout::Gb2312},
    {"gbk", LibraryLayout::Gbk},
};

bool LibraryLayoutFromName(std::string_view strName, LibraryLayout& layout)
{
    return ValueFromName(kLayoutNames, strName, layout);
}

std::string LibraryLayoutNames()
{
    return NameList(kLayoutNames);
}

std::size_t LibrarySlotCount(LibraryLayout layout)
{
    return layout == LibraryLayout::Gb2312 ? 87 * 94 : 126 * 190;
}

std::size_t LibraryAsciiOffset(LibraryLayout layout, std::size_t nBytesPerGlyph)
{
    return LibrarySlotCount(layout) * nBytesPerGlyph;
}

LibraryAsciiBlock AsciiBlockOf(LibraryLayout layout, Cell cell, ScanOrder order)
{
    // The half width is rounded up, so a cell 15 dots wide has ASCII glyphs 8 wide.
    return {LibraryAsciiOffset(layout, GlyphByteCount(cell, order)),
            GlyphByteCount({(cell.nWidth + 1) / 2, cell.nHeight}, order)};
}

std::optional<std::size_t> LibrarySlot(LibraryLayout layout, std::uint16_t nCode)
{
    const unsigned lead = nCode >> 8;
    const unsigned trail = nCode & 0xFF;
    if (layout == LibraryLayout::Gb2312) {
        if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
            return std::nullopt;
        return (lead - 0xA1) * 94 + (trail - 0xA1);
    }
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F)
        return std::nullopt;
    // Trail 7F has no slot, so trails above it move down by one. For B0A1 the lead gives 47 * 190
    // = 8930 and the trail 97 - 1 = 96, which is slot 9026.
    return (lead - 0x81) * 190 + (trail - 0x40) - (trail > 0x7F ? 1 : 0);
}

std::uint16_t LibraryCodeOfSlot(LibraryLayout layout, std::size_t nSlot)
{
    if (layout == LibraryLayout::Gb2312)
        return static_cast<std::uint16_t>((0xA1 + nSlot / 94) << 8 | (0xA1 + nSlot % 94));
    // The same gap in reverse: slot 9026 is lead 81 + 47 = B0 and remainder 96, so trail A0, which
    // steps over 7F to A1.
    const std::size_t nTrail = 0x40 + nSlot % 190;
    return static_cast<std::uint16_t>((0x81 + nSlot / 190) << 8 | (nTrail + (nTrail >= 0x7F ? 1 : 0)));
}

LibraryImage BuildFontLibrary(LibraryLayout layout, std::size_t nBytesPerGlyph, const std::vector<LibraryGlyph>& glyphs,
                              const std::vector<std::uint8_t>& blank)
{
    std::vector<std::uint8_t> slot(nBytesPerGlyph, 0);
    std::copy_n(blank.begin(), std::min(blank.size(), nBytesPerGlyph), slot.begin());
    LibraryImage image;
    image.bytes.reserve(LibrarySlotCount(layout) * nBytesPerGlyph);
    for (std::size_t i = 0; i < LibrarySlotCount(layout); ++i)
        image.bytes.insert(image.bytes.end(), slot.begin(), slot.end());
    for (const LibraryGlyph& glyph : glyphs) {
        const std::optional<std::size_t> index = LibrarySlot(layout, glyph.nCode);
        if (!index) {
            image.vecLeftOut.push_back(glyph.nCode);
            continue;
        }
        const auto at = image.bytes.begin() + static_cast<std::ptrdiff_t>(*index * nBytesPerGlyph);
        // The blank goes in first, so a short glyph is padded with it and keeps no bytes of an
        // earlier glyph with the same code.
        std::copy(slot.begin(), slot.end(), at);
        std::copy_n(glyph.bytes.begin(), std::min(glyph.bytes.size(), nBytesPerGlyph), at);
    }
    return image;
}
