/*
 * Turns a plane of luma rows into ink levels, one byte a pixel, choosing between plain
 * thresholding, error diffusion and ordered dither. DotsOfPlane settles the threshold first and
 * then asks InkLevelsOfPlane for a single level. Rows are drawn on demand through luma.fill, so
 * the plane is not held as a whole here.
 */
#include "document/DotsOfPlane.h"

#include "document/ErrorDiffusion.h"
#include "document/OrderedDither.h"
#include "document/OtsuThreshold.h"
#include "document/PictureLevels.h"

#include <algorithm>

namespace {

std::size_t PixelCount(const LumaRows& luma)
{
    // Negative sides count as 0 before the cast, which would otherwise make them huge sizes.
    return static_cast<std::size_t>(std::max(luma.nWidth, 0)) * static_cast<std::size_t>(std::max(luma.nHeight, 0));
}

// Otsu's threshold of the rows' histogram, the rows made once for it.
int OtsuThresholdOf(const LumaRows& luma)
{
    LumaHistogram histogram{};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(std::max(luma.nWidth, 0)));
    for (int y = 0; y < luma.nHeight; ++y) {
        luma.fill(y, row.data());
        for (const std::uint8_t v : row)
            ++histogram[v];
    }
    return OtsuThreshold(histogram);
}

}  // namespace

std::vector<std::uint8_t> DotsOfPlane(const LumaRows& luma, const PictureConversion& conversion)
{
    // With the automatic threshold luma.fill runs over the rows twice, once for the histogram and
    // once for the levels, so it must give the same values each time.
    const int nThreshold = conversion.bAutoThreshold ? OtsuThresholdOf(luma) : conversion.nThreshold;
    return InkLevelsOfPlane(luma, conversion.dither, nThreshold, 1);
}

std::vector<std::uint8_t> InkLevelsOfPlane(const LumaRows& luma, Dither dither, int nThreshold, unsigned nMax)
{
    switch (dither) {
    case Dither::FloydSteinberg:
    case Dither::Atkinson:
        return DiffuseError(luma, dither, nThreshold, nMax);
    case Dither::Bayer4:
        return OrderedDither(luma, 4, nThreshold, nMax);
    case Dither::Bayer8:
        return OrderedDither(luma, 8, nThreshold, nMax);
    case Dither::None:
        break;
    }
    // Each row's luma, then its levels in place.
    std::vector<std::uint8_t> levels(PixelCount(luma));
    for (int y = 0; y < luma.nHeight; ++y) {
        std::uint8_t* row = levels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(luma.nWidth);
        luma.fill(y, row);
        for (int x = 0; x < luma.nWidth; ++x)
            row[x] = static_cast<std::uint8_t>(InkLevel(row[x], nThreshold, nMax));
    }
    return levels;
}
