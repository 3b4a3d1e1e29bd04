// --fit: one placement for the whole set, from the union of its ink boxes,
// and a smaller size when that union is larger than the cell.
#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Rows and columns of a decoded file's cell that hold ink in any glyph.
struct InkSpan {
    int top, bottom, left, right;  // -1 when there is none
};

InkSpan SpanOf(const DecodedFile& file)
{
    InkSpan span{-1, -1, -1, -1};
    for (const DecodedGlyph& glyph : file.glyphs) {
        for (int y = 0; y < glyph.cell.nHeight; ++y) {
            for (int x = 0; x < glyph.cell.nWidth; ++x) {
                if (!glyph.dots[static_cast<std::size_t>(y * glyph.cell.nWidth + x)])
                    continue;
                span.top = span.top < 0 ? y : std::min(span.top, y);
                span.left = span.left < 0 ? x : std::min(span.left, x);
                span.bottom = std::max(span.bottom, y);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span;
}

class SetFitTest : public ::testing::Test {
protected:
    void SetUp() override { doc.SetWorkingFile((dir / "temp.txt").string()); }

    DecodedFile Run(const GlyphSettings& settings)
    {
        EXPECT_TRUE(doc.Generate(settings).Ok());
        return DecodeGlyphFile(doc.GetOutput(), {});
    }

    TestDir dir{"zell-set-fit"};
    CZellDoc doc;
};

GlyphSettings Fitted(const char* pszFace, int nSize, Cell cell, Align align)
{
    GlyphSettings settings;
    settings.strFaceName = pszFace;
    settings.nSize = nSize;
    settings.cell = cell;
    settings.align = align;
    settings.bFit = true;
    return settings;
}

}  // namespace

// Every dot of ink stays in the cell, and the set's ink touches the edges
// of the alignment's corner; the size shrinks only when the set needs it.
TEST_F(SetFitTest, TheSetsInkFitsTheCellInTheAlignmentsCorner)
{
    const struct {
        const char* pszFace;
        int nSize;
        Cell cell;
        Align align;
        bool bShrinks;
    } cases[] = {
        {"WenQuanYi Zen Hei", 16, {16, 16}, Align::TopLeft, false},
        {"WenQuanYi Zen Hei", 16, {14, 14}, Align::TopLeft, true},
        {"WenQuanYi Zen Hei", 16, {20, 22}, Align::BottomRight, false},
        {"AR PL SungtiL GB", 16, {12, 12}, Align::BottomLeft, true},
        {"AR PL SungtiL GB", 12, {16, 16}, Align::TopRight, false},
        {"Zell Test", 6, {6, 8}, Align::TopLeft, false},
    };
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永一口，〖g中"), TextEncoding::Gbk, "text").Ok());
    for (const auto& c : cases) {
        const GlyphSettings settings = Fitted(c.pszFace, c.nSize, c.cell, c.align);
        const InkSpan span = SpanOf(Run(settings));
        const GlyphGaps& gaps = doc.GetLastReport().gaps;
        EXPECT_TRUE(gaps.vecInkCut.empty()) << c.pszFace << ' ' << c.nSize;
        EXPECT_TRUE(gaps.vecFontCellCut.empty()) << c.pszFace << ' ' << c.nSize;
        EXPECT_EQ(gaps.fit.nSize < c.nSize, c.bShrinks) << c.pszFace << ' ' << c.nSize;
        EXPECT_EQ(doc.GetSettings().nSize, c.nSize) << "the fitted size holds for the run only";
        EXPECT_EQ(IsBottom(c.align) ? span.bottom : span.top, IsBottom(c.align) ? c.cell.nHeight - 1 : 0)
            << c.pszFace << ' ' << c.nSize;
        EXPECT_EQ(IsRight(c.align) ? span.right : span.left, IsRight(c.align) ? c.cell.nWidth - 1 : 0)
            << c.pszFace << ' ' << c.nSize;
        if (!c.bShrinks)
            continue;
        // The size drawn is the largest that fits: one pixel more does not.
        EXPECT_TRUE(gaps.fit.nInkWidth > c.cell.nWidth || gaps.fit.nInkHeight > c.cell.nHeight);
        const int nFitted = gaps.fit.nSize;
        Run(Fitted(c.pszFace, nFitted + 1, c.cell, c.align));
        EXPECT_LT(doc.GetLastReport().gaps.fit.nSize, nFitted + 1);
        Run(Fitted(c.pszFace, nFitted, c.cell, c.align));
        EXPECT_EQ(doc.GetLastReport().gaps.fit.nSize, nFitted);
    }
}

// A strike face draws no smaller: a set it cannot fit stays at its size,
// and says so.
TEST_F(SetFitTest, ASetNoSizeFitsKeepsItsSize)
{
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永口"), TextEncoding::Gbk, "text").Ok());
    Run(Fitted("Zell Test", 6, {6, 6}, Align::TopLeft));
    EXPECT_FALSE(doc.GetLastReport().gaps.fit.bFits);
    EXPECT_EQ(doc.GetLastReport().gaps.fit.nSize, 6);
    EXPECT_EQ(doc.GetLastReport().gaps.fit.nInkHeight, 8) << "口 is eight rows tall";
}

TEST_F(SetFitTest, WithoutFitNothingMoves)
{
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永一口"), TextEncoding::Gbk, "text").Ok());
    GlyphSettings settings = Fitted("WenQuanYi Zen Hei", 16, {16, 16}, Align::TopLeft);
    settings.bFit = false;
    Run(settings);
    const std::string plain = doc.GetOutput();
    EXPECT_FALSE(doc.GetLastReport().gaps.vecInkCut.empty());
    EXPECT_EQ(doc.GetLastReport().gaps.fit.nSize, 0);
    settings.bFit = true;
    Run(settings);
    settings.bFit = false;
    Run(settings);
    EXPECT_EQ(doc.GetOutput(), plain);
}

// Grey glyphs reach a dot or so beyond the one-bit drawing (and beyond the
// face's ascent and descent): --fit places the grey ink, so none is cut.
TEST_F(SetFitTest, GreyInkFitsToo)
{
    const char* const kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const struct {
        const char* pszFace;
        const char* pszFile;
        int nIndex;
        Cell cell;
    } cases[] = {
        {"WenQuanYi Zen Hei", nullptr, 0, {16, 20}},
        {"Noto Sans CJK SC", kNoto, 2, {16, 24}},
    };
    ASSERT_TRUE(doc.OpenTextBytes("\xC3\xAC\xC4\xAB\xC7\x90\xD0\x99\xEF\xBC\xBE\xEF\xBD\x80永〖g", TextEncoding::Utf8,
                                  "text")
                    .Ok());  // ìīǐЙ＾｀永〖g
    for (const auto& c : cases) {
        if (c.pszFile && !std::filesystem::exists(c.pszFile)) {
            std::cout << "skipped: " << c.pszFile << " is not installed\n";
            continue;
        }
        for (const int nBpp : {2, 4, 8}) {
            GlyphSettings settings = Fitted(c.pszFace, 16, c.cell, Align::TopLeft);
            if (c.pszFile) {
                settings.strFontFile = c.pszFile;
                settings.nFaceIndex = c.nIndex;
            }
            ExportOptions options;
            options.format = FindFormat("lvgl");
            options.nBpp = nBpp;
            options.bGlyphCell = true;
            ASSERT_TRUE(doc.Export(settings, options, (dir / "font.c").string()).Ok());
            const GlyphGaps& gaps = doc.GetLastReport().gaps;
            EXPECT_TRUE(gaps.vecInkCut.empty()) << c.pszFace << ' ' << nBpp << ": " << gaps.vecInkCut.front();
            EXPECT_TRUE(gaps.vecFontCellCut.empty()) << c.pszFace << ' ' << nBpp;
        }
    }
}
