#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A bitmap file put together field by field; the palette and pixel data
// follow the headers as given, whatever bfOffBits says.
struct BmpFile {
    char type[2] = {'B', 'M'};
    std::uint32_t nOffBits = 62;
    std::uint32_t nInfoSize = 40;
    std::int32_t nWidth = 10;
    std::int32_t nHeight = 2;
    std::uint16_t nBitCount = 1;
    std::uint32_t nCompression = 0;
    std::uint32_t nClrUsed = 0;
    Bytes palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // index 0 black
    // The 10 x 2 picture: bottom row first, 4-byte rows.
    Bytes bits = {0xFF, 0xC0, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
    std::size_t nTruncate = SIZE_MAX;

    Bytes Serialize() const
    {
        Bytes out;
        auto put = [&out](std::uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        out.push_back(static_cast<std::uint8_t>(type[0]));
        out.push_back(static_cast<std::uint8_t>(type[1]));
        put(0, 4);  // bfSize, not read
        put(0, 4);  // reserved
        put(nOffBits, 4);
        put(nInfoSize, 4);
        put(static_cast<std::uint32_t>(nWidth), 4);
        put(static_cast<std::uint32_t>(nHeight), 4);
        put(1, 2);  // planes
        put(nBitCount, 2);
        put(nCompression, 4);
        for (int i = 0; i < 3; ++i)
            put(0, 4);  // image size, horizontal and vertical resolution
        put(nClrUsed, 4);
        put(0, 4);  // important colours
        // A version 4 or 5 header goes on with zero colour masks, the sRGB
        // colour space, its unused end points and gammas, then (version 5)
        // the rendering intent and no profile.
        if (nInfoSize == 108 || nInfoSize == 124) {
            out.insert(out.end(), 16, 0);
            put(0x73524742, 4);  // 'sRGB'
            out.insert(out.end(), 48, 0);
            if (nInfoSize == 124) {
                put(4, 4);  // pictures
                out.insert(out.end(), 12, 0);
            }
        }
        out.insert(out.end(), palette.begin(), palette.end());
        out.insert(out.end(), bits.begin(), bits.end());
        if (nTruncate < out.size())
            out.resize(nTruncate);
        return out;
    }
};

// A 1-bit picture from rows of '#' (ink, palette index 0) and '.', top row
// first.
inline BmpFile OneBitPicture(int nWidth, const std::vector<std::string>& rows)
{
    BmpFile bmp;
    bmp.nWidth = nWidth;
    bmp.nHeight = static_cast<std::int32_t>(rows.size());
    bmp.bits.clear();
    const std::size_t nStride = static_cast<std::size_t>((nWidth + 31) / 32 * 4);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        Bytes line(nStride, 0);
        for (int x = 0; x < nWidth; ++x) {
            if ((*it)[static_cast<std::size_t>(x)] != '#')
                line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        bmp.bits.insert(bmp.bits.end(), line.begin(), line.end());
    }
    // The bitmap source takes no file that ends at the pixel data.
    if (bmp.bits.empty())
        bmp.bits.assign(4, 0);
    return bmp;
}

inline void WriteBmpTo(const BmpFile& bmp, const std::string& strPath)
{
    const Bytes bytes = bmp.Serialize();
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the file into the test temporary folder and returns its path.
inline std::string WriteBmp(const BmpFile& bmp, const std::string& name)
{
    const std::string path = testing::TempDir() + "zell_bmp_" + name + ".bmp";
    WriteBmpTo(bmp, path);
    return path;
}
