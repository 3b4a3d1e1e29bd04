// Reads arbitrary bytes as --decode reads a file of one format, the one
// ZELL_FUZZ_FORMAT names (the build makes a target for each reader). A
// format whose bytes say nothing of themselves takes three hint bytes
// first: scan order, polarity and library layout; the cell's width; its
// height. A file read without error holds whole glyphs within the cell
// limits and the decoding bounds, each dot a level of its depth.
#include "document/GlyphFileReader.h"
#include "document/formats/FormatReading.h"
#include "document/formats/FormatTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kHintBytes = 3;

const FormatDescription& Format()
{
    static const FormatDescription* s_pFormat = FindFormat(ZELL_FUZZ_FORMAT);
    if (!s_pFormat)
        std::abort();
    return *s_pFormat;
}

DecodeHints HintsOf(const std::uint8_t* pHints)
{
    DecodeHints hints;
    hints.format = &Format();
    hints.scanOrder = static_cast<ScanOrder>(pHints[0] % kPackedScanOrderCount);
    hints.bInvert = pHints[0] & 0x80;
    hints.layout = static_cast<LibraryLayout>(pHints[0] >> 6 & 1);
    hints.cell = {pHints[1], pHints[2]};
    return hints;
}

// A proportional glyph is its ink box, which may be empty, at the file's
// depth; a fixed one has the file's cell (or its half-width one) of dots 0
// and 1.
void CheckGlyph(const DecodedGlyph& glyph, const DecodedFile& file)
{
    if (!file.bProportional && !glyph.bHalfWidth && glyph.cell != file.cell)
        std::abort();
    const int nLeast = file.bProportional ? 0 : 1;
    if (glyph.cell.nWidth < nLeast || glyph.cell.nHeight < nLeast || glyph.cell.nWidth > kMaxCellSide ||
        glyph.cell.nHeight > kMaxCellSide ||
        glyph.dots.size() != static_cast<std::size_t>(glyph.cell.nWidth) * glyph.cell.nHeight)
        std::abort();
    if (glyph.bpp != 1 && glyph.bpp != 2 && glyph.bpp != 4 && glyph.bpp != 8)
        std::abort();
    if (std::any_of(glyph.dots.begin(), glyph.dots.end(), [&](std::uint8_t dot) { return dot >> glyph.bpp != 0; }))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::size_t nHints = Format().recognises ? 0 : kHintBytes;
    if (nSize < nHints)
        return 0;
    DecodeHints hints;
    if (nHints)
        hints = HintsOf(pData);
    const std::string bytes(reinterpret_cast<const char*>(pData) + nHints, nSize - nHints);
    // Bytes this format does not claim would be read by another target.
    if (Format().recognises && !Format().recognises(bytes))
        return 0;
    const DecodedFile file = DecodeGlyphFile(bytes, hints);
    if (!file.Ok())
        return 0;
    if (file.glyphs.size() > kMaxDecodedGlyphs)
        std::abort();
    std::size_t nDots = 0;
    for (const DecodedGlyph& glyph : file.glyphs) {
        CheckGlyph(glyph, file);
        nDots += glyph.dots.size();
    }
    if (nDots > kMaxDecodedDots)
        std::abort();
    return 0;
}
