#include "document/DotsOfPlane.h"

#include "document/ErrorDiffusion.h"
#include "document/OrderedDither.h"
#include "document/OtsuThreshold.h"

std::vector<std::uint8_t> DotsOfPlane(const GreyPlane& plane, const PictureConversion& conversion)
{
    const int nThreshold = conversion.bAutoThreshold ? OtsuThreshold(plane.values) : conversion.nThreshold;
    switch (conversion.dither) {
    case Dither::FloydSteinberg:
    case Dither::Atkinson:
        return DiffuseError(plane, conversion.dither, nThreshold);
    case Dither::Bayer4:
        return OrderedDither(plane, 4, nThreshold);
    case Dither::Bayer8:
        return OrderedDither(plane, 8, nThreshold);
    case Dither::None:
        break;
    }
    std::vector<std::uint8_t> dots(plane.values.size());
    for (std::size_t i = 0; i < dots.size(); ++i)
        dots[i] = plane.values[i] < nThreshold ? 1 : 0;
    return dots;
}
