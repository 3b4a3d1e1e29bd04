/*
 * Checks one glyph's numbers, unpacks its bitmap and appends it to the decoded file. Add goes from
 * the cheap checks to the costly step: box, placement, the file's totals, then the bits. The first
 * failure leaves its reason in the file and returns false, with the glyph not added.
 */
#include "document/formats/lvgl/LvglGlyphReader.h"

#include "document/formats/FormatReading.h"
#include "document/formats/lvgl/LvglBits.h"
#include "platform/Cp936.h"

#include <algorithm>

namespace {

// Offsets and advances beyond this place a glyph off any display; refusing
// them keeps the sums of a box's numbers in range.
constexpr int kMaxPlacement = 0xFFFF;

bool Inside(int value, int low, int high)
{
    return value >= low && value <= high;
}

}  // namespace

LvglGlyphReader::LvglGlyphReader(std::span<const std::uint8_t> bitmaps, int bpp, bool bCompressed, DecodedFile& file)
    : m_bitmaps(bitmaps), m_bpp(bpp), m_bCompressed(bCompressed), m_file(file)
{
}

bool LvglGlyphReader::Add(char32_t codePoint, const LvglGlyph& box, std::size_t nFirstBit)
{
    // A lambda, so that the name is built just when an error needs it.
    const auto name = [&] { return "the glyph of " + CodePointLabel(codePoint); };
    // Must come before the product below: a negative side cast to size_t would become a huge
    // count.
    if (!Inside(box.boxW, 0, kMaxCellSide) || !Inside(box.boxH, 0, kMaxCellSide)) {
        m_file.strError = name() + " has a box of " + std::to_string(box.boxW) + "*" + std::to_string(box.boxH) +
                          " dots; each side must be 0 to " + std::to_string(kMaxCellSide);
        return false;
    }
    if (!Inside(box.ofsX, -kMaxPlacement, kMaxPlacement) || !Inside(box.ofsY, -kMaxPlacement, kMaxPlacement) ||
        !Inside(box.advance, 0, kMaxPlacement)) {
        m_file.strError = name() + " is placed " + std::to_string(box.ofsX) + ", " + std::to_string(box.ofsY) +
                          " from the pen with an advance of " + std::to_string(box.advance) + ", off any display";
        return false;
    }
    const std::size_t nDots = static_cast<std::size_t>(box.boxW) * static_cast<std::size_t>(box.boxH);
    // Counts the glyph about to be added, and comes before ReadLevels so that an oversized file is
    // refused before its dots are unpacked.
    if (TooManyGlyphs(m_file.glyphs.size() + 1, m_file) || TooManyDots(m_nDots, nDots, m_file))
        return false;
    std::optional<std::vector<std::uint8_t>> levels = ReadLevels(m_bitmaps, nFirstBit, box.boxW, box.boxH, m_bpp,
                                                                 m_bCompressed);
    if (!levels) {
        m_file.strError = name() + " runs past the end of the bitmaps";
        return false;
    }
    m_file.glyphs.push_back(DecodedLvglGlyph(codePoint, box, std::move(*levels), m_bpp));
    // Width and height grow separately: boxes of 5*9 and 8*4 give a cell of 8*9.
    m_file.cell.nWidth = std::max(m_file.cell.nWidth, box.boxW);
    m_file.cell.nHeight = std::max(m_file.cell.nHeight, box.boxH);
    return true;
}
