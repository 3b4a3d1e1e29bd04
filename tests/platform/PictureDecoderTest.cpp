#include "platform/Picture.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
// Pixels as 0xRRGGBBAA, top row first.
using Pixels = std::vector<std::uint32_t>;

Pixels PixelsOf(const Picture& picture)
{
    Pixels out;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const std::uint8_t* p = picture.rgba.data() + i;
        out.push_back(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]);
    }
    return out;
}

void Put(Bytes& out, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bitmap file: the file header, an info header of nInfoSize bytes (12:
// the core one, with 16-bit sizes), then extra (masks, palette), then
// the pixel bytes.
struct Bmp {
    std::uint32_t nInfoSize = 40;
    int nWidth = 2;
    int nHeight = 2;
    int nBitCount = 24;
    std::uint32_t nCompression = 0;
    Bytes extra = {};
    Bytes pixels = {};
    std::uint32_t nAlphaMask = 0;  // at info byte 52, for headers of 56 bytes and more
    Bytes masks = {};              // at info byte 40, for headers of 52 bytes and more

    Bytes Serialize() const
    {
        Bytes out = {'B', 'M'};
        out.insert(out.end(), 8, 0);  // file size and reserved, not read
        Put(out, 14 + nInfoSize + extra.size(), 4);
        Put(out, nInfoSize, 4);
        if (nInfoSize == 12) {
            Put(out, static_cast<std::uint32_t>(nWidth), 2);
            Put(out, static_cast<std::uint32_t>(nHeight), 2);
            Put(out, 1, 2);
            Put(out, static_cast<std::uint32_t>(nBitCount), 2);
        } else {
            Put(out, static_cast<std::uint32_t>(nWidth), 4);
            Put(out, static_cast<std::uint32_t>(nHeight), 4);
            Put(out, 1, 2);
            Put(out, static_cast<std::uint32_t>(nBitCount), 2);
            Put(out, nCompression, 4);
            out.insert(out.end(), 20, 0);  // image size, resolution, colours
            out.insert(out.end(), masks.begin(), masks.end());
            if (nInfoSize >= 56)
                Put(out, nAlphaMask, 4);
            out.resize(14 + nInfoSize, 0);
        }
        out.insert(out.end(), extra.begin(), extra.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0x00FF00FF;
constexpr std::uint32_t kBlue = 0x0000FFFF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kClear = 0;
// The 2 x 2 picture most cases draw: red, green over blue, white.
const Pixels kFour = {kRed, kGreen, kBlue, kWhite};
// Red, green, blue, white as palette entries (blue, green, red, 0).
const Bytes kPalette4 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};

Bytes Masks(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    Bytes out;
    Put(out, r, 4);
    Put(out, g, 4);
    Put(out, b, 4);
    return out;
}

TEST(PictureDecoder, BitmapsOfEveryDepthAndHeader)
{
    const struct {
        const char* pszName;
        Bmp bmp;
        Pixels expected;
    } kCases[] = {
        {"24 bits", {.pixels = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}}, kFour},
        {"32 bits, the fourth byte no alpha",
         {.nBitCount = 32, .pixels = {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}},
         kFour},
        {"16 bits, 5-5-5", {.nBitCount = 16, .pixels = {0x1F, 0, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}}, kFour},
        {"16 bits, 5-6-5 masks",
         {.nBitCount = 16,
          .nCompression = 3,
          .extra = Masks(0xF800, 0x07E0, 0x001F),
          .pixels = {0x1F, 0, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}},
         kFour},
        {"8 bits", {.nBitCount = 8, .extra = kPalette4, .pixels = {2, 3, 0, 0, 0, 1, 0, 0}}, kFour},
        {"8 bits, top down",
         {.nHeight = -2, .nBitCount = 8, .extra = kPalette4, .pixels = {0, 1, 0, 0, 2, 3, 0, 0}},
         kFour},
        {"4 bits", {.nBitCount = 4, .extra = kPalette4, .pixels = {0x23, 0, 0, 0, 0x01, 0, 0, 0}}, kFour},
        {"2 bits", {.nBitCount = 2, .extra = kPalette4, .pixels = {0xB0, 0, 0, 0, 0x10, 0, 0, 0}}, kFour},
        {"1 bit",
         {.nBitCount = 1, .extra = {0, 0, 255, 0, 255, 255, 255, 0}, .pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
         {kWhite, kRed, kRed, kWhite}},
        {"8-bit literal past the width, then a run",
         {.nBitCount = 8, .nCompression = 1, .extra = kPalette4, .pixels = {0, 3, 2, 3, 1, 0, 0, 0, 2, 0, 0, 1}},
         {kRed, kRed, kBlue, kWhite}},
        {"8-bit runs and a delta past a pixel",
         {.nBitCount = 8, .nCompression = 1, .extra = kPalette4, .pixels = {1, 2, 1, 3, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1}},
         {kClear, kGreen, kBlue, kWhite}},
        {"4-bit runs",
         {.nBitCount = 4, .nCompression = 2, .extra = kPalette4, .pixels = {2, 0x23, 0, 0, 2, 0x01, 0, 1}},
         kFour},
        {"core header, 3-byte palette",
         {.nInfoSize = 12,
          .nBitCount = 8,
          .extra = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255},
          .pixels = {2, 3, 0, 0, 0, 1, 0, 0}},
         kFour},
        {"version 5 header with an alpha mask",
         {.nInfoSize = 124,
          .nBitCount = 32,
          .nCompression = 3,
          .pixels = {255, 0, 0, 0x80, 255, 255, 255, 0xFF, 0, 0, 255, 0, 0, 255, 0, 0xFF},
          .nAlphaMask = 0xFF000000,
          .masks = Masks(0xFF0000, 0xFF00, 0xFF)},
         {0xFF000000, kGreen, 0x0000FF80, kWhite}},
    };
    for (const auto& c : kCases) {
        const Picture picture = DecodePicture(c.bmp.Serialize());
        ASSERT_TRUE(picture.Ok()) << c.pszName << ": " << picture.strError;
        EXPECT_EQ(picture.nWidth, 2) << c.pszName;
        EXPECT_EQ(picture.nHeight, 2) << c.pszName;
        EXPECT_EQ(PixelsOf(picture), c.expected) << c.pszName;
    }
}

TEST(PictureDecoder, BrokenBitmapsAreRefusedWithTheirReason)
{
    Bmp huge{.nWidth = 100000, .nHeight = 100000, .pixels = Bytes(16, 0)};
    Bmp cut{.nHeight = 3, .pixels = Bytes(16, 0)};
    Bmp lying{.nWidth = 4096, .nHeight = 4096, .pixels = Bytes(16, 0)};  // 16 Mi pixels: allowed, if they were there
    Bmp deep{.nBitCount = 64, .pixels = Bytes(64, 0)};
    Bmp emptyRuns{
        .nWidth = 4096, .nHeight = 4096, .nBitCount = 8, .nCompression = 1, .extra = kPalette4, .pixels = {0, 1}};
    Bytes inside = Bmp{}.Serialize();
    inside[10] = 20;  // pixels at byte 20, inside the info header
    const struct {
        const char* pszName;
        Bytes bytes;
        const char* pszReason;
    } kCases[] = {
        {"huge", huge.Serialize(), "too large"},
        {"cut", cut.Serialize(), "last row"},
        {"lying size", lying.Serialize(), "last row"},
        {"64 bits", deep.Serialize(), "depth"},
        {"16 Mi pixels of two run bytes", emptyRuns.Serialize(), "too few run lengths"},
        {"headers only", Bytes{'B', 'M', 0, 0, 0, 0}, "within its headers"},
        {"pixels inside the header", inside, "inside the info header"},
        // A 14-byte info header ends before the bit count a longer one holds.
        {"info header of 14 bytes", Bytes{0x42, 0x4d, 0, 0, 0, 0, 0,    0,    0,    0,    0x42, 0,    0,    0,
                                          0x0e, 0,    0, 0, 0, 0, 0x42, 0x04, 0xb3, 0xb3, 0xb3, 0x57, 0x39, 0x93},
         "unknown size"},
        {"no picture at all", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG, GIF or BMP"},
    };
    for (const auto& c : kCases) {
        const Picture picture = DecodePicture(c.bytes);
        EXPECT_FALSE(picture.Ok()) << c.pszName;
        EXPECT_NE(picture.strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << picture.strError;
        EXPECT_TRUE(picture.rgba.empty()) << c.pszName;
    }
}

// Runs may leave pixels clear (a delta, an early end) as long as the
// stream is not tiny beside the size it claims.
TEST(PictureDecoder, RunLengthBitmapsMayLeavePixelsClearWithinTheirBudget)
{
    // 1 Mi pixels, all clear: the end code alone.
    Bmp blank{.nWidth = 1024, .nHeight = 1024, .nBitCount = 4, .nCompression = 2, .extra = kPalette4, .pixels = {0, 1}};
    // 2 Mi pixels: a blue run at the start, then 2 KiB of line ends.
    Bmp sparse{
        .nWidth = 2048, .nHeight = 1024, .nBitCount = 8, .nCompression = 1, .extra = kPalette4, .pixels = {2, 2}};
    sparse.pixels.resize(2048, 0);
    for (const Bmp& bmp : {blank, sparse}) {
        const Picture picture = DecodePicture(bmp.Serialize());
        ASSERT_TRUE(picture.Ok()) << bmp.nWidth << ": " << picture.strError;
        ASSERT_EQ(picture.rgba.size(), std::size_t{4} * bmp.nWidth * bmp.nHeight);
        EXPECT_EQ(PixelsOf(picture).back(), kClear) << bmp.nWidth;
    }
    sparse.pixels.resize(2046);
    EXPECT_FALSE(DecodePicture(sparse.Serialize()).Ok()) << "a byte short of one for every 1024 pixels";
}

Bytes WritePng(int nWidth, int nHeight, const Bytes& rgba)
{
    const std::string png = RgbaPng(nWidth, nHeight, rgba);
    return {png.begin(), png.end()};
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void PutBig(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

TEST(PictureDecoder, PngKeepsColoursAndAlpha)
{
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
    const Picture picture = DecodePicture(WritePng(2, 2, rgba));
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    EXPECT_EQ(picture.nWidth, 2);
    EXPECT_EQ(picture.nHeight, 2);
    EXPECT_EQ(picture.rgba, rgba);
}

TEST(PictureDecoder, BrokenPngsAreRefused)
{
    const Bytes png = WritePng(4, 4, Bytes(64, 200));
    // The header chunk's size, at bytes 16 and 20, claims a huge picture
    // with a checksum that matches it.
    Bytes huge = png;
    PutBig(huge, 16, 100000);
    PutBig(huge, 20, 100000);
    PutBig(huge, 29, Crc32(huge.data() + 12, 17));
    const struct {
        const char* pszName;
        Bytes bytes;
        const char* pszReason;
    } kCases[] = {
        {"cut in its data", Bytes(png.begin(), png.end() - 20), "a broken PNG"},
        {"huge", huge, "too large"},
    };
    for (const auto& c : kCases) {
        const Picture picture = DecodePicture(c.bytes);
        EXPECT_FALSE(picture.Ok()) << c.pszName;
        EXPECT_NE(picture.strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << picture.strError;
    }
}

// A JPEG at quality 100; app1, when given, is written as an APP1 marker.
Bytes WriteJpeg(int nWidth, int nHeight, const Bytes& samples, J_COLOR_SPACE space = JCS_RGB, int nComponents = 3,
                const Bytes& app1 = {})
{
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* pOut = nullptr;
    unsigned long nSize = 0;
    jpeg_mem_dest(&info, &pOut, &nSize);
    info.image_width = static_cast<JDIMENSION>(nWidth);
    info.image_height = static_cast<JDIMENSION>(nHeight);
    info.input_components = nComponents;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // Full-resolution colour, so the two halves keep their colours to the edge.
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    if (!app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * nWidth * nComponents);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(pOut, pOut + nSize);
    jpeg_destroy_compress(&info);
    std::free(pOut);
    return out;
}

TEST(PictureDecoder, JpegDecodesNearItsColoursAndRefusesACutFile)
{
    // 16 x 16: the left half dark blue-grey, the right half light.
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Bytes px = x < 8 ? Bytes{40, 50, 90} : Bytes{220, 210, 200};
            rgb.insert(rgb.end(), px.begin(), px.end());
        }
    const Bytes jpeg = WriteJpeg(16, 16, rgb);
    const Picture picture = DecodePicture(jpeg);
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    ASSERT_EQ(picture.nWidth, 16);
    ASSERT_EQ(picture.nHeight, 16);
    for (std::size_t i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(picture.rgba[4 * i + c], rgb[3 * i + c], 6) << i;
        EXPECT_EQ(picture.rgba[4 * i + 3], 255);
    }
    const Picture cut = DecodePicture(Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)));
    EXPECT_FALSE(cut.Ok());
    EXPECT_NE(cut.strError.find("JPEG"), std::string::npos) << cut.strError;
}

// CMYK as Adobe writes it, inverted (255 is no ink): white, and red as
// full magenta and yellow.
TEST(PictureDecoder, CmykJpegBecomesRgb)
{
    Bytes cmyk;
    for (int i = 0; i < 64; ++i) {
        const Bytes px = i % 8 < 4 ? Bytes{255, 255, 255, 255} : Bytes{255, 0, 0, 255};
        cmyk.insert(cmyk.end(), px.begin(), px.end());
    }
    const Picture picture = DecodePicture(WriteJpeg(8, 8, cmyk, JCS_CMYK, 4));
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    for (std::size_t i = 0; i < 64; ++i) {
        const Bytes expected = i % 8 < 4 ? Bytes{255, 255, 255} : Bytes{255, 0, 0};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(picture.rgba[4 * i + c], expected[c], 8) << i;
    }
}

// An Exif block whose first directory holds the Orientation tag, in
// little-endian (II) or big-endian (MM) byte order.
Bytes ExifWithOrientation(unsigned nValue, bool bBigEndian = false)
{
    const auto u16 = [&](Bytes& b, unsigned v) {
        b.push_back(static_cast<std::uint8_t>(bBigEndian ? v >> 8 : v));
        b.push_back(static_cast<std::uint8_t>(bBigEndian ? v : v >> 8));
    };
    const auto u32 = [&](Bytes& b, std::uint32_t v) {
        u16(b, bBigEndian ? v >> 16 : v & 0xFFFF);
        u16(b, bBigEndian ? v & 0xFFFF : v >> 16);
    };
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    b.push_back(bBigEndian ? 'M' : 'I');
    b.push_back(bBigEndian ? 'M' : 'I');
    u16(b, 42);
    u32(b, 8);  // the first directory right after the TIFF header
    u16(b, 2);  // two entries: another tag first, then Orientation
    for (unsigned tag : {0x010Fu, 0x0112u}) {
        u16(b, tag);
        u16(b, 3);  // SHORT
        u32(b, 1);
        u16(b, tag == 0x0112 ? nValue : 7);
        u16(b, 0);
    }
    u32(b, 0);
    return b;
}

// Six 8 x 8 blocks of flat colour, three across and two down (A B C over
// D E F), so that each turn and mirror puts a different block in each
// corner; read back as one letter a block, by nearest colour.
const Bytes kBlockColours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 0}};

Bytes BlockJpeg(const Bytes& app1)
{
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const Bytes& c = kBlockColours[y / 8 * 3 + x / 8];
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return WriteJpeg(24, 16, rgb, JCS_RGB, 3, app1);
}

// The blocks' letters row by row, rows split by '/'; '?' where a block's
// pixels are not all nearest to one colour.
std::string BlockLetters(const Picture& picture)
{
    const auto nearest = [&](int x, int y) {
        const std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.nWidth + x) * 4;
        int nBest = 0;
        int nBestDistance = 1 << 30;
        for (int i = 0; i < 6; ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += (p[c] - kBlockColours[i][c]) * (p[c] - kBlockColours[i][c]);
            if (d < nBestDistance) {
                nBest = i;
                nBestDistance = d;
            }
        }
        return static_cast<char>('A' + nBest);
    };
    std::string out;
    for (int by = 0; by < picture.nHeight / 8; ++by) {
        if (by > 0)
            out += '/';
        for (int bx = 0; bx < picture.nWidth / 8; ++bx) {
            char letter = nearest(bx * 8, by * 8);
            for (int y = by * 8; y < by * 8 + 8; ++y)
                for (int x = bx * 8; x < bx * 8 + 8; ++x)
                    if (nearest(x, y) != letter)
                        letter = '?';
            out += letter;
        }
    }
    return out;
}

TEST(PictureDecoder, JpegIsTurnedAsItsExifOrientationSays)
{
    const struct {
        unsigned nValue;
        const char* pszSeen;
    } kCases[] = {
        {1, "ABC/DEF"},  {2, "CBA/FED"},  {3, "FED/CBA"},  {4, "DEF/ABC"},
        {5, "AD/BE/CF"}, {6, "DA/EB/FC"}, {7, "FC/EB/DA"}, {8, "CF/BE/AD"},
    };
    EXPECT_EQ(BlockLetters(DecodePicture(BlockJpeg({}))), "ABC/DEF") << "no Exif block";
    for (const auto& c : kCases) {
        for (bool bBigEndian : {false, true}) {
            const Picture picture = DecodePicture(BlockJpeg(ExifWithOrientation(c.nValue, bBigEndian)));
            ASSERT_TRUE(picture.Ok()) << c.nValue << ": " << picture.strError;
            EXPECT_EQ(BlockLetters(picture), c.pszSeen) << c.nValue << (bBigEndian ? " MM" : " II");
        }
    }
}

// A cut or lying Exif block leaves the picture as stored; the sanitizer
// build sees it if one is read past its end.
TEST(PictureDecoder, BrokenExifBlocksAreIgnored)
{
    const Bytes good = ExifWithOrientation(6);
    const auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    const struct {
        const char* pszName;
        Bytes exif;
    } kCases[] = {
        {"no TIFF header", Bytes(good.begin(), good.begin() + 6)},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 11)},
        {"cut inside the orientation entry", Bytes(good.begin(), good.end() - 6)},
        {"directory offset past the end", with(10, 0xF0)},
        {"unknown byte order", with(6, 'X')},
        {"no 42", with(8, 41)},
        {"orientation 9", with(36, 9)},
        {"orientation 0", with(36, 0)},
        {"two orientation values", with(32, 2)},
        {"orientation as a LONG", with(30, 4)},
    };
    for (const auto& c : kCases) {
        const Picture picture = DecodePicture(BlockJpeg(c.exif));
        ASSERT_TRUE(picture.Ok()) << c.pszName << ": " << picture.strError;
        EXPECT_EQ(BlockLetters(picture), "ABC/DEF") << c.pszName;
    }
}

