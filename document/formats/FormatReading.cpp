/*
 * Reads glyph files back into a DecodedFile. UnpackGlyphs turns the packed bytes held in each
 * glyph's dots into real dots, once cell, scan order and polarity are set; ReadPlainGlyphs does
 * the whole job for bytes without a header, taking those three from the hints. Failures are told
 * through file.strError. Mind the sense of the checks: CellInLimits returns true when all is well,
 * TooManyGlyphs and TooManyDots when it is not.
 */
#include "document/formats/FormatReading.h"

#include "document/GbkCode.h"
#include "document/GlyphFile.h"
#include "document/TextLines.h"
#include "engine/DotLayout.h"
#include "engine/UnpackGlyph.h"

#include <algorithm>
#include <charconv>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes exactly two digits after each lower-case "0x": "0x1234" gives the one byte 12, and "0x5,"
// gives none.
void AppendHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    for (std::size_t at = text.find("0x"); at != std::string_view::npos; at = text.find("0x", at + 2)) {
        if (at + 3 < text.size() && HexDigit(text[at + 2]) >= 0 && HexDigit(text[at + 3]) >= 0)
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[at + 2]) << 4 | HexDigit(text[at + 3])));
    }
}

// Reads "16*16" directly after the marker, with no space allowed before either number; text after
// the height is ignored. The width is stored before the rest is checked, so a false return can
// leave cell half changed.
bool ReadSize(std::string_view line, const std::string& marker, Cell& cell)
{
    const std::size_t at = line.find(marker);
    if (at == std::string_view::npos)
        return false;
    const char* p = line.data() + at + marker.size();
    const char* end = line.data() + line.size();
    auto w = std::from_chars(p, end, cell.nWidth);
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != '*')
        return false;
    return std::from_chars(w.ptr + 1, end, cell.nHeight).ec == std::errc();
}

// A title that matches neither a scan order nor the invert title leaves the file as it was, so any
// line may be tried.
void ReadTitle(std::string_view title, DecodedFile& file)
{
    title = TrimRight(title);
    for (int n = 0; n < kPackedScanOrderCount; ++n) {
        if (title == ScanOrderTitle(static_cast<ScanOrder>(n)))
            file.scanOrder = static_cast<ScanOrder>(n);
    }
    if (title == InvertTitle())
        file.bInvert = true;
}

DecodedGlyph GlyphOf(std::string_view chars)
{
    DecodedGlyph glyph;
    glyph.strChars = chars;
    glyph.bCoded = !chars.empty();
    glyph.nCode = CodeOfChars(chars);
    return glyph;
}

bool CellInLimits(Cell cell, DecodedFile& file)
{
    if (cell.nWidth >= 1 && cell.nWidth <= kMaxCellSide && cell.nHeight >= 1 && cell.nHeight <= kMaxCellSide)
        return true;
    file.strError = "a cell of " + std::to_string(cell.nWidth) + "*" + std::to_string(cell.nHeight) +
                    " dots; each side must be 1 to " + std::to_string(kMaxCellSide);
    return false;
}

bool TooManyGlyphs(std::size_t nGlyphs, DecodedFile& file)
{
    if (nGlyphs <= kMaxDecodedGlyphs)
        return false;
    file.strError = "more than " + std::to_string(kMaxDecodedGlyphs) + " glyphs";
    return true;
}

bool TooManyDots(std::size_t& nHeld, std::size_t nMore, DecodedFile& file)
{
    // Subtracting from the limit cannot overflow as nHeld + nMore could. This relies on nHeld
    // being within the limit on entry, which holds from 0 on because a refused amount is not
    // added.
    if (nMore <= kMaxDecodedDots - nHeld) {
        nHeld += nMore;
        return false;
    }
    file.strError = "glyphs of more than " + std::to_string(kMaxDecodedDots) + " dots in all";
    return true;
}

// Without the marker or a number right after it, count keeps what it had, so an unstated count
// stays empty and CheckStatedCount passes it.
void ReadCount(std::string_view line, const std::string& marker, std::optional<std::size_t>& count)
{
    const std::size_t at = line.find(marker);
    std::size_t n = 0;
    if (at != std::string_view::npos &&
        std::from_chars(line.data() + at + marker.size(), line.data() + line.size(), n).ec == std::errc())
        count = n;
}

