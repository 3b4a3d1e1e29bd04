/*
 * Packs one glyph's dots into bytes, and works out the sizes of a whole output from counts and
 * cells alone, without packing anything. PlannedCellSizes picks the case that fits the source and
 * leaves the multiplying to FixedCellSizes.
 */
#include "document/formats/CellBytes.h"

#include "document/GlyphFile.h"
#include "document/PictureArray.h"
#include "engine/DotLayout.h"

#include <algorithm>

#include "engine/PackGlyph.h"

#include <vector>

std::span<const std::uint8_t> CellBytes(const Glyph& glyph, const GlyphSettings& settings)
{
    // Each thread has its own buffer, so threads can pack at the same time. The returned span is
    // good only until the same thread calls again; copy the bytes to keep them.
    thread_local std::vector<std::uint8_t> t_bytes;
    PackGlyph(glyph.dots, settings.scanOrder, settings.bInvert, t_bytes);
    return t_bytes;
}

DataSizes FixedCellSizes(std::size_t nGlyphs, std::size_t nBytesEach, std::size_t nIndexEach)
{
    DataSizes sizes;
    sizes.bCounted = true;
    sizes.nGlyphs = nGlyphs;
    sizes.nGlyphBytes = nGlyphs * nBytesEach;
    sizes.nIndexBytes = nGlyphs * nIndexEach;
    return sizes;
}

DataSizes PlannedCellSizes(const GlyphFileSource& source, const GlyphSettings& settings, std::size_t nIndexEach)
{
    // This case must come before the plain bitmap one, which would count packed dots instead of
    // converted pixels. A converted picture has no index bytes, whatever nIndexEach says.
    if (source.bBitmap && source.pPixels && source.pConversion) {
        const Cell size{source.pPixels->nWidth, source.pPixels->nHeight};
        return FixedCellSizes(1, PictureArrayBytes(size, *source.pConversion, settings.scanOrder), 0);
    }
    if (source.bBitmap) {
        const bool bEmpty = source.bitmap.nWidth <= 0 || source.bitmap.nHeight <= 0;
        return FixedCellSizes(bEmpty ? 0 : 1, bEmpty ? 0 : GlyphByteCount(source.bitmap, settings.scanOrder),
                              nIndexEach);
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    DataSizes sizes = FixedCellSizes(static_cast<std::size_t>(std::max(source.nCharCount, 0)),
                                     GlyphByteCount(settings.cell, settings.scanOrder), nIndexEach);
    if (source.bAscii) {
        const DataSizes ascii = FixedCellSizes(static_cast<std::size_t>(std::max(source.nAsciiCount, 0)),
                                               GlyphByteCount(source.asciiCell, settings.scanOrder), nIndexEach);
        sizes.nGlyphs += ascii.nGlyphs;
        sizes.nGlyphBytes += ascii.nGlyphBytes;
        sizes.nIndexBytes += ascii.nIndexBytes;
    }
    return sizes;
}
