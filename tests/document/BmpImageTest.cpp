/*
 * Writes BMP files built field by field and checks which of them CBmpImage loads and what glyph
 * matrix it makes from the taken ones. The case tables start from the default BmpFile, a 10 x 2
 * one-bit picture with its pixel data at offset 62, and change the fields under test, so the
 * expected result hangs on that change. Load comes first, then MakeGlyphMatrix, whose result
 * GetMatrix hands out again. Further tests hold that a refused Load leaves the held picture alone
 * and that sample files are sorted by the same header rules. Temporary files go at the end of a
 * test, so an ASSERT that stops it early leaves its file behind.
 */
#include "document/BmpImage.h"
#include "tests/support/BmpFile.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A picture of the given depth whose palette fills the room up to nOffBits
// and whose pixel data is ample for a 10 x 2 picture of any depth.
BmpFile Depth(std::uint16_t nBitCount, std::uint32_t nOffBits)
{
    BmpFile bmp;
    bmp.nBitCount = nBitCount;
    bmp.nOffBits = nOffBits;
    // The file header takes 14 bytes and the info header 40, so the palette gets the bytes from 54
    // up to nOffBits: 1078 leaves 1024, or 256 entries of 4 bytes. nOffBits must not be below 54,
    // as the unsigned difference would wrap to a huge size.
    bmp.palette.assign(nOffBits - 54, 0);
    bmp.bits.assign(64, 0);
    return bmp;
}

// Takes the picture by value, so the change works on a copy and one base can serve many cases.
template <typename Change>
BmpFile With(BmpFile bmp, Change change)
{
    change(bmp);
    return bmp;
}

// The picture with an info header of nInfoSize bytes, its offset to match.
BmpFile WithInfoSize(BmpFile bmp, std::uint32_t nInfoSize)
{
    bmp.nInfoSize = nInfoSize;
    // Counts the palette the picture holds now, so a palette of another size has to be set before
    // this call. With the two entries of a one-bit picture, 108 gives 14 + 108 + 8 = 130 and 124
    // gives 146.
    bmp.nOffBits = 14 + nInfoSize + static_cast<std::uint32_t>(bmp.palette.size());
    return bmp;
}

struct LoadCase {
    const char* name;
    BmpFile bmp;
    bool bTaken;
};

