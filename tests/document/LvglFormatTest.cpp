// The LVGL formats through the document and Zell's own readers, and the
// pieces they are made of: the run-length code and the character maps.
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "document/formats/lvgl/LvglBits.h"
#include "document/formats/lvgl/LvglCmaps.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

GlyphSettings SongSettings(int nSize)
{
    // The font name is given as CP936 bytes, unlike the sample texts in these tests, which are
    // UTF-8. The cell is square, so a full-width glyph of size 16 has a 16 by 16 cell.
    GlyphSettings settings;
    settings.strFaceName = "\xCB\xCE\xCC\xE5";  // 宋体
    settings.nSize = nSize;
    settings.cell = {nSize, nSize};
    return settings;
}

class LvglExport : public testing::Test {
protected:
    // Opens the text as a new document and exports it to the fixture's one path, so a later call
    // in the same test writes over the file of an earlier one. Just the export's outcome comes
    // back.
    Outcome Export(const std::string& text, const GlyphSettings& settings, const ExportOptions& options)
    {
        doc.OpenTextBytes(text, TextEncoding::Utf8, "text");
        return doc.Export(settings, options, path.string());
    }

    TestDir dir{"zell-lvgl"};
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path path = dir / "font";
    CZellDoc doc;
};

struct ReadBackCase {
    const char* format;
    int nBpp;
    bool bCompress;
};

// Compression is paired with 2 and 4 bits alone, because an export with it at 1 or 8 bits is
// refused.
const ReadBackCase kReadBack[] = {
    {"lvgl", 1, false},     {"lvgl", 2, true},     {"lvgl", 4, false},    {"lvgl", 4, true},      {"lvgl", 8, false},
    {"lvgl-bin", 1, false}, {"lvgl-bin", 2, true}, {"lvgl-bin", 4, true}, {"lvgl-bin", 8, false},
};

// Each glyph read back, put in the cell where its box says, is the
// document's own drawing at that depth; glyphs come in code point order.
TEST_F(LvglExport, ReadingBackGivesTheDrawnLevelsInCodePointOrder)
{
    const GlyphSettings settings = SongSettings(16);
    // The exported text's seven characters in ascending order, U+0020 to U+6C38. The text itself
    // is shuffled, so glyphs kept in text order would fail the comparison of code points.
    const std::u32string chars = U" ,AZ。一永";
    for (const ReadBackCase& c : kReadBack) {
        SCOPED_TRACE(std::string(c.format) + " bpp " + std::to_string(c.nBpp));
        ExportOptions options;
        options.format = FindFormat(c.format);
        options.nBpp = c.nBpp;
        options.bCompress = c.bCompress;
        ASSERT_TRUE(Export("永一Z。A, ", settings, options).Ok());
        const DecodedFile file = DecodeGlyphFile(Slurp(path), {});
        ASSERT_TRUE(file.Ok()) << file.strError;
        ASSERT_EQ(file.glyphs.size(), chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const DecodedGlyph& g = file.glyphs[i];
            EXPECT_EQ(g.codePoint, chars[i]);
            EXPECT_EQ(g.bpp, c.nBpp);
            // RenderGlyph is given the character in CP936, so the code point goes through UTF-8
            // first.
            const RenderedGlyph drawn = doc.RenderGlyph(Utf8ToCp936(CodePointToUtf8(chars[i])), settings, c.nBpp);
            // Starting from zeros also checks the box itself: ink cut off by too tight a box stays
            // 0 here and differs from the drawing.
            std::vector<std::uint8_t> placed(drawn.dots.size(), 0);
            const int ascent = 14;  // 16 px: ascent 14, descent 2
            // inkTop is the height of the box's first row above the baseline. With inkTop 12 and
            // inkLeft 1, the box's first dot lands in row 14 - 12 = 2, column 1, which is index 33
            // of the 16-wide cell. The box has to lie within the cell, since the index is not
            // checked.
            for (int y = 0; y < g.cell.nHeight; ++y)
                for (int x = 0; x < g.cell.nWidth; ++x)
                    placed[static_cast<std::size_t>(ascent - g.inkTop + y) * 16 + g.inkLeft + x] =
                        g.dots[static_cast<std::size_t>(y) * g.cell.nWidth + x];
            EXPECT_EQ(placed, drawn.dots) << "U+" << std::hex << static_cast<unsigned>(chars[i]);
            // ASCII characters are half width, 8 of the 16 pixels; the ideographic full stop and
            // the two Chinese characters take the whole cell.
            EXPECT_EQ(g.advance, chars[i] < 0x80 ? 8 : 16);
        }
    }
}

