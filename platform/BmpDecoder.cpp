/*
 * Turns the bytes of a BMP file into a picture of four bytes per pixel (red, green, blue, alpha),
 * or into an error with its reason. DecodeBmp first has ReadHeader fill a BmpHeader, masks and
 * palette included; the later steps only read it. An embedded JPEG or PNG goes straight to its own
 * decoder. Otherwise depth, size and amount of data are checked before the picture is allocated,
 * because the row decoder does no bounds checks of its own. Plain pixels then go through
 * DecodeRows and run lengths through RleReader, and both place their rows with OutRow.
 */
#include "platform/PictureDecoders.h"

#include <array>
#include <bit>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kOs2HeaderSize = 64;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaFields = 6
};

// Little-endian and without a bounds check: the caller must know that b holds i + 3.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t i)
{
    return std::uint32_t{b[i]} | std::uint32_t{b[i + 1]} << 8 | std::uint32_t{b[i + 2]} << 16 |
           std::uint32_t{b[i + 3]} << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t i)
{
    return static_cast<std::uint16_t>(b[i] | b[i + 1] << 8);
}

// One colour channel of a packed pixel: where its mask sits and how wide.
struct Channel {
    std::uint32_t nMask = 0;
    int nShift = 0;
    // The largest value the mask's width can hold, 0 when there is no mask. It has 64 bits so that
    // a mask of all 32 bits fits, as does the product with 255 in Of.
    std::uint64_t nMax = 0;

    explicit Channel(std::uint32_t mask = 0) : nMask(mask)
    {
        if (mask == 0)
            return;
        // For the mask 0x7C00 the shift is 10 and nMax is 31; a channel value of 16 then scales to
        // (16 * 255 + 15) / 31 = 132.
        nShift = std::countr_zero(mask);
        nMax = (std::uint64_t{1} << std::bit_width(mask >> nShift)) - 1;
    }
    // The channel's value scaled to 0-255, rounded; fallback without a mask.
    std::uint8_t Of(std::uint32_t nPixel, std::uint8_t nFallback) const
    {
        if (nMax == 0)
            return nFallback;
        const std::uint64_t v = (nPixel & nMask) >> nShift;
        return static_cast<std::uint8_t>((v * 255 + nMax / 2) / nMax);
    }
};

struct BmpHeader {
    std::uint32_t nOffBits = 0;
    std::uint32_t nInfoSize = 0;
    // Width and height are wider than the file's 32 bits, so that the height -2147483648 can be
    // negated in DecodeBmp.
    std::int64_t nWidth = 0;
    std::int64_t nHeight = 0;  // negative: rows top down
    int nBitCount = 0;
    std::uint32_t nCompression = kRgb;
    std::uint32_t nClrUsed = 0;
    std::array<Channel, 4> masks;                      // red, green, blue, alpha
    std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue
};

// Masks in the header (52 bytes and more) or after a 40-byte one; the
// defaults of 16 and 32 bits without them.
void ReadMasks(std::span<const std::uint8_t> b, BmpHeader& h)
{
    // Offset 54 serves both layouts: masks inside a longer header begin where those after a
    // 40-byte header do.
    const std::size_t nAt = kFileHeaderSize + kInfoHeaderSize;
    const bool bFields = h.nCompression == kBitfields || h.nCompression == kAlphaFields;
    const std::size_t nCount = h.nInfoSize >= 56 || h.nCompression == kAlphaFields ? 4 : 3;
    if (bFields && b.size() >= nAt + 4 * nCount) {
        for (std::size_t i = 0; i < nCount; ++i)
            h.masks[i] = Channel(U32(b, nAt + 4 * i));
    } else if (h.nBitCount == 16) {
        h.masks = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    } else {
        // Also serves 24-bit pixels. The empty alpha channel makes PutPacked write opaque pixels,
        // whatever the fourth byte of a 32-bit pixel holds.
        h.masks = {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF), Channel()};
    }
}