// The larger headers, 108 and 124 bytes, are expected to pass just for an uncompressed one-bit
// picture whose offset matches its header: 124 with the offset still at 62 is refused, and so are
// 8 or 24 bits, bit fields and run lengths. Bit fields do pass with the 40-byte header.
std::vector<LoadCase> LoadCases()
{
    // Rows are padded to 4 bytes, so the 10 x 2 base needs 2 * 4 = 8 bytes of pixel data and 7 are
    // too few. A width of 32 still fits those 8 bytes, while 33 needs 2 * 8 = 16. INT_MIN is
    // refused as a height because its negation does not fit an int, and 0x10000 squared is 2^32,
    // which would wrap to 0 in 32 bits.
    const BmpFile base;
    // Just over the cap of 64 Mi dots, one row of exactly the data it needs.
    const BmpFile tooManyDots = With(base, [](BmpFile& b) {
        // 67108896 dots, 32 over the cap. The width is a multiple of 32, so the row has no padding
        // and width / 8 = 8388612 bytes is its exact size; the refusal can then come from the cap
        // and not from missing data.
        b.nWidth = (64 << 20) + 32;
        b.nHeight = 1;
        b.bits.assign(static_cast<std::size_t>(b.nWidth) / 8, 0);
    });
    // With the 40-byte header the offset is expected to be 54 plus the palette: 2 entries give 62,
    // 16 give 118, 256 give 1078, and 24 bits have none. 16 and 32 bits take 12 bytes of masks
    // instead, hence 66, whatever nClrUsed says. For 8 bits a set nClrUsed replaces the 256: 5
    // entries give 54 + 20 = 74, so 1078 is then refused, and 0x10002 counts as 2 entries, giving
    // 62.
    return {
        {"OneBitAt62", base, true},
        {"OneBitAt54",
         With(base,
              [](BmpFile& b) {
                  // Offset and palette change together, so the file stays consistent and lacks
                  // just the 8 bytes of palette that one bit per dot calls for.
                  b.nOffBits = 54;
                  b.palette.clear();
              }),
         false},
        {"FourBitAt118", Depth(4, 118), true},
        {"EightBitAt1078", Depth(8, 1078), true},
        {"TwentyFourBitAt54", Depth(24, 54), true},
        {"SixteenBitAt66", Depth(16, 66), true},
        {"SixteenBitAt54", Depth(16, 54), false},
        {"ThirtyTwoBitAt66", Depth(32, 66), true},
        {"ThirtyTwoBitAt54", Depth(32, 54), false},
        {"MasksWhateverClrUsed", With(Depth(16, 66), [](BmpFile& b) { b.nClrUsed = 5; }), true},
        {"ClrUsedSizesPalette", With(Depth(8, 74), [](BmpFile& b) { b.nClrUsed = 5; }), true},
        {"ClrUsedReplacesDefault", With(Depth(8, 1078), [](BmpFile& b) { b.nClrUsed = 5; }), false},
        {"ClrUsedLow16BitsOnly", With(Depth(8, 62), [](BmpFile& b) { b.nClrUsed = 0x10002; }), true},
        {"RunLength8Refused", With(base, [](BmpFile& b) { b.nCompression = 1; }), false},
        {"RunLength4Refused", With(base, [](BmpFile& b) { b.nCompression = 2; }), false},
        {"BitFieldsPass", With(base, [](BmpFile& b) { b.nCompression = 3; }), true},
        {"LowerCaseBm",
         With(base,
              [](BmpFile& b) {
                  b.type[0] = 'b';
                  b.type[1] = 'm';
              }),
         false},
        {"CoreHeaderRefused", With(base, [](BmpFile& b) { b.nInfoSize = 12; }), false},
        {"V4OneBitAt130", WithInfoSize(base, 108), true},
        {"V5OneBitAt146", WithInfoSize(base, 124), true},
        {"V5OneBitAt62Refused", With(base, [](BmpFile& b) { b.nInfoSize = 124; }), false},
        {"V5EightBitRefused", WithInfoSize(Depth(8, 1078), 124), false},
        {"V4TwentyFourBitRefused", WithInfoSize(Depth(24, 54), 108), false},
        {"V5BitFieldsRefused", With(WithInfoSize(base, 124), [](BmpFile& b) { b.nCompression = 3; }), false},
        {"V5RunLengthRefused", With(WithInfoSize(base, 124), [](BmpFile& b) { b.nCompression = 1; }), false},
        {"V3HeaderRefused", WithInfoSize(base, 56), false},
        {"FileOf53Bytes", With(base, [](BmpFile& b) { b.nTruncate = 53; }), false},
        {"NoPixelData", With(base, [](BmpFile& b) { b.bits.clear(); }), false},
        {"PixelDataOneByteShort", With(base, [](BmpFile& b) { b.bits.resize(7); }), false},
        {"Width32FitsFourByteRows", With(base, [](BmpFile& b) { b.nWidth = 32; }), true},
        {"Width33NeedsEightByteRows", With(base, [](BmpFile& b) { b.nWidth = 33; }), false},
        {"NegativeWidth", With(base, [](BmpFile& b) { b.nWidth = -10; }), false},
        {"TopDown", With(base, [](BmpFile& b) { b.nHeight = -2; }), true},
        {"HeightMinInt", With(base, [](BmpFile& b) { b.nHeight = INT_MIN; }), false},
        {"ZeroWidth", With(base, [](BmpFile& b) { b.nWidth = 0; }), true},
        {"ZeroHeight", With(base, [](BmpFile& b) { b.nHeight = 0; }), true},
        {"HugeDimensions", With(base, [](BmpFile& b) { b.nWidth = b.nHeight = 0x10000; }), false},
        {"TooManyDots", tooManyDots, false},
    };
}

class BmpLoadCases : public testing::TestWithParam<LoadCase> {};

