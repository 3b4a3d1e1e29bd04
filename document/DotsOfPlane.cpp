#include "document/DotsOfPlane.h"

#include "document/ErrorDiffusion.h"
#include "document/OrderedDither.h"
#include "document/OtsuThreshold.h"
#include "document/PictureLevels.h"

std::vector<std::uint8_t> DotsOfPlane(const GreyPlane& plane, const PictureConversion& conversion)
{
    const int nThreshold = conversion.bAutoThreshold ? OtsuThreshold(plane.values) : conversion.nThreshold;
    return InkLevelsOfPlane(plane, conversion.dither, nThreshold, 1);
}

std::vector<std::uint8_t> InkLevelsOfPlane(const GreyPlane& plane, Dither dither, int nThreshold, unsigned nMax)
{
    switch (dither) {
    case Dither::FloydSteinberg:
    case Dither::Atkinson:
        return DiffuseError(plane, dither, nThreshold, nMax);
    case Dither::Bayer4:
        return OrderedDither(plane, 4, nThreshold, nMax);
    case Dither::Bayer8:
        return OrderedDither(plane, 8, nThreshold, nMax);
    case Dither::None:
        break;
    }
    std::vector<std::uint8_t> levels(plane.values.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<std::uint8_t>(InkLevel(plane.values[i], nThreshold, nMax));
    return levels;
}
