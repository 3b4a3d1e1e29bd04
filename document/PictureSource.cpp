#include "document/PictureSource.h"

#include "document/DotsOfPlane.h"
#include "document/PictureResize.h"
#include "platform/Picture.h"

std::string CPictureSource::Load(std::span<const std::uint8_t> bytes)
{
    Picture picture = DecodePicture(bytes);
    if (!picture.Ok())
        return picture.strError;
    m_nWidth = picture.nWidth;
    m_nHeight = picture.nHeight;
    m_rgba = std::move(picture.rgba);
    m_dots.clear();
    m_nDotsWidth = m_nDotsHeight = 0;
    return {};
}

void CPictureSource::Convert(const PictureConversion& conversion)
{
    GreyPlane plane = LumaOver(m_nWidth, m_nHeight, m_rgba, conversion.nBackground);
    if (conversion.nResizeWidth > 0 && conversion.nResizeHeight > 0)
        plane = ResizePlane(plane, conversion.nResizeWidth, conversion.nResizeHeight, conversion.resizeMode,
                            LumaOf(conversion.nBackground));
    m_dots = DotsOfPlane(plane, conversion);
    m_nDotsWidth = plane.nWidth;
    m_nDotsHeight = plane.nHeight;
}

PicturePixels CPictureSource::Pixels(const PictureConversion& conversion) const
{
    PicturePixels own{m_nWidth, m_nHeight, m_rgba};
    if (conversion.nResizeWidth <= 0 || conversion.nResizeHeight <= 0 || m_rgba.empty())
        return own;
    return ResizePixels(own, conversion.nResizeWidth, conversion.nResizeHeight, conversion.resizeMode,
                        conversion.nBackground);
}

void CPictureSource::Unload()
{
    m_rgba.clear();
    m_dots.clear();
    m_nWidth = m_nHeight = m_nDotsWidth = m_nDotsHeight = 0;
}