TEST_P(BmpLoadCases, TakesOrRefuses)
{
    const LoadCase& c = GetParam();
    const std::string path = WriteBmp(c.bmp, c.name);
    CBmpImage image;
    // Load's verdict is asserted, since the getters checked below have different expected values
    // for each outcome.
    ASSERT_EQ(image.Load(path), c.bTaken);
    EXPECT_EQ(image.IsLoaded(), c.bTaken);
    if (c.bTaken) {
        EXPECT_EQ(image.GetPath(), path);
        EXPECT_EQ(image.GetWidth(), c.bmp.nWidth);
        // A negative height marks rows stored top down; the image reports its magnitude, so -2
        // reads as 2. INT_MIN never gets to this negation, as its case is refused.
        EXPECT_EQ(image.GetHeight(), c.bmp.nHeight < 0 ? -c.bmp.nHeight : c.bmp.nHeight);
        EXPECT_EQ(image.GetBitCount(), c.bmp.nBitCount);
    } else {
        // The image is new here, so a refusal has to leave it at its empty state; what a refusal
        // does to a picture already held is checked in RefusedLoadKeepsHeldPicture.
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        EXPECT_EQ(image.GetBitCount(), 0);
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpLoadCases, testing::ValuesIn(LoadCases()), CaseName());

struct MatrixCase {
    const char* name;
    BmpFile bmp;
    // The number of strings is the expected height and the length of each the expected width.
    std::vector<std::string> rows;  // top row first, '1' for ink
};

// A 0 bit is ink and gives '1', a 1 bit gives '0', and the highest bit of a byte is its leftmost
// dot.
std::vector<MatrixCase> MatrixCases()
{
    const BmpFile base;
    const std::string kAllInk32(32, '1');
    const std::string kNoInk32(32, '0');
    return {
        {"BottomRowStoredFirst", base, {"1111000011", "0000000000"}},
        {"TopDownRowsInFileOrder",
         With(base,
              [](BmpFile& b) {
                  b.nHeight = -2;
                  // The first stored row is the top one here. 0x0F 0x00 is 00001111 00 over ten
                  // dots, which inverts to 1111000011; 0xFF 0xC0 has its first ten bits set and
                  // gives no ink. The last two bytes of each row are padding.
                  b.bits = {0x0F, 0x00, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x00};
              }),
         {"1111000011", "0000000000"}},
        {"IndexZeroIsInkEvenWhenWhite",
         With(base, [](BmpFile& b) { b.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}; }),
         {"1111000011", "0000000000"}},
        {"EightByteRowsFromWidth33",
         With(base,
              [](BmpFile& b) {
                  b.nWidth = 33;
                  // The height is still positive, so the first eight bytes are the bottom row: 32
                  // zero bits are ink, and the top bit of 0xFF makes dot 33 blank. In the second
                  // row the one clear bit of 0x7F is dot 33, so that dot alone is ink.
                  b.bits = {0x00, 0x00, 0x00, 0x00, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0};
              }),
         {kNoInk32 + "1", kAllInk32 + "0"}},
        {"DeeperPictureReadByOneBitRule",
         With(Depth(24, 54),
              [](BmpFile& b) {
                  b.nWidth = 3;
                  b.nHeight = 1;
                  // Three dots of 24 bits take 9 bytes, padded to 12. The matrix still reads one
                  // bit per dot, so just the top three bits of 0x40, 010, count and give 101.
                  b.bits = {0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
              }),
         {"101"}},
    };
}

class BmpMatrixCases : public testing::TestWithParam<MatrixCase> {};

TEST_P(BmpMatrixCases, MakesGlyphMatrix)
{
    const MatrixCase& c = GetParam();
    const std::string path = WriteBmp(c.bmp, c.name);
    CBmpImage image;
    ASSERT_TRUE(image.Load(path));
    const std::uint8_t* pMatrix = image.MakeGlyphMatrix();
    ASSERT_NE(pMatrix, nullptr);
    // The image keeps the matrix it made, and both calls give the same pointer.
    EXPECT_EQ(pMatrix, image.GetMatrix());
    const int nWidth = image.GetWidth();
    // Asserted because the loop below indexes the matrix by the expected rows; a smaller picture
    // would be read past its end.
    ASSERT_EQ(image.GetHeight(), static_cast<int>(c.rows.size()));
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        std::string row;
        // The matrix has one byte per dot and no row padding, so row r starts at r * nWidth.
        for (int x = 0; x < nWidth; ++x)
            row += pMatrix[r * nWidth + x] ? '1' : '0';
        EXPECT_EQ(row, c.rows[r]) << "row " << r;
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BmpMatrixCases, testing::ValuesIn(MatrixCases()), CaseName());

// A 1-bit picture as image tools write it with a version 4 or 5 header
// gives the matrix and the palette reading of the 40-byte header.
TEST(BmpImage, LargerHeadersReadAsTheFortyByteOne)
{
    const BmpFile picture = OneBitPicture(11, {"#.........#", "..##.......", "....#####.."});
    const Bytes kBlackFirst = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    const Bytes kWhiteFirst = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
    // Both palette orders are tried because the palette affects IsInkLighter but not the matrix: a
    // 0 bit is ink with either.
    for (const Bytes& palette : {kBlackFirst, kWhiteFirst}) {
        CBmpImage classic;
        const std::string classicPath = WriteBmp(With(picture, [&](BmpFile& b) { b.palette = palette; }), "classic");
        ASSERT_TRUE(classic.Load(classicPath));
        const std::uint8_t* pExpected = classic.MakeGlyphMatrix();
        ASSERT_NE(pExpected, nullptr);
        // 11 x 3 dots at one byte each make the 33 bytes copied here, to be compared with both
        // larger headers.
        const std::vector<std::uint8_t> expected(pExpected, pExpected + 33);
        for (std::uint32_t nInfoSize : {108u, 124u}) {
            const BmpFile bmp = WithInfoSize(With(picture, [&](BmpFile& b) { b.palette = palette; }), nInfoSize);
            const std::string path = WriteBmp(bmp, "info" + std::to_string(nInfoSize));
            CBmpImage image;
            ASSERT_TRUE(image.Load(path)) << nInfoSize << ": " << image.GetRefusal();
            ASSERT_EQ(image.GetWidth(), 11);
            ASSERT_EQ(image.GetHeight(), 3);
            const std::uint8_t* pMatrix = image.MakeGlyphMatrix();
            ASSERT_NE(pMatrix, nullptr);
            EXPECT_EQ(std::vector<std::uint8_t>(pMatrix, pMatrix + 33), expected) << nInfoSize;
            EXPECT_EQ(image.IsInkLighter(), classic.IsInkLighter()) << nInfoSize;
            // Ink is the colour of palette entry 0, so it is the lighter one exactly when white
            // comes first.
            EXPECT_EQ(image.IsInkLighter(), palette == kWhiteFirst) << nInfoSize;
            std::filesystem::remove(path);
        }
        std::filesystem::remove(classicPath);
    }
}

// A width or height of 0 is no reason for Load to refuse. The picture counts as loaded but has no
// dots, so callers must be ready for a null matrix after a successful Load.
TEST(BmpImage, EmptyPictureGivesNoMatrix)
{
    for (const auto& [name, bmp] : {std::pair{"w0", With(BmpFile{}, [](BmpFile& b) { b.nWidth = 0; })},
                                    std::pair{"h0", With(BmpFile{}, [](BmpFile& b) { b.nHeight = 0; })}}) {
        const std::string path = WriteBmp(bmp, std::string("empty_") + name);
        CBmpImage image;
        ASSERT_TRUE(image.Load(path)) << name;
        EXPECT_EQ(image.MakeGlyphMatrix(), nullptr) << name;
        EXPECT_EQ(image.GetMatrix(), nullptr) << name;
        std::filesystem::remove(path);
    }
}

TEST(BmpImage, RefusedLoadKeepsHeldPicture)
{
    const std::string goodPath = WriteBmp(BmpFile{}, "held");
    CBmpImage image;
    ASSERT_TRUE(image.Load(goodPath));
    const std::uint8_t* pMatrix = image.MakeGlyphMatrix();
    ASSERT_NE(pMatrix, nullptr);
    // These pointers are compared after each refusal: equal sizes would not show whether the
    // buffers had been replaced by others of the same shape.
    const std::uint8_t* pBits = image.GetBits();
    const std::uint8_t* pInfo = image.GetInfo();

    const BmpFile other = With(BmpFile{}, [](BmpFile& b) {
        b.nWidth = 40;
        b.nHeight = 3;
        // 40 dots take 5 bytes, padded to 8, so three rows need exactly 24; the 23 bytes of the
        // short file below are one too few.
        b.bits.assign(24, 0);
    });
    // Each path fails for its own reason: no such file, short data, run-length compression, a
    // 108-byte header whose offset does not match, and a negative width. All but the first differ
    // from the held picture in size, so a partly applied load would show in the getters.
    const std::vector<std::string> refused = {
        testing::TempDir() + "zell_bmp_missing.bmp",
        WriteBmp(With(other, [](BmpFile& b) { b.bits.resize(23); }), "refused_short"),
        WriteBmp(With(other, [](BmpFile& b) { b.nCompression = 1; }), "refused_rle"),
        WriteBmp(With(other, [](BmpFile& b) { b.nInfoSize = 108; }), "refused_header"),
        WriteBmp(With(other, [](BmpFile& b) { b.nWidth = -40; }), "refused_width"),
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(image.Load(path)) << path;
        EXPECT_TRUE(image.IsLoaded());
        EXPECT_EQ(image.GetPath(), goodPath);
        EXPECT_EQ(image.GetWidth(), 10);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetBits(), pBits);
        EXPECT_EQ(image.GetInfo(), pInfo);
        EXPECT_EQ(image.GetMatrix(), pMatrix);
        // The first path names no file; remove then just returns false.
        std::filesystem::remove(path);
    }

    // A file that passes replaces the picture whole.
    const std::string otherPath = WriteBmp(other, "replacing");
    ASSERT_TRUE(image.Load(otherPath));
    EXPECT_EQ(image.GetPath(), otherPath);
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 3);
    // The matrix belongs to one picture, so it is made anew after the load before its first dot is
    // read.
    ASSERT_NE(image.MakeGlyphMatrix(), nullptr);
    EXPECT_EQ(image.GetMatrix()[0], 1);  // all-zero pixel data is all ink
    std::filesystem::remove(goodPath);
    std::filesystem::remove(otherPath);
}