void ReadPalette(std::span<const std::uint8_t> b, BmpHeader& h)
{
    // CheckDepth has not run yet, so the bit count can be any 16-bit number; this return also
    // keeps the shift below within range.
    if (h.nBitCount > 8)
        return;
    std::size_t nAt = kFileHeaderSize + h.nInfoSize;
    if (h.nInfoSize == kInfoHeaderSize && h.nCompression == kBitfields)
        nAt += 12;
    const std::size_t nEntry = h.nInfoSize == kCoreHeaderSize ? 3 : 4;
    const std::size_t nWanted = h.nClrUsed != 0 ? std::min<std::size_t>(h.nClrUsed, 256) : 1u << h.nBitCount;
    // The palette ends where the pixels begin or the file ends, even if more colours were
    // announced. With 8 bits, a 40-byte header and pixels at 118, (118 - 54) / 4 = 16 entries are
    // read and higher indices come out black.
    const std::size_t nEnd = std::min<std::size_t>(std::max<std::size_t>(h.nOffBits, nAt), b.size());
    for (std::size_t i = 0; i < nWanted && nAt + (i + 1) * nEntry <= nEnd; ++i) {
        const std::size_t p = nAt + i * nEntry;
        // The file stores blue, green, red; the palette is kept as red, green, blue.
        h.palette.push_back({b[p + 2], b[p + 1], b[p]});
    }
}

// Reads both headers; the reason when they are no bitmap's, else null.
const char* ReadHeader(std::span<const std::uint8_t> b, BmpHeader& h)
{
    // The 4 extra bytes are the info header's size field, read at offset 14 before anything else
    // is known of that header.
    if (b.size() < kFileHeaderSize + 4)
        return "the file ends within its headers";
    h.nOffBits = U32(b, 10);
    h.nInfoSize = U32(b, 14);
    // Past the 12-byte core header, a header holds at least the 16 bytes up
    // to its bit count, which are read below.
    if (h.nInfoSize < kCoreHeaderSize || (h.nInfoSize > kCoreHeaderSize && h.nInfoSize < 16) || h.nInfoSize > 1024 ||
        b.size() < kFileHeaderSize + h.nInfoSize)
        return "the file ends within its headers, or its info header has an unknown size";
    if (h.nOffBits < kFileHeaderSize + h.nInfoSize)
        return "the pixels would begin inside the info header";
    if (h.nInfoSize == kCoreHeaderSize) {
        // The core header's sizes are unsigned 16-bit numbers, so its rows always run bottom up.
        h.nWidth = U16(b, 18);
        h.nHeight = U16(b, 20);
        h.nBitCount = U16(b, 24);
    } else {
        // The cast to a signed type keeps a negative height negative, which OutRow needs to
        // recognise rows stored top down.
        h.nWidth = static_cast<std::int32_t>(U32(b, 18));
        h.nHeight = static_cast<std::int32_t>(U32(b, 22));
        h.nBitCount = U16(b, 28);
        // Each optional field is read only if the header reaches past it: the compression ends at
        // byte 34 = 14 + 20, the colour count at 50 = 14 + 36.
        h.nCompression = h.nInfoSize >= 20 ? U32(b, 30) : kRgb;
        h.nClrUsed = h.nInfoSize >= 36 ? U32(b, 46) : 0;
    }
    // In this header the numbers 3 and 4 mean other schemes, so it is refused here, before
    // DecodeBmp could take 4 for an embedded JPEG.
    if (h.nInfoSize == kOs2HeaderSize && (h.nCompression == kBitfields || h.nCompression == kJpeg))
        return "compressed with a scheme of OS/2 (Huffman or 24-bit run lengths)";
    ReadMasks(b, h);
    ReadPalette(b, h);
    return nullptr;
}

