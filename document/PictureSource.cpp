/*
 * Holds one decoded picture and derives dots or resized pixels from it on request. Load puts the
 * pixels behind a shared pointer to const data, Convert reads them to fill the dots and their
 * size, and Pixels hands them out. Whoever got that pointer keeps its pixels alive through a later
 * Load, DropPixels or Unload. The loaded flag and the pixels are separate state: after DropPixels
 * the picture still counts as loaded.
 */
#include "document/PictureSource.h"

#include "document/DotsOfPlane.h"
#include "document/PictureResize.h"
#include "platform/Picture.h"

std::string CPictureSource::Load(std::span<const std::uint8_t> bytes)
{
    Picture picture = DecodePicture(bytes);
    // Returns before a member is touched, which is what keeps the held picture on failure.
    if (!picture.Ok())
        return picture.strError;
    m_pPixels = std::make_shared<const PicturePixels>(
        PicturePixels{picture.nWidth, picture.nHeight, std::move(picture.rgba)});
    m_bLoaded = !m_pPixels->rgba.empty();
    // These dots belong to the replaced picture; the new one has none until Convert.
    m_dots.clear();
    m_nDotsWidth = m_nDotsHeight = 0;
    return {};
}

void CPictureSource::Convert(const PictureConversion& conversion, bool bDots)
{
    // After DropPixels this leaves the kept dots and their size alone.
    if (!m_pPixels)
        return;
    // The swap gives the memory back, where clear() would keep the capacity beside the new buffer.
    const PicturePixels& own = *m_pPixels;
    // The old dots go before the new are made.
    std::vector<std::uint8_t>().swap(m_dots);
    // Both sides must be positive; one alone counts as no resize.
    const bool bResize = conversion.nResizeWidth > 0 && conversion.nResizeHeight > 0;
    if (!bDots) {
        m_nDotsWidth = bResize ? conversion.nResizeWidth : own.nWidth;
        m_nDotsHeight = bResize ? conversion.nResizeHeight : own.nHeight;
        return;
    }
    if (bResize) {
        // The luma is resized, not the colours, and fit's margins take the background's luma so
        // that they threshold like transparent pixels.
        const GreyPlane plane = ResizePlane(LumaOver(own.nWidth, own.nHeight, own.rgba, conversion.nBackground),
                                            conversion.nResizeWidth, conversion.nResizeHeight, conversion.resizeMode,
                                            LumaOf(conversion.nBackground));
        m_dots = DotsOfPlane(plane, conversion);
        m_nDotsWidth = plane.nWidth;
        m_nDotsHeight = plane.nHeight;
        return;
    }
    // At the picture's own size the luma is made a row at a time.
    m_dots = DotsOfPlane(LumaRowsOver(own.nWidth, own.nHeight, own.rgba, conversion.nBackground), conversion);
    m_nDotsWidth = own.nWidth;
    m_nDotsHeight = own.nHeight;
}

std::shared_ptr<const PicturePixels> CPictureSource::Pixels(const PictureConversion& conversion) const
{
    // The result is null when no pixels are held, so a caller has to test it.
    if (conversion.nResizeWidth <= 0 || conversion.nResizeHeight <= 0 || !m_pPixels || !IsLoaded())
        return m_pPixels;
    return std::make_shared<const PicturePixels>(ResizePixels(
        *m_pPixels, conversion.nResizeWidth, conversion.nResizeHeight, conversion.resizeMode, conversion.nBackground));
}

void CPictureSource::Unload()
{
    m_bLoaded = false;
    m_pPixels.reset();
    m_dots.clear();
    m_nDotsWidth = m_nDotsHeight = 0;
}