void CheckStatedCount(const std::optional<std::size_t>& stated, std::size_t nFound, const std::string& what,
                      DecodedFile& file)
{
    // An error already found is kept, since it says more than the wrong count that may follow from
    // it.
    if (file.Ok() && stated && *stated != nFound)
        file.strError = "the header states " + std::to_string(*stated) + " " + what + ", the file holds " +
                        std::to_string(nFound) + ": it is cut short or damaged";
}

void UnpackGlyphs(DecodedFile& file, Cell halfCell)
{
    if (file.cell.nWidth == 0 && file.cell.nHeight == 0) {
        file.strError = "no glyph size";
        return;
    }
    // halfCell is held to the limits only when a glyph uses it, so callers without half-width
    // glyphs may pass any cell.
    const bool bHalfWidth = std::any_of(file.glyphs.begin(), file.glyphs.end(),
                                        [](const DecodedGlyph& g) { return g.bHalfWidth; });
    if (!CellInLimits(file.cell, file) || (bHalfWidth && !CellInLimits(halfCell, file)) ||
        TooManyGlyphs(file.glyphs.size(), file))
        return;
    for (std::size_t i = 0; i < file.glyphs.size(); ++i) {
        DecodedGlyph& glyph = file.glyphs[i];
        glyph.cell = glyph.bHalfWidth ? halfCell : file.cell;
        const std::size_t nBytes = GlyphByteCount(glyph.cell, file.scanOrder);
        // The packed length must match exactly before unpacking. On a mismatch the glyphs before
        // this one are already dots and the rest still packed bytes, so the glyphs are of use only
        // when file.Ok().
        if (glyph.dots.size() != nBytes || nBytes == 0) {
            file.strError = "glyph " + std::to_string(i) + " has " + std::to_string(glyph.dots.size()) +
                            " bytes, not " + std::to_string(nBytes);
            return;
        }
        glyph.dots = UnpackGlyph(glyph.dots, glyph.cell, file.scanOrder, file.bInvert);
    }
}

// A null slotCode means plain glyphs end to end: nSlots is then ignored and worked out from the
// file's size. With slotCode the bytes must fill exactly nSlots slots, and each slot's code comes
// from its position.
DecodedFile ReadPlainGlyphs(const std::string& bytes, const DecodeHints& hints, std::size_t nSlots,
                            std::uint16_t (*slotCode)(LibraryLayout, std::size_t))
{
    DecodedFile file;
    file.cell = hints.cell;
    file.scanOrder = hints.scanOrder;
    file.bInvert = hints.bInvert;
    if (!CellInLimits(file.cell, file))
        return file;
    const std::size_t nBytes = GlyphByteCount(file.cell, file.scanOrder);
    const bool bLibrary = slotCode != nullptr;
    if (!bLibrary)
        nSlots = bytes.size() / nBytes;
    // For plain glyphs this catches a remainder: 100 bytes at 32 each make 3 slots, and 96 is not
    // 100.
    if (bytes.size() != nSlots * nBytes) {
        file.strError = std::to_string(bytes.size()) + " bytes are no whole number of " +
                        (bLibrary ? "library slots" : "glyphs") + " of " + std::to_string(nBytes) + " bytes";
        return file;
    }
    if (!bLibrary && TooManyGlyphs(nSlots, file))
        return file;
    for (std::size_t i = 0; i < nSlots; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * nBytes;
        DecodedGlyph glyph;
        glyph.cell = file.cell;
        glyph.dots = UnpackGlyph({p, nBytes}, file.cell, file.scanOrder, file.bInvert);
        if (bLibrary) {
            // A slot without a single dot set counts as unfilled and is skipped, and so is a
            // character that is itself blank. The index i still advances, so later codes stay
            // right.
            if (std::none_of(glyph.dots.begin(), glyph.dots.end(), [](std::uint8_t d) { return d != 0; }))
                continue;
            glyph.bCoded = true;
            glyph.nCode = slotCode(hints.layout, i);
            glyph.strChars = CharsOfCode(glyph.nCode);
        }
        file.glyphs.push_back(std::move(glyph));
    }
    return file;
}