TEST_F(LvglExport, RefusesWhatLvglCannotDrawAndWritesNothing)
{
    ExportOptions options;
    options.format = FindFormat("lvgl");
    options.bCompress = true;
    // The same settings without compression are exported and read back by the test above, so the
    // refusal comes from the pairing of depth and compression, and its text has to name the
    // option.
    for (const int nBpp : {1, 8}) {
        options.nBpp = nBpp;
        const Outcome outcome = Export("永", SongSettings(16), options);
        EXPECT_FALSE(outcome.Ok());
        EXPECT_NE(outcome.strReason.find("--compress"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(LvglExport, BitmapsPastTheSmallIndexNeedTheLargeDescriptions)
{
    ExportOptions options;
    options.format = FindFormat("lvgl");
    // At 8 bits a level takes a whole byte, which makes the bitmaps large with few glyphs.
    options.nBpp = 8;
    ASSERT_TRUE(Export("永", SongSettings(240), options).Ok());
    EXPECT_EQ(Slurp(path).find("LV_FONT_FMT_TXT_LARGE"), std::string::npos);
    // Some 30 KiB a glyph: 48 of them pass 1 MiB.
    ASSERT_TRUE(Export("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会",
                       SongSettings(240), options)
                    .Ok());
    const std::string source = Slurp(path);
    // The exported C source guards itself: compiled without the large descriptions it stops at
    // #error, instead of building a font whose bitmap offsets do not fit.
    EXPECT_NE(source.find("#if !LV_FONT_FMT_TXT_LARGE\n#error"), std::string::npos);
}

// LVGL's binary loader reads into the small descriptions of a default
// build: past them it would truncate, so the font is refused, saying what fits.
TEST_F(LvglExport, BinaryFontsPastTheLoadersLimitsAreRefused)
{
    ExportOptions options;
    options.format = FindFormat("lvgl-bin");
    options.nBpp = 8;
    const std::string text = "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会";
    // Each of these characters is three bytes of UTF-8, so the cut at 60 bytes falls between
    // characters and keeps 20 of them. This export has to succeed, or the refusals below could
    // have some other cause than size.
    const Outcome fits = Export(text.substr(0, 3 * 20), SongSettings(240), options);
    ASSERT_TRUE(fits.Ok()) << "20 glyphs fit: " << fits.strReason;
    // At 240 the glyphs fit one by one and their sum does not. At 300 a single glyph is too much,
    // as a full-width advance equals the size and 300 is past 255.
    const struct {
        int nSize;
        const char* says;
    } cases[] = {
        {240, "pass the 1048576 bytes"},
        {300, "holds boxes up to 255, offsets -128 to 127 and advances up to 255"},
    };
    for (const auto& c : cases) {
        // The export that fitted left a file at this path; unless it is removed, the check that
        // nothing was written would find it.
        std::filesystem::remove(path);
        const Outcome outcome = Export(text, SongSettings(c.nSize), options);
        EXPECT_FALSE(outcome.Ok());
        EXPECT_NE(outcome.strReason.find(c.says), std::string::npos) << outcome.strReason;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Runs around the code's steps: single values, repeats counted in bits
// (up to 11), by the 6-bit counter (up to 63 more) and beyond it.
TEST(LvglBits, CompressedLevelsReadBackAsWritten)
{
    for (const int nBpp : {1, 2, 4, 8}) {
        // The highest level of the depth: 1, 3, 15 or 255.
        const unsigned top = (1u << nBpp) - 1;
        // The lengths step across both limits: 11, 12 and 13 around the end of the single bits,
        // and 74, 75 and 76 around 11 + 63 = 74, where the counter is full.
        for (const int nRun : {1, 2, 3, 11, 12, 13, 63, 64, 74, 75, 76, 200}) {
            std::vector<std::uint8_t> levels;
            for (int k = 0; k < nRun; ++k)
                levels.push_back(static_cast<std::uint8_t>(top));
            levels.push_back(0);
            levels.push_back(static_cast<std::uint8_t>(1 % (top + 1)));
            // The second stretch repeats top, 0, 0, so that short repeats and single values follow
            // a long run and the code has to leave its repeating state cleanly.
            for (int k = 0; k < nRun; ++k)
                levels.push_back(static_cast<std::uint8_t>(k % 3 ? 0 : top));
            const int nWidth = 7;
            // Levels are read back as whole rows, so the last row is filled up. A run of 12 gives
            // 12 + 2 + 12 = 26 levels, padded to 28, which is 4 rows of 7.
            while (levels.size() % nWidth)
                levels.push_back(static_cast<std::uint8_t>(top));
            const int nHeight = static_cast<int>(levels.size()) / nWidth;
            LvglBitWriter out;
            PutCompressedLevels(levels, nWidth, nBpp, out);
            EXPECT_EQ(ReadLevels(out.Bytes(), 0, nWidth, nHeight, nBpp, true), levels) << nBpp << " bpp, run " << nRun;
        }
    }
}

// Bits copied from any bit of a buffer onto any bit of a stream, and read
// back in fields of any width, are the bits one at a time.
TEST(LvglBits, AppendAndGetMatchSingleBits)
{
    const std::vector<std::uint8_t> source = {0xB5, 0x3C, 0xE1, 0x0F, 0x96, 0x7A, 0x01, 0xFE, 0x5A, 0xC3, 0x00,
                                              0xFF, 0x81, 0x42, 0x24, 0x18, 0xE7, 0x3D, 0x6B, 0x90, 0x2F};
    // Bit 0 is the highest bit of the first byte. Bit 10 is in byte 1, shifted down by 7 - 2 = 5:
    // 0x3C gives 1.
    const auto bitOf = [](const std::vector<std::uint8_t>& bytes, std::size_t i) {
        return static_cast<unsigned>(bytes[i / 8] >> (7 - i % 8)) & 1;
    };
    // The leads start the copy on a byte edge (0 and 8) and inside a byte. The furthest bit copied
    // from the source is 9 + 150 = 159, within its 168.
    for (const int nLead : {0, 1, 3, 7, 8, 13}) {
        for (std::size_t nFirst = 0; nFirst < 10; ++nFirst) {
            for (const std::size_t nBits : {0, 1, 5, 7, 8, 9, 16, 23, 38, 64, 71, 97, 150}) {
                LvglBitWriter appended, single;
                // Alternating bits ahead of the copy, the same in both streams, so that an append
                // which disturbs bits already written shows up.
                appended.Put(0x1555, nLead);
                single.Put(0x1555, nLead);
                appended.Append(source, nFirst, nBits);
                for (std::size_t i = 0; i < nBits; ++i)
                    single.Put(bitOf(source, nFirst + i), 1);
                ASSERT_EQ(appended.Bytes(), single.Bytes()) << nLead << " " << nFirst << " " << nBits;
                // Equal bytes are not enough: one zero bit too many in a partly filled last byte
                // leaves the bytes alike and changes just the count.
                ASSERT_EQ(appended.BitCount(), single.BitCount());
            }
        }
        for (const int nWidth : {1, 3, 8, 11, 20}) {
            LvglBitReader in(source, static_cast<std::size_t>(nLead));
            unsigned expected = 0;
            // The first bit read is the highest of the result. From bit 1 of 0xB5, three bits are
            // 0, 1, 1, giving 3. Twenty bits from bit 7 reach into four bytes.
            for (int i = 0; i < nWidth; ++i)
                expected = expected << 1 | bitOf(source, static_cast<std::size_t>(nLead + i));
            EXPECT_EQ(in.Get(nWidth), expected) << nLead << " " << nWidth;
        }
    }
}

// Code points with a hole after each one: no two are consecutive, and nCount of them span 2 *
// nCount - 1.
std::vector<char32_t> EveryOther(char32_t first, std::size_t nCount)
{
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < nCount; ++i)
        cps.push_back(first + static_cast<char32_t>(2 * i));
    return cps;
}

struct CmapCase {
    const char* name;
    std::vector<char32_t> codePoints;
    std::vector<LvglCmapType> types;
};

// By the costs in ExpectedSubtable, the 20 points with holes span 39, so offsets take 16 + 39 = 55
// against 56 for a list. The two far runs take 32 as ranges against 44 as one list. The 300 points
// are too many for one table of offsets; cut into 256 and 44 they would take 527 + 103 = 630, so
// one list at 616 wins.
const CmapCase kCmapCases[] = {
    {"ContiguousRunIsOneTinyRange", {0x20, 0x21, 0x22, 0x23}, {LvglCmapType::Format0Tiny}},
    {"FarApartRunsAreTwoRanges",
     {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x6C38, 0x6C39, 0x6C3A, 0x6C3B, 0x6C3C, 0x6C3D},
     {LvglCmapType::Format0Tiny, LvglCmapType::Format0Tiny}},
    {"ScatteredPointsAreOneSparseList", {0x4E00, 0x4F00, 0x5000, 0x6C38, 0x9000}, {LvglCmapType::SparseTiny}},
    {"DenseWithHolesIsOneByteOffsets",
     {0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E, 0x40, 0x42,
      0x44, 0x46, 0x48, 0x4A, 0x4C, 0x4E, 0x50, 0x52, 0x54, 0x56},
     {LvglCmapType::Format0Full}},
    {"SpanBeyondSixteenBitsSplits", {0x20, 0x10020}, {LvglCmapType::Format0Tiny, LvglCmapType::Format0Tiny}},
    {"OffsetsHoldAtMost256CodePoints", EveryOther(0x100, 300), {LvglCmapType::SparseTiny}},
};

TEST(LvglCmaps, SplitChoosesTheSmallestSubtablesAndFindsEveryGlyph)
{
    for (const CmapCase& c : kCmapCases) {
        const std::vector<LvglCmap> cmaps = SplitCmaps(c.codePoints);
        std::vector<LvglCmapType> types;
        for (const LvglCmap& cmap : cmaps)
            types.push_back(cmap.type);
        EXPECT_EQ(types, c.types) << c.name;
        // Glyph ids count from 1 in code point order, and 0 means that the font has no such glyph.
        for (std::size_t i = 0; i < c.codePoints.size(); ++i)
            EXPECT_EQ(LookUpGlyphId(cmaps, c.codePoints[i]), i + 1) << c.name;
        EXPECT_EQ(LookUpGlyphId(cmaps, c.codePoints.back() + 1), 0u) << c.name;
        // Probes just after the second code point. In the set with holes 0x33 lies inside the
        // subtable's range and must still give 0, while in a run it is the third glyph.
        EXPECT_EQ(LookUpGlyphId(cmaps, c.codePoints[0] + 1) != 0, c.codePoints[1] == c.codePoints[0] + 1) << c.name;
    }
}

// One subtable as a split is expected to make it: a run of consecutive code
// points is a range of its own, a byte of offsets a code point beats two
// bytes a listed one only when strictly smaller, and 16-bit spans.
struct Subtable {
    std::size_t cost;
    LvglCmapType type;
};

// Takes the code points from j to i, both included, as one subtable. They must ascend without
// repeats, since a range equal to the count is taken for a run.
std::optional<Subtable> ExpectedSubtable(const std::vector<char32_t>& cps, std::size_t j, std::size_t i)
{
    const std::size_t nCount = i - j + 1;
    const std::size_t nRange = cps[i] - cps[j] + 1;
    // Tested first, so that it holds for runs too: from 0x20 the last code point that fits is
    // 0x1001E.
    if (nRange > 0xFFFF)
        return std::nullopt;
    if (nRange == nCount)
        return Subtable{16, LvglCmapType::Format0Tiny};
    // 0x30 and 0x32 span 3, less than 4, and become offsets at 19; 0x30 and 0x33 span 4, a tie,
    // and become a list at 20.
    if (nCount <= 256 && nRange < 2 * nCount)
        return Subtable{16 + nRange, LvglCmapType::Format0Full};
    return Subtable{16 + 2 * nCount, LvglCmapType::SparseTiny};
}

// Every way of cutting the code points into subtables; of the smallest,
// the one whose subtables start latest, compared from the last one back.
std::vector<std::pair<char32_t, LvglCmapType>> ExhaustiveSplit(const std::vector<char32_t>& cps)
{
    const std::size_t n = cps.size();
    std::optional<std::size_t> bestCost;
    std::vector<std::size_t> bestStarts;
    std::vector<std::pair<char32_t, LvglCmapType>> best;
    // Bit k - 1 of cuts starts a subtable at code point k, so n points have 2^(n-1) splits: with
    // three points, 0b10 gives the starts 0 and 2. The set must not be empty, and the work doubles
    // with each point.
    for (std::uint32_t cuts = 0; cuts < (1u << (n - 1)); ++cuts) {
        std::vector<std::size_t> starts{0};
        for (std::size_t k = 1; k < n; ++k)
            if (cuts & (1u << (k - 1)))
                starts.push_back(k);
        std::size_t nCost = 0;
        std::vector<std::pair<char32_t, LvglCmapType>> split;
        bool bValid = true;
        for (std::size_t s = 0; s < starts.size() && bValid; ++s) {
            const std::size_t end = s + 1 < starts.size() ? starts[s + 1] - 1 : n - 1;
            const std::optional<Subtable> sub = ExpectedSubtable(cps, starts[s], end);
            bValid = sub.has_value();
            if (bValid) {
                nCost += sub->cost;
                split.emplace_back(cps[starts[s]], sub->type);
            }
        }
        // Reversed, the starts compare from the last subtable back. Two runs of four far apart
        // cost 32 as one list and 32 as two ranges; the starts are {0} and {0, 4}, and 4 is later
        // than 0, so the two ranges win.
        const bool bLater = std::lexicographical_compare(bestStarts.rbegin(), bestStarts.rend(), starts.rbegin(),
                                                         starts.rend());
        if (bValid && (!bestCost || nCost < *bestCost || (nCost == *bestCost && bLater))) {
            bestCost = nCost;
            bestStarts = starts;
            best = split;
        }
    }
    // Never empty, as cutting between all points gives ranges of one, which are valid.
    return best;
}

TEST(LvglCmaps, SplitMatchesEveryWayOfCuttingSmallSets)
{
    // A fixed seed, with the raw output reduced by hand, gives the same sets with each standard
    // library, so a failing set number can be run again.
    std::mt19937 random(31);
    // Steps that make runs, holes a byte of offsets covers, wide gaps and
    // spans past 16 bits.
    const char32_t kSteps[] = {1, 1, 1, 2, 3, 5, 17, 40, 0x4000, 0x9000};
    for (int nSet = 0; nSet < 3000; ++nSet) {
        // At most 11 points keep the exhaustive search to 1024 splits a set.
        const std::size_t n = 1 + random() % 11;
        std::vector<char32_t> cps{0x20 + static_cast<char32_t>(random() % 64)};
        // Each step is at least 1, so the code points ascend without repeats, as both splitters
        // need.
        while (cps.size() < n)
            cps.push_back(cps.back() + kSteps[random() % std::size(kSteps)]);
        std::vector<std::pair<char32_t, LvglCmapType>> split;
        for (const LvglCmap& cmap : SplitCmaps(cps))
            split.emplace_back(cmap.rangeStart, cmap.type);
        ASSERT_EQ(split, ExhaustiveSplit(cps)) << "set " << nSet;
    }
}

}  // namespace
