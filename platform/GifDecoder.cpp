#include "platform/PictureDecoders.h"

#include <cstring>
#include <memory>

#include <gif_lib.h>

namespace {

struct GifInput {
    std::span<const std::uint8_t> bytes;
    std::size_t nRead = 0;
};

int ReadGifBytes(GifFileType* pGif, GifByteType* pDest, int nWanted)
{
    GifInput* pInput = static_cast<GifInput*>(pGif->UserData);
    const std::size_t nLeft = pInput->bytes.size() - pInput->nRead;
    const std::size_t n = std::min(nLeft, static_cast<std::size_t>(std::max(nWanted, 0)));
    std::memcpy(pDest, pInput->bytes.data() + pInput->nRead, n);
    pInput->nRead += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* pGif) const { DGifCloseFile(pGif, nullptr); }
};

std::string GifReason(int nError)
{
    const char* pszText = GifErrorString(nError);
    return std::string("a broken GIF: ") + (pszText ? pszText : "unknown error");
}

// The first frame on a transparent canvas of the screen's size; pixels
// outside the frame, and of its transparent index, stay transparent.
void DrawFirstFrame(const GifFileType& gif, Picture& picture)
{
    const SavedImage& frame = gif.SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), 0, &gcb);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0;
    for (int y = 0; y < desc.Height; ++y) {
        const int nCanvasY = desc.Top + y;
        if (nCanvasY < 0 || nCanvasY >= picture.nHeight)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int nCanvasX = desc.Left + x;
            const int nIndex = frame.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
            if (nCanvasX < 0 || nCanvasX >= picture.nWidth || nIndex == gcb.TransparentColor || !pMap ||
                nIndex >= pMap->ColorCount)
                continue;
            std::uint8_t* p = picture.rgba.data() +
                              (static_cast<std::size_t>(nCanvasY) * picture.nWidth + nCanvasX) * 4;
            const GifColorType& colour = pMap->Colors[nIndex];
            p[0] = colour.Red;
            p[1] = colour.Green;
            p[2] = colour.Blue;
            p[3] = 0xFF;
        }
    }
}

}  // namespace

Picture DecodeGif(std::span<const std::uint8_t> bytes)
{
    GifInput input{bytes};
    int nError = 0;
    std::unique_ptr<GifFileType, GifCloser> pGif(DGifOpen(&input, ReadGifBytes, &nError));
    if (!pGif)
        return PictureError(GifReason(nError));
    if (const char* pszTooLarge = CheckPictureSize(pGif->SWidth, pGif->SHeight))
        return PictureError(pszTooLarge);
    // A file cut after its first frame still shows that frame: a second
    // one has begun only once the first was read whole.
    if (DGifSlurp(pGif.get()) != GIF_OK && pGif->ImageCount < 2)
        return PictureError(GifReason(pGif->Error));
    if (pGif->ImageCount == 0 || !pGif->SavedImages || !pGif->SavedImages[0].RasterBits)
        return PictureError("a GIF without a frame");
    Picture picture;
    AllocPicture(picture, pGif->SWidth, pGif->SHeight);
    DrawFirstFrame(*pGif, picture);
    return picture;
}
