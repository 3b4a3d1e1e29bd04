/*
 * Turns pixels into ink levels of one byte each and packs such levels several to a byte.
 * GreyLevels makes the unpacked bytes; PackLevelsInOrder takes bytes of that kind, sizes its
 * buffer with LevelByteCount and places each level by the walk of the scan order. The size and the
 * byte indexes both rest on PerByte's rounding up, so a change to one layout has to reach both.
 */
#include "document/PictureLevels.h"

#include "document/DotsOfPlane.h"
#include "engine/ScanOrder.h"

namespace {

std::size_t PerByte(std::size_t n, int nPerByte)
{
    return (n + static_cast<std::size_t>(nPerByte) - 1) / static_cast<std::size_t>(nPerByte);
}

}  // namespace

std::vector<std::uint8_t> GreyLevels(const PicturePixels& pixels, const PictureConversion& conversion, bool bInvert)
{
    const auto nMax = static_cast<unsigned>((1 << conversion.nBpp) - 1);
    // The threshold is a fixed 128, which leaves the luma unshifted in InkLevel; nThreshold and
    // bAutoThreshold play no part here.
    std::vector<std::uint8_t> levels = InkLevelsOfPlane(
        LumaRowsOver(pixels.nWidth, pixels.nHeight, pixels.rgba, conversion.nBackground), conversion.dither, 128, nMax);
    if (bInvert) {
        for (std::uint8_t& level : levels)
            level = static_cast<std::uint8_t>(nMax - level);
    }
    return levels;
}

std::size_t LevelByteCount(Cell size, ScanOrder order, int nBpp)
{
    // Caught before the casts below, where a negative side would become a huge unsigned one.
    if (size.nWidth <= 0 || size.nHeight <= 0)
        return 0;
    const int nPerByte = 8 / nBpp;
    const auto w = static_cast<std::size_t>(size.nWidth);
    const auto h = static_cast<std::size_t>(size.nHeight);
    // A row walk pads each row to whole bytes, both column walks pad the height: 5 x 3 at 2 bits,
    // 4 dots a byte, takes 3 * 2 = 6 bytes by rows and 5 * 1 = 5 by columns.
    return ScanLayoutOf(order).walk == ScanWalk::Rows ? h * PerByte(w, nPerByte) : w * PerByte(h, nPerByte);
}

std::vector<std::uint8_t> PackLevelsInOrder(std::span<const std::uint8_t> levels, Cell size, ScanOrder order, int nBpp)
{
    std::vector<std::uint8_t> bytes(LevelByteCount(size, order, nBpp), 0);
    const ScanLayout layout = ScanLayoutOf(order);
    const int nPerByte = 8 / nBpp;
    const auto w = static_cast<std::size_t>(size.nWidth);
    const std::size_t nRowBytes = PerByte(w, nPerByte);
    const std::size_t nColumnBytes = PerByte(static_cast<std::size_t>(size.nHeight), nPerByte);
    for (std::size_t y = 0; y < static_cast<std::size_t>(size.nHeight); ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t nByte = 0;
            std::size_t k = 0;
            switch (layout.walk) {
            case ScanWalk::Rows:
                nByte = y * nRowBytes + x / nPerByte;
                k = x % nPerByte;
                break;
            case ScanWalk::BandColumns:
                // A band is w bytes, one for each column: at 4 bits and w 10, the dot x 3, y 5
                // lies in band 2, byte 2 * 10 + 3 = 23, as its second dot (k 1).
                nByte = y / nPerByte * w + x;
                k = y % nPerByte;
                break;
            case ScanWalk::Columns:
                nByte = x * nColumnBytes + y / nPerByte;
                k = y % nPerByte;
                break;
            }
            // k stays below 8 / nBpp, so the shift stays within 0 to 8 - nBpp: at 2 bits k 0 to 3
            // shifts by 6, 4, 2, 0 with the first dot high, else by 0, 2, 4, 6.
            const std::size_t nShift = layout.bFirstHigh ? 8 - nBpp * (k + 1) : nBpp * k;
            // Dots sharing a byte are ORed together, which needs the zeroed buffer and levels no
            // higher than 2^nBpp - 1; a higher one would spill into its neighbour.
            bytes[nByte] = static_cast<std::uint8_t>(bytes[nByte] | levels[y * w + x] << nShift);
        }
    }
    return bytes;
}