// Returns null for a depth that fits the compression. DecodeRow and RleReader rely on this and
// handle no other depths. Embedded JPEG and PNG must be dealt with earlier, as they would end in
// the default case.
const char* CheckDepth(const BmpHeader& h)
{
    switch (h.nCompression) {
    case kRgb:
        return h.nBitCount == 1 || h.nBitCount == 2 || h.nBitCount == 4 || h.nBitCount == 8 || h.nBitCount == 16 ||
                       h.nBitCount == 24 || h.nBitCount == 32
                   ? nullptr
                   : "a depth other than 1, 2, 4, 8, 16, 24 or 32 bits per pixel";
    case kRle8:
        return h.nBitCount == 8 ? nullptr : "run lengths of 8 bits on a picture of another depth";
    case kRle4:
        return h.nBitCount == 4 ? nullptr : "run lengths of 4 bits on a picture of another depth";
    case kBitfields:
    case kAlphaFields:
        return h.nBitCount == 16 || h.nBitCount == 32 ? nullptr : "colour masks on a depth other than 16 or 32 bits";
    default:
        return "an unknown compression";
    }
}

void PutIndex(const BmpHeader& h, std::uint8_t* p, unsigned nIndex)
{
    if (nIndex < h.palette.size()) {
        p[0] = h.palette[nIndex][0];
        p[1] = h.palette[nIndex][1];
        p[2] = h.palette[nIndex][2];
    } else {
        p[0] = p[1] = p[2] = 0;  // an index past the palette is black
    }
    // Opaque even for an index past the palette; in run-length pictures this is what sets a
    // painted pixel apart from a skipped one.
    p[3] = 0xFF;
}

void PutPacked(const BmpHeader& h, std::uint8_t* p, std::uint32_t nPixel)
{
    p[0] = h.masks[0].Of(nPixel, 0);
    p[1] = h.masks[1].Of(nPixel, 0);
    p[2] = h.masks[2].Of(nPixel, 0);
    p[3] = h.masks[3].Of(nPixel, 0xFF);
}

void DecodeRow(const BmpHeader& h, const std::uint8_t* pRow, std::uint8_t* pOut, int nWidth)
{
    for (int x = 0; x < nWidth; ++x, pOut += 4) {
        const int n = h.nBitCount;
        if (n <= 8) {
            // The leftmost pixel sits in the highest bits. With 2 bits per pixel, x = 5 gives bit
            // 10: byte 1, shifted right by 8 - 2 - 2 = 4. Depths of 1, 2, 4 and 8 never straddle
            // two bytes.
            const int nBit = x * n;
            PutIndex(h, pOut, (pRow[nBit / 8] >> (8 - n - nBit % 8)) & ((1u << n) - 1));
        } else if (n == 16) {
            PutPacked(h, pOut, std::uint32_t{pRow[2 * x]} | std::uint32_t{pRow[2 * x + 1]} << 8);
        } else if (n == 24) {
            PutPacked(h, pOut,
                      std::uint32_t{pRow[3 * x]} | std::uint32_t{pRow[3 * x + 1]} << 8 |
                          std::uint32_t{pRow[3 * x + 2]} << 16);
        } else {
            const std::uint8_t* q = pRow + 4 * x;
            PutPacked(h, pOut,
                      std::uint32_t{q[0]} | std::uint32_t{q[1]} << 8 | std::uint32_t{q[2]} << 16 |
                          std::uint32_t{q[3]} << 24);
        }
    }
}

// Pixel rows on the picture's row: file rows run bottom up unless the
// height is negative.
std::uint8_t* OutRow(Picture& picture, const BmpHeader& h, std::int64_t nFileRow)
{
    // In a bottom-up picture of 3 rows, file row 0 lands on row 2.
    const std::int64_t y = h.nHeight < 0 ? nFileRow : picture.nHeight - 1 - nFileRow;
    return picture.rgba.data() + static_cast<std::size_t>(y) * picture.nWidth * 4;
}

