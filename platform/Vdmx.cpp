/*
 * Looks one pixel size up in a raw VDMX table, whose numbers are big-endian. The first ratio
 * record that covers square pixels decides the group, and the answer from that group is final:
 * later records are not tried when it lacks the size. Counts and offsets come from the table
 * itself, so each is checked against the table's length before it is followed.
 */
#include "platform/Vdmx.h"

namespace {

unsigned ReadU16(const std::uint8_t* p)
{
    return static_cast<unsigned>(p[0] << 8 | p[1]);
}

int ReadS16(const std::uint8_t* p)
{
    // The cast to 16 bits restores the sign: 0xFFFD becomes -3.
    return static_cast<std::int16_t>(ReadU16(p));
}

// A ratio record covers square pixels when it is the catch-all 0:0-0 or
// its y range x:yStart..x:yEnd contains 1:1.
bool CoversSquarePixels(const std::uint8_t* pRatio)
{
    // For example x 1 with y 1..2 covers square pixels, while x 4 with y 3..3 does not.
    const unsigned x = pRatio[1], yStart = pRatio[2], yEnd = pRatio[3];
    if (x == 0)
        return yStart == 0 && yEnd == 0;
    return yStart <= x && x <= yEnd;
}

std::optional<VdmxBounds> FindInGroup(const std::uint8_t* pTable, std::size_t nSize, std::size_t nGroup, int nPixels)
{
    if (nGroup + 4 > nSize)
        return std::nullopt;
    const unsigned nRecs = ReadU16(pTable + nGroup);
    for (unsigned i = 0; i < nRecs; ++i) {
        // Six-byte records (size, yMax, yMin) follow a 4-byte group header, so record 2 starts at
        // nGroup + 16.
        const std::size_t nEntry = nGroup + 4 + 6 * static_cast<std::size_t>(i);
        if (nEntry + 6 > nSize)
            return std::nullopt;
        if (static_cast<int>(ReadU16(pTable + nEntry)) == nPixels)
            return VdmxBounds{ReadS16(pTable + nEntry + 2), ReadS16(pTable + nEntry + 4)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<VdmxBounds> FindVdmxBounds(const std::uint8_t* pTable, std::size_t nSize, int nPixels)
{
    if (!pTable || nSize < 6)
        return std::nullopt;
    const unsigned nRatios = ReadU16(pTable + 4);
    // The group offsets follow the 4-byte ratio records, one for each: with 3 ratios they start at
    // byte 18.
    const std::size_t nOffsets = 6 + 4 * static_cast<std::size_t>(nRatios);
    if (nOffsets + 2 * static_cast<std::size_t>(nRatios) > nSize)
        return std::nullopt;
    for (unsigned i = 0; i < nRatios; ++i) {
        if (CoversSquarePixels(pTable + 6 + 4 * static_cast<std::size_t>(i)))
            return FindInGroup(pTable, nSize, ReadU16(pTable + nOffsets + 2 * static_cast<std::size_t>(i)), nPixels);
    }
    return std::nullopt;
}
