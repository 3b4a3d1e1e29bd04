/*
 * Decodes a font image in two stages, so that the table is read only once it is known to lie
 * within the bytes. CheckedImage tests the header and returns just the stated image;
 * ReadFlashImage then passes the table entries in turn to ReadEntry, which checks one, decodes its
 * plain or run-length bitmap and appends a glyph. The first failure puts its reason in
 * file.strError and ends the reading, with the glyphs decoded so far still in file.
 */
#include "document/formats/flash/FlashReader.h"

#include "document/formats/FormatReading.h"
#include "document/formats/flash/FlashLayout.h"
#include "document/formats/flash/FlashRle.h"
#include "document/formats/lvgl/LvglBits.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <span>

namespace {

// Joins nBytes little-endian bytes, at most 4: 34 12 gives 0x1234. It does no bounds check, so
// callers must have proved the range.
std::uint32_t Get(std::span<const std::uint8_t> in, std::size_t at, int nBytes)
{
    std::uint32_t v = 0;
    for (int k = 0; k < nBytes; ++k)
        v |= std::uint32_t{in[at + k]} << (8 * k);
    return v;
}

int GetSigned16(std::span<const std::uint8_t> in, std::size_t at)
{
    // The cast restores the sign: FD FF is 65533 as read and -3 as int16_t.
    return static_cast<std::int16_t>(Get(in, at, 2));
}

// The image's bytes as far as the header states, checked against the
// header and the table; the reason in file when they do not hold them.
std::span<const std::uint8_t> CheckedImage(std::span<const std::uint8_t> bytes, DecodedFile& file)
{
    if (!IsFlashImage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
        bytes.size() < flash::kHeaderSize) {
        file.strError = "not a flash font image";
        return {};
    }
    const unsigned version = Get(bytes, flash::kVersionAt, 1), bpp = Get(bytes, flash::kBppAt, 1);
    const std::uint64_t nImage = Get(bytes, flash::kImageSizeAt, 4), nTableAt = Get(bytes, flash::kTableAt, 4);
    // Computed in 64 bits: a large count times 18 would wrap in 32 bits and could pass as a small
    // table.
    const std::uint64_t nTableEnd = nTableAt + std::uint64_t{Get(bytes, flash::kCountAt, 4)} * flash::kEntrySize;
    if (version != flash::kVersion)
        file.strError = "a flash font image of version " + std::to_string(version) + "; this reads version " +
                        std::to_string(flash::kVersion);
    else if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8)
        file.strError = "a flash font image of " + std::to_string(bpp) + " bits a dot";
    else if (nImage > bytes.size())
        file.strError = "the flash font image states " + std::to_string(nImage) + " bytes and holds " +
                        std::to_string(bytes.size()) + ": it was cut short";
    else if (nTableAt < flash::kHeaderSize || nTableEnd > nImage)
        file.strError = "the flash font image's glyph table lies outside the image";
    // Bytes after the stated size are cut off. What passes is at least a header long, since the
    // table must start at 32 or later and end within the image.
    return file.Ok() ? bytes.first(static_cast<std::size_t>(nImage)) : std::span<const std::uint8_t>();
}

// The glyph of the entry at, after its code point and box are checked.
bool ReadEntry(std::span<const std::uint8_t> image, std::size_t at, int bpp, std::size_t& nDots, DecodedFile& file)
{
    LvglGlyph box;
    box.codePoint = Get(image, at + flash::kEntryCodeAt, 4);
    const std::uint32_t bitmap = Get(image, at + flash::kEntryBitmapAt, 4);
    box.boxW = static_cast<int>(Get(image, at + flash::kEntryBoxWAt, 2));
    box.boxH = static_cast<int>(Get(image, at + flash::kEntryBoxHAt, 2));
    box.ofsX = GetSigned16(image, at + flash::kEntryOfsXAt);
    box.ofsY = GetSigned16(image, at + flash::kEntryOfsYAt);
    box.advance = static_cast<int>(Get(image, at + flash::kEntryAdvanceAt, 2));
    const auto name = [&] { return "the glyph of " + CodePointLabel(box.codePoint); };
    // Each earlier entry added one glyph, so back() is the entry before this one; an equal code
    // point is refused as well as a smaller one.
    if (box.codePoint > 0x10FFFF || (!file.glyphs.empty() && file.glyphs.back().codePoint >= box.codePoint)) {
        file.strError = "the flash font image's glyph table is out of code point order at entry " +
                        std::to_string((at - Get(image, flash::kTableAt, 4)) / flash::kEntrySize);
        return false;
    }
    if (box.boxW > kMaxCellSide || box.boxH > kMaxCellSide) {
        file.strError = name() + " has a box of " + std::to_string(box.boxW) + "*" + std::to_string(box.boxH) +
                        " dots; each side must be 0 to " + std::to_string(kMaxCellSide);
        return false;
    }
    // nDots runs on over the whole table, and the test comes before the levels are decoded.
    if (TooManyDots(nDots, static_cast<std::size_t>(box.boxW) * static_cast<std::size_t>(box.boxH), file))
        return false;
    const std::size_t nAt = bitmap & ~flash::kBitmapRle;
    std::optional<std::vector<std::uint8_t>> levels;
    // An offset equal to the image size is allowed: a last glyph with an empty box stores no
    // bytes, and its entry points just past the final bitmap. ReadLevels takes its start in bits,
    // hence the factor of 8.
    if (nAt <= image.size())
        levels = bitmap & flash::kBitmapRle ? FlashRleLevels(image, nAt, box.boxW, box.boxH, bpp)
                                            : ReadLevels(image, nAt * 8, box.boxW, box.boxH, bpp, false);
    if (!levels) {
        file.strError = name() + "'s bitmap runs past the end of the image or is damaged";
        return false;
    }
    file.glyphs.push_back(DecodedLvglGlyph(box.codePoint, box, std::move(*levels), bpp));
    file.cell.nWidth = std::max(file.cell.nWidth, box.boxW);
    file.cell.nHeight = std::max(file.cell.nHeight, box.boxH);
    return true;
}

}  // namespace

bool IsFlashImage(std::string_view bytes)
{
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view(flash::kMagic, 4);
}

DecodedFile ReadFlashImage(const std::string& bytes, const DecodeHints&)
{
    DecodedFile file;
    const std::span<const std::uint8_t> image = CheckedImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), file);
    if (!file.Ok())
        return file;
    const std::size_t nCount = Get(image, flash::kCountAt, 4), nTableAt = Get(image, flash::kTableAt, 4);
    const int bpp = static_cast<int>(Get(image, flash::kBppAt, 1));
    if (TooManyGlyphs(nCount, file))
        return file;
    std::size_t nDots = 0;
    for (std::size_t i = 0; i < nCount; ++i) {
        if (!ReadEntry(image, nTableAt + i * flash::kEntrySize, bpp, nDots, file))
            break;
    }
    return file;
}