int WriteToBytes(GifFileType* pGif, const GifByteType* p, int n)
{
    Bytes* pOut = static_cast<Bytes*>(pGif->UserData);
    pOut->insert(pOut->end(), p, p + n);
    return n;
}

// A 3 x 2 screen: the first frame (red, green, transparent index 2 over
// blue, white, red) and a second, all index 1, that must not show.
Bytes WriteGif()
{
    Bytes out;
    int nError = 0;
    GifFileType* pGif = EGifOpen(&out, WriteToBytes, &nError);
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* pMap = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(pGif, 3, 2, 2, 0, pMap);
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    const std::size_t nExt = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(pGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(nExt), ext);
    EGifPutImageDesc(pGif, 0, 0, 3, 2, false, nullptr);
    GifPixelType rows[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (auto& row : rows)
        EGifPutLine(pGif, row, 3);
    EGifPutImageDesc(pGif, 0, 0, 3, 2, false, nullptr);
    GifPixelType second[3] = {1, 1, 1};
    for (int r = 0; r < 2; ++r)
        EGifPutLine(pGif, second, 3);
    EGifCloseFile(pGif, &nError);
    GifFreeMapObject(pMap);
    return out;
}

// An interlaced frame's lines come in the order 0, 2, 1, 3 for four rows;
// the picture has them top to bottom.
TEST(PictureDecoder, InterlacedGifRowsAreInPlace)
{
    Bytes out;
    int nError = 0;
    GifFileType* pGif = EGifOpen(&out, WriteToBytes, &nError);
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* pMap = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(pGif, 1, 4, 2, 0, pMap);
    EGifPutImageDesc(pGif, 0, 0, 1, 4, true, nullptr);
    for (GifPixelType row : {0, 2, 1, 3})
        EGifPutLine(pGif, &row, 1);
    EGifCloseFile(pGif, &nError);
    GifFreeMapObject(pMap);
    const Picture picture = DecodePicture(out);
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    EXPECT_EQ(PixelsOf(picture), (Pixels{kRed, kGreen, kBlue, kWhite}));
}

// A frame placed at (1, 1) on a 3 x 2 screen and running past its edges:
// only its part on the screen shows, the rest of the screen is clear.
TEST(PictureDecoder, GifFrameIsPlacedOnItsScreenAndCut)
{
    Bytes out;
    int nError = 0;
    GifFileType* pGif = EGifOpen(&out, WriteToBytes, &nError);
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* pMap = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(pGif, 3, 2, 2, 0, pMap);
    EGifPutImageDesc(pGif, 1, 1, 3, 2, false, nullptr);
    GifPixelType rows[2][3] = {{1, 2, 3}, {0, 0, 0}};
    for (auto& row : rows)
        EGifPutLine(pGif, row, 3);
    EGifCloseFile(pGif, &nError);
    GifFreeMapObject(pMap);
    const Picture picture = DecodePicture(out);
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    EXPECT_EQ(PixelsOf(picture), (Pixels{kClear, kClear, kClear, kClear, kGreen, kBlue}));
}

TEST(PictureDecoder, GifGivesItsFirstFrameWithTransparency)
{
    const Bytes gif = WriteGif();
    const Picture picture = DecodePicture(gif);
    ASSERT_TRUE(picture.Ok()) << picture.strError;
    EXPECT_EQ(picture.nWidth, 3);
    EXPECT_EQ(picture.nHeight, 2);
    EXPECT_EQ(PixelsOf(picture), (Pixels{kRed, kGreen, kClear, kClear, kWhite, kRed}));
    const Picture cut = DecodePicture(Bytes(gif.begin(), gif.begin() + 20));
    EXPECT_FALSE(cut.Ok());
    EXPECT_NE(cut.strError.find("GIF"), std::string::npos) << cut.strError;
}

Bytes Slurp(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Picture CorpusPicture(const std::string& name)
{
    return DecodePicture(Slurp(std::filesystem::path(ZELL_SOURCE_DIR) / "tests/fixtures/bmpsuite" / name));
}

// Every file of the public bitmap corpus is decoded or refused with a
// reason, the good ones all decoded.
TEST(PictureDecoder, CorpusBitmapsDecodeOrAreRefusedCleanly)
{
    const std::filesystem::path root = std::filesystem::path(ZELL_SOURCE_DIR) / "tests/fixtures/bmpsuite";
    for (const char* dir : {"g", "q", "b", "x"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
            const Picture picture = DecodePicture(Slurp(entry.path()));
            if (std::string(dir) == "g") {
                EXPECT_TRUE(picture.Ok()) << entry.path() << ": " << picture.strError;
            }
            if (picture.Ok()) {
                EXPECT_EQ(picture.rgba.size(), std::size_t{4} * picture.nWidth * picture.nHeight) << entry.path();
            } else {
                EXPECT_FALSE(picture.strError.empty()) << entry.path();
            }
        }
    }
}

// The corpus draws one picture in many encodings: those of one palette or
// depth give the same pixels whatever their header, order or compression.
TEST(PictureDecoder, CorpusEncodingsOfOnePictureAgree)
{
    const std::vector<std::vector<std::string>> kGroups = {
        {"g/pal8.bmp", "g/pal8topdown.bmp", "g/pal8rle.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp", "g/pal8os2.bmp",
         "g/pal8-0.bmp", "q/pal8os2v2.bmp", "q/pal8os2v2-16.bmp"},
        {"g/rgb24.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "g/rgb24pal.bmp", "q/rgb32-xbgr.bmp"},
        {"g/pal4.bmp", "g/pal4rle.bmp"},
        {"g/rgb16.bmp", "g/rgb16bfdef.bmp"},
    };
    for (const auto& group : kGroups) {
        const Picture first = CorpusPicture(group[0]);
        ASSERT_TRUE(first.Ok()) << group[0];
        EXPECT_EQ(first.nWidth, 127) << group[0];
        EXPECT_EQ(first.nHeight, 64) << group[0];
        for (const std::string& name : group) {
            const Picture other = CorpusPicture(name);
            EXPECT_TRUE(other.rgba == first.rgba) << name << " differs from " << group[0] << ": " << other.strError;
        }
    }
}

}  // namespace