std::uint64_t RowStride(const BmpHeader& h)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes.
    return (static_cast<std::uint64_t>(h.nWidth) * static_cast<std::uint64_t>(h.nBitCount) + 31) / 32 * 4;
}

// Checked before the pixels are allocated, so a lying height costs nothing.
bool HoldsEveryRow(std::span<const std::uint8_t> b, const BmpHeader& h, std::int64_t nRows)
{
    // The first test keeps the subtraction from wrapping, and dividing avoids a product of stride
    // and rows that could overflow. The width must be above 0, or the stride would be 0. The last
    // row must have its padding too.
    return h.nOffBits < b.size() && (b.size() - h.nOffBits) / RowStride(h) >= static_cast<std::uint64_t>(nRows);
}

void DecodeRows(std::span<const std::uint8_t> b, const BmpHeader& h, Picture& picture)
{
    const std::uint64_t nStride = RowStride(h);
    for (int r = 0; r < picture.nHeight; ++r)
        DecodeRow(h, b.data() + h.nOffBits + r * nStride, OutRow(picture, h, r), picture.nWidth);
}

// A run paints at most 255 pixels for its two bytes and a delta or an end
// code leaves any number clear, so a few bytes can claim 16 Mi pixels of
// nothing. Past 1 Mi pixels the runs must hold a byte for every 1024
// pixels: a picture refused for that would be at least seven eighths clear.
constexpr std::uint64_t kFreeRunPixels = 1u << 20;
constexpr std::uint64_t kPixelsPerRunByte = 1024;

// The caller must have checked that the pixels begin inside the file, or the subtraction would
// wrap. For example, 2048 x 1024 pixels are 2 Mi and need at least 2048 bytes from there on.
bool RunsCanFill(std::span<const std::uint8_t> b, const BmpHeader& h, std::int64_t nRows)
{
    const std::uint64_t nPixels = static_cast<std::uint64_t>(h.nWidth) * static_cast<std::uint64_t>(nRows);
    return nPixels <= kFreeRunPixels || nPixels <= (b.size() - h.nOffBits) * kPixelsPerRunByte;
}

// Run-length data: pixels a run skips (delta, early end) stay transparent.
class RleReader {
public:
    RleReader(std::span<const std::uint8_t> b, const BmpHeader& h, Picture& picture)
        : m_b(b), m_h(h), m_picture(picture), m_nAt(h.nOffBits)
    {
        // Clears only the alpha bytes; PutIndex sets them to 255 again for each pixel a run
        // paints.
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
            picture.rgba[i] = 0;
    }

