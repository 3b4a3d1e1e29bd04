/*
 * Codes rows of dot levels as runs and packed literals, and decodes them again. FlashRleCode cuts
 * the levels into rows; PutRow takes a run where RunAt finds one long enough and otherwise gathers
 * dots for PutLiteral. FlashRleLevels reverses this and must follow the same count fields and bit
 * order.
 */
#include "document/formats/flash/FlashRle.h"

#include <algorithm>

namespace {

// The count is stored less one, in 6 bits for a run and 7 for a literal, hence 64 and 128.
constexpr int kMaxRun = 64;
constexpr int kMaxLiteral = 128;

// A run worth its own byte: as many unlit or full dots as one literal byte
// holds, and at least two.
int ShortestRun(int nBpp)
{
    return std::max(2, 8 / nBpp);
}

// The length of the run of row[at]'s level from at, when that level is
// unlit or full; 0 otherwise.
int RunAt(std::span<const std::uint8_t> row, std::size_t at, unsigned top)
{
    const std::uint8_t v = row[at];
    if (v != 0 && v != top)
        return 0;
    std::size_t end = at;
    while (end < row.size() && row[end] == v && end - at < kMaxRun)
        ++end;
    return static_cast<int>(end - at);
}

void PutLiteral(std::span<const std::uint8_t> dots, int nBpp, std::vector<std::uint8_t>& out)
{
    out.push_back(static_cast<std::uint8_t>(0x80 | (dots.size() - 1)));
    unsigned acc = 0;
    int nBits = 0;
    for (const std::uint8_t v : dots) {
        acc = acc << nBpp | v;
        nBits += nBpp;
        if (nBits == 8) {
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            nBits = 0;
        }
    }
    // Three 2-bit levels 3, 0, 1 leave acc at 0x31 with 6 bits; shifted left by 2 they are stored
    // as 0xC4.
    if (nBits)
        out.push_back(static_cast<std::uint8_t>(acc << (8 - nBits)));
}

void PutRow(std::span<const std::uint8_t> row, int nBpp, std::vector<std::uint8_t>& out)
{
    const unsigned top = (1u << nBpp) - 1;
    const int nShortest = ShortestRun(nBpp);
    std::size_t i = 0;
    while (i < row.size()) {
        const int nRun = RunAt(row, i, top);
        if (nRun >= nShortest) {
            out.push_back(static_cast<std::uint8_t>((row[i] ? 0x40 : 0) | (nRun - 1)));
            i += static_cast<std::size_t>(nRun);
            continue;
        }
        // A literal ends where a worthwhile run begins. At 4 bits a dot, the row 0 0 0 7 15 15
        // becomes 02, then 80 70, then 41.
        std::size_t end = i + 1;
        while (end < row.size() && end - i < kMaxLiteral && RunAt(row, end, top) < nShortest)
            ++end;
        PutLiteral(row.subspan(i, end - i), nBpp, out);
        i = end;
    }
}

}  // namespace

std::vector<std::uint8_t> FlashRleCode(std::span<const std::uint8_t> levels, int nWidth, int nBpp)
{
    std::vector<std::uint8_t> out;
    // A width of 0 would never advance the loop below.
    if (nWidth <= 0)
        return out;
    for (std::size_t at = 0; at + static_cast<std::size_t>(nWidth) <= levels.size(); at += nWidth)
        PutRow(levels.subspan(at, static_cast<std::size_t>(nWidth)), nBpp, out);
    return out;
}

std::optional<std::vector<std::uint8_t>> FlashRleLevels(std::span<const std::uint8_t> bytes, std::size_t at, int nWidth,
                                                        int nHeight, int nBpp)
{
    const std::uint8_t top = static_cast<std::uint8_t>((1u << nBpp) - 1);
    std::vector<std::uint8_t> levels;
    levels.reserve(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y) {
        int x = 0;
        while (x < nWidth) {
            if (at >= bytes.size())
                return std::nullopt;
            const std::uint8_t c = bytes[at++];
            const int n = (c & (c & 0x80 ? 0x7F : 0x3F)) + 1;
            // A code may not cross into the next row, so x lands exactly on nWidth.
            if (x + n > nWidth)
                return std::nullopt;
            if (!(c & 0x80)) {
                levels.insert(levels.end(), static_cast<std::size_t>(n), c & 0x40 ? top : 0);
            } else {
                const std::size_t nBytes = (static_cast<std::size_t>(n) * nBpp + 7) / 8;
                // Here at is no more than bytes.size(), so the subtraction cannot wrap.
                if (nBytes > bytes.size() - at)
                    return std::nullopt;
                for (int k = 0; k < n; ++k) {
                    const int bit = k * nBpp;
                    // With 2 bits a dot, k = 5 gives bit 10: byte 1, shifted right by 4.
                    levels.push_back(static_cast<std::uint8_t>(bytes[at + bit / 8] >> (8 - nBpp - bit % 8) & top));
                }
                at += nBytes;
            }
            x += n;
        }
    }
    return levels;
}
