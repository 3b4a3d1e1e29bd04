// Reads arbitrary bytes as --decode does. The first four bytes are the
// hints: the format (or none, to tell it by the bytes), the scan order,
// polarity and library layout, the cell's width and height; the rest is the
// file. A file read without error holds whole glyphs of dots 0 and 1.
#include "document/GlyphFileReader.h"
#include "document/formats/FormatTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

constexpr std::size_t kHintBytes = 4;

DecodeHints HintsOf(const std::uint8_t* pHints)
{
    DecodeHints hints;
    const std::span<const FormatDescription* const> formats = OutputFormats();
    hints.format = pHints[0] & 0x80 ? formats[(pHints[0] & 0x7F) % formats.size()] : nullptr;
    hints.scanOrder = static_cast<ScanOrder>(pHints[1] % kPackedScanOrderCount);
    hints.bInvert = pHints[1] & 0x80;
    hints.layout = static_cast<LibraryLayout>(pHints[1] >> 6 & 1);
    hints.cell = {pHints[2], pHints[3]};
    return hints;
}

void CheckGlyph(const DecodedGlyph& glyph, const DecodedFile& file)
{
    // A fixed cell's glyph has the file's cell (or its half-width one); a
    // proportional glyph its ink box, which may be empty. Either keeps to
    // the cell limits.
    const bool bProportional = glyph.advance != 0 || glyph.inkLeft != 0 || glyph.inkTop != 0;
    if (!glyph.bHalfWidth && !bProportional && glyph.cell != file.cell)
        std::abort();
    const int nLeast = bProportional ? 0 : 1;
    if (glyph.cell.nWidth < nLeast || glyph.cell.nHeight < nLeast || glyph.cell.nWidth > kMaxCellSide ||
        glyph.cell.nHeight > kMaxCellSide ||
        glyph.dots.size() != static_cast<std::size_t>(glyph.cell.nWidth) * glyph.cell.nHeight)
        std::abort();
    if (std::any_of(glyph.dots.begin(), glyph.dots.end(), [](std::uint8_t dot) { return dot > 1; }))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < kHintBytes)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(pData) + kHintBytes, nSize - kHintBytes);
    const DecodedFile file = DecodeGlyphFile(bytes, HintsOf(pData));
    if (!file.Ok())
        return 0;
    for (const DecodedGlyph& glyph : file.glyphs)
        CheckGlyph(glyph, file);
    return 0;
}