// Every file of the public corpus is taken or refused without reading out
// of bounds; a few outcomes follow plainly from the header rules.
TEST(BmpImage, CorpusFilesAreTakenOrRefusedSafely)
{
    const std::filesystem::path root = std::filesystem::path(ZELL_SOURCE_DIR) / "tests/fixtures/bmpsuite";
    std::set<std::string> taken;
    int nFiles = 0;
    for (const char* dir : {"g", "q", "b", "x"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
            if (entry.path().extension() != ".bmp")
                continue;
            ++nFiles;
            CBmpImage image;
            if (!image.Load(entry.path().string()))
                continue;
            // The folder goes into the key, since the lists below name files as folder/file.
            taken.insert(std::string(dir) + "/" + entry.path().filename().string());
            const std::uint8_t* pMatrix = image.MakeGlyphMatrix();
            const long long nDots = static_cast<long long>(image.GetWidth()) * image.GetHeight();
            // A null matrix is right for a picture without dots and for no other; the assertion
            // also guards the loop that reads the matrix.
            ASSERT_EQ(pMatrix != nullptr, nDots > 0) << entry.path();
            for (long long i = 0; i < nDots; ++i)
                ASSERT_LE(pMatrix[i], 1) << entry.path();
        }
    }
    // Without this, folders with no .bmp files would be noticed only through the names listed
    // below.
    ASSERT_GT(nFiles, 0);
    for (const char* name : {"g/pal1.bmp", "g/pal8topdown.bmp", "g/rgb24.bmp", "b/badbitssize.bmp"})
        EXPECT_TRUE(taken.count(name)) << name;
    for (const char* name : {"b/badwidth.bmp", "b/reallybig.bmp", "b/shortfile.bmp", "b/badheadersize.bmp",
                             "b/badrle.bmp", "g/rgb16.bmp", "x/ba-bm.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp"})
        EXPECT_FALSE(taken.count(name)) << name;
}

TEST(BmpImage, CorpusOneBitPictureHasItsSize)
{
    const std::filesystem::path path = std::filesystem::path(ZELL_SOURCE_DIR) / "tests/fixtures/bmpsuite/g/pal1.bmp";
    CBmpImage image;
    ASSERT_TRUE(image.Load(path.string()));
    // 127 is not a multiple of 8, so the last byte of a row is only partly used and the width must
    // come from the header, not from the row size.
    EXPECT_EQ(image.GetWidth(), 127);
    EXPECT_EQ(image.GetHeight(), 64);
    EXPECT_EQ(image.GetBitCount(), 1);
    EXPECT_NE(image.MakeGlyphMatrix(), nullptr);
}

}  // namespace