    void Run()
    {
        // Data that stops without an end code is no error: what was painted so far stands. Each
        // turn consumes at least two bytes, so the loop ends on any input.
        while (m_nAt + 2 <= m_b.size() && m_y < m_picture.nHeight) {
            const unsigned nCount = m_b[m_nAt];
            const unsigned nValue = m_b[m_nAt + 1];
            m_nAt += 2;
            // A count above 0 is a run; after a 0 the second byte is a code (0 to 2) or the length
            // of a literal (3 and up).
            if (nCount > 0)
                Repeat(nCount, nValue);
            else if (nValue == 0)
                NextLine();
            else if (nValue == 1)
                return;
            else if (nValue == 2)
                Delta();
            else
                Literal(nValue);
        }
    }

private:
    void Put(unsigned nIndex)
    {
        // Pixels past the right edge are dropped and do not wrap to the next row, though m_x still
        // advances.
        if (m_x < m_picture.nWidth && m_y < m_picture.nHeight)
            PutIndex(m_h, OutRow(m_picture, m_h, m_y) + 4 * static_cast<std::size_t>(m_x), nIndex);
        ++m_x;
    }
    void Repeat(unsigned nCount, unsigned nValue)
    {
        // With 4 bits the two halves of the byte alternate: count 5 with value 0x12 paints 1, 2,
        // 1, 2, 1.
        for (unsigned i = 0; i < nCount; ++i)
            Put(m_h.nBitCount == 8 ? nValue : (i % 2 == 0 ? nValue >> 4 : nValue & 0xF));
    }
    void Literal(unsigned nCount)
    {
        const std::size_t nBytes = m_h.nBitCount == 8 ? nCount : (nCount + 1) / 2;
        // Stops at the end of the data, so a literal cut short paints the pixels it has.
        for (unsigned i = 0; i < nCount && m_nAt + (m_h.nBitCount == 8 ? i : i / 2) < m_b.size(); ++i) {
            const unsigned nByte = m_b[m_nAt + (m_h.nBitCount == 8 ? i : i / 2)];
            Put(m_h.nBitCount == 8 ? nByte : (i % 2 == 0 ? nByte >> 4 : nByte & 0xF));
        }
        // Five 4-bit pixels take 3 bytes and advance by 4. This may step past the end of the data,
        // which ends the loop in Run.
        m_nAt += (nBytes + 1) / 2 * 2;  // literals end on a 16-bit boundary
    }
    void NextLine()
    {
        m_x = 0;
        ++m_y;
    }
    void Delta()
    {
        if (m_nAt + 2 > m_b.size()) {
            // A delta without both its bytes moves to the end of the data, so that Run stops.
            m_nAt = m_b.size();
            return;
        }
        m_x += m_b[m_nAt];
        m_y += m_b[m_nAt + 1];
        m_nAt += 2;
    }

    std::span<const std::uint8_t> m_b;
    const BmpHeader& m_h;
    Picture& m_picture;
    std::size_t m_nAt;
    // The position counts file rows, from the first one stored; OutRow turns m_y into a picture
    // row.
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
};

// With an alpha mask whose every value is 0 the writer meant no alpha.
void OpaqueWhenAllClear(Picture& picture)
{
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 0)
            return;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0xFF;
}

}  // namespace

Picture DecodeBmp(std::span<const std::uint8_t> bytes)
{
    BmpHeader h;
    if (const char* pszBad = ReadHeader(bytes, h))
        return PictureError(pszBad);
    // Comes before the depth and size checks, as the embedded file is decoded from its own data
    // and not by this header's depth.
    if (h.nCompression == kJpeg || h.nCompression == kPng) {
        if (h.nOffBits >= bytes.size())
            return PictureError("the file ends before its pixels");
        return h.nCompression == kJpeg ? DecodeJpeg(bytes.subspan(h.nOffBits)) : DecodePng(bytes.subspan(h.nOffBits));
    }
    const std::int64_t nRows = h.nHeight < 0 ? -h.nHeight : h.nHeight;
    if (const char* pszBad = CheckDepth(h))
        return PictureError(pszBad);
    // Must precede RowStride, the casts to int and the allocation, which all use these sizes.
    if (const char* pszBad = CheckPictureSize(h.nWidth, nRows))
        return PictureError(pszBad);
    const bool bRuns = h.nCompression == kRle8 || h.nCompression == kRle4;
    if (bRuns && h.nOffBits >= bytes.size())
        return PictureError("the file ends before its pixels");
    if (bRuns && !RunsCanFill(bytes, h, nRows))
        return PictureError("too few run lengths for its size: a picture over 1 Mi pixels needs a byte of runs "
                            "for every 1024 pixels");
    if (!bRuns && !HoldsEveryRow(bytes, h, nRows))
        return PictureError("the file ends before the last row of pixels");
    Picture picture;
    AllocPicture(picture, static_cast<int>(h.nWidth), static_cast<int>(nRows));
    if (bRuns)
        RleReader(bytes, h, picture).Run();
    else
        DecodeRows(bytes, h, picture);
    // Run-length pictures have no alpha mask and never get here, so their skipped pixels stay
    // transparent even if nothing was painted.
    if (h.masks[3].nMax != 0)
        OpaqueWhenAllClear(picture);
    return picture;
}
