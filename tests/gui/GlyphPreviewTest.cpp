/*
 * Checks the widget that draws a glyph as magnified dots, by its size and by the pixels it paints.
 * PreviewSetup configures a preview for a style and matrix, fits its size and grabs it as an image
 * without showing it. The parameterised tests cover the size and the look of a dot for the styles,
 * and the last test covers the order in which matrix bytes become dots. Positions start at 2
 * because of the edge around the dots.
 */
#include "settings/GlyphPreview.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <vector>

namespace {

// Three different colours, so that a pixel tells whether it belongs to the background, a lit dot
// or an unlit one.
const QColor kBack(165, 181, 66);
const QColor kOn(0, 0, 0);
const QColor kOff(148, 156, 66);

struct PreviewSetup {
    CGlyphPreview preview;

    PreviewSetup(int nStyle, int nRows, int nColumns)
    {
        preview.SetDotStyle(nStyle);
        preview.SetRows(nRows);
        preview.SetColumns(nColumns);
        preview.SetColors(kBack, kOn, kOff);
        // Comes last because the size follows from the style, rows and columns set above.
        preview.FitToMatrix();
    }

    // RGB32 has no transparency, so the pixels compare equal to the opaque colours above.
    QImage Grab() { return preview.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

struct SizeCase {
    const char* name;
    int nStyle;
    int nRows;
    int nColumns;
    // The outer size, with the two-pixel edge on both sides included.
    QSize size;
};

class FitToMatrixTest : public testing::TestWithParam<SizeCase> {};

TEST_P(FitToMatrixTest, ClientAreaIsTheMagnifiedMatrixInsideATwoPixelEdge)
{
    const SizeCase& c = GetParam();
    PreviewSetup setup(c.nStyle, c.nRows, c.nColumns);
    EXPECT_EQ(setup.preview.size(), c.size);
    EXPECT_EQ(setup.preview.contentsRect(), QRect(QPoint(2, 2), c.size - QSize(4, 4)));
}

// Width is columns times the dot side plus 4, and height the same with rows. Style 3 has 3-pixel
// dots, so 100 columns by 40 rows give 304 by 124; style 0 has 12-pixel dots, so 1 by 2 gives 16
// by 28. Style 9 is sized with the 21-pixel dots of style 1.
INSTANTIATE_TEST_SUITE_P(Styles, FitToMatrixTest,
                         testing::Values(SizeCase{"Style3Cell16", 3, 16, 16, {52, 52}},
                                         SizeCase{"EmptyMatrix", 3, 0, 0, {4, 4}},
                                         SizeCase{"Bitmap100x40", 3, 40, 100, {304, 124}},
                                         SizeCase{"Style0", 0, 2, 1, {16, 28}}, SizeCase{"Style2", 2, 1, 3, {22, 10}},
                                         SizeCase{"Style1IsLarge", 1, 1, 1, {25, 25}},
                                         SizeCase{"UnknownStyleIsLarge", 9, 1, 2, {46, 25}},
                                         SizeCase{"NegativeSizesCountAsZero", 3, -4, -1, {4, 4}}),
                         CaseName());

// nSide is the full dot with its frame. For style 3 that is 3 pixels with the square from 1 to 2,
// so row 0 and column 0 are frame.
struct DotCase {
    int nStyle;
    int nSide;
    int nFirst;  // square from nFirst to nLast inside the dot, rows and columns
    int nLast;
};

class DotPaintTest : public testing::TestWithParam<DotCase> {};

// Every pixel of an unlit and a lit dot: the square in the dot's colour, the
// frame in the background colour.
TEST_P(DotPaintTest, DrawsEachDotFromItsBitmapWithTheColoursReplaced)
{
    const DotCase& c = GetParam();
    PreviewSetup setup(c.nStyle, 1, 2);
    {
        // The control keeps its own copy; the caller's buffer goes first.
        const std::vector<std::uint8_t> dots{0, 2};
        // The value 2 stands for a lit dot, so lighting does not depend on the byte being 1. The
        // result is the number of dots, one row of two.
        EXPECT_EQ(setup.preview.SetMatrix(dots.data()), 2);
    }
    const QImage image = setup.Grab();
    for (int nDot = 0; nDot < 2; ++nDot) {
        for (int y = 0; y < c.nSide; ++y) {
            for (int x = 0; x < c.nSide; ++x) {
                const bool bSquare = x >= c.nFirst && x <= c.nLast && y >= c.nFirst && y <= c.nLast;
                const QColor expected = !bSquare ? kBack : nDot ? kOn : kOff;
                // In style 2, with its 6-pixel dots, the second dot starts at x = 2 + 6 = 8.
                ASSERT_EQ(image.pixelColor(2 + nDot * c.nSide + x, 2 + y), expected)
                    << "style " << c.nStyle << " dot " << nDot << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, DotPaintTest,
                         testing::Values(DotCase{3, 3, 1, 2}, DotCase{2, 6, 1, 4}, DotCase{0, 12, 2, 9},
                                         DotCase{1, 21, 3, 17}));

TEST(GlyphPreviewTest, DotsFollowTheMatrixRowByRow)
{
    PreviewSetup setup(3, 2, 3);
    // Six bytes for two rows of three. SetMatrix() gets no length, so the array has to match the
    // rows and columns already set.
    const std::uint8_t dots[] = {1, 0, 0, 0, 255, 1};
    setup.preview.SetMatrix(dots);
    const QImage image = setup.Grab();
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int x = 2 + 3 * c;
            const int y = 2 + 3 * r;
            EXPECT_EQ(image.pixelColor(x, y), kBack) << r << "," << c;
            // Two pixels in from the dot's corner lies inside the style 3 square. Row 1, column 1
            // reads dots[4], which is 255, so the pixel at (7, 7) is lit.
            EXPECT_EQ(image.pixelColor(x + 2, y + 2), dots[r * 3 + c] ? kOn : kOff) << r << "," << c;
        }
    }
}

}  // namespace
