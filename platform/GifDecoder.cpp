#include "platform/PictureDecoders.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

// One line of the frame, frame row y, on the canvas; pixels outside the
// canvas, and of the transparent index, are left as they are.
void DrawLine(const GifFileType& gif, const std::vector<GifPixelType>& line, int y, int nTransparent, Picture& picture)
{
    const GifImageDesc& desc = gif.Image;
    const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    const int nCanvasY = desc.Top + y;
    if (!pMap || nCanvasY >= picture.nHeight)
        return;
    for (int x = 0; x < desc.Width && desc.Left + x < picture.nWidth; ++x) {
        const int nIndex = line[static_cast<std::size_t>(x)];
        if (nIndex == nTransparent || nIndex >= pMap->ColorCount)
            continue;
        std::uint8_t* p = picture.rgba.data() +
                          (static_cast<std::size_t>(nCanvasY) * picture.nWidth + desc.Left + x) * 4;
        const GifColorType& colour = pMap->Colors[nIndex];
        p[0] = colour.Red;
        p[1] = colour.Green;
        p[2] = colour.Blue;
        p[3] = 0xFF;
    }
}

// The frame on a transparent canvas of the screen's size, drawn line by
// line as it is read (an interlaced frame's lines come in four passes), so
// only one line of indices is held; false at a read error.
bool DrawFrame(GifFileType& gif, int nTransparent, Picture& picture)
{
    const GifImageDesc& desc = gif.Image;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0;
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int nPasses = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < nPasses; ++pass) {
        const int nStep = desc.Interlace ? kStep[pass] : 1;
        for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += nStep) {
            if (DGifGetLine(&gif, line.data(), desc.Width) != GIF_OK)
                return false;
            DrawLine(gif, line, y, nTransparent, picture);
        }
    }
    return true;
}

// Reads the extensions before the first frame, keeping the transparent
// index of a graphics control block; false at a read error.
bool ReadExtension(GifFileType& gif, int& nTransparent)
{
    int nCode = 0;
    GifByteType* pBlock = nullptr;
    if (DGifGetExtension(&gif, &nCode, &pBlock) != GIF_OK)
        return false;
    if (nCode == GRAPHICS_EXT_FUNC_CODE && pBlock) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(pBlock[0], pBlock + 1, &gcb) == GIF_OK)
            nTransparent = gcb.TransparentColor;
    }
    while (pBlock) {
        if (DGifGetExtensionNext(&gif, &pBlock) != GIF_OK)
            return false;
    }
    return true;
}

}  // namespace

// Only the records up to the first frame are read: an animation's later
// frames cost nothing.
Picture DecodeGif(std::span<const std::uint8_t> bytes)
{
    GifInput input{bytes};
    int nError = 0;
    std::unique_ptr<GifFileType, GifCloser> pGif(DGifOpen(&input, ReadGifBytes, &nError));
    if (!pGif)
        return PictureError(GifReason(nError));
    if (const char* pszTooLarge = CheckPictureSize(pGif->SWidth, pGif->SHeight))
        return PictureError(pszTooLarge);
    int nTransparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(pGif.get(), &record) != GIF_OK)
            return PictureError(GifReason(pGif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return PictureError("a GIF without a frame");
        if (record == EXTENSION_RECORD_TYPE && !ReadExtension(*pGif, nTransparent))
            return PictureError(GifReason(pGif->Error));
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
    }
    if (DGifGetImageDesc(pGif.get()) != GIF_OK)
        return PictureError(GifReason(pGif->Error));
    const GifImageDesc& desc = pGif->Image;
    if (desc.Left < 0 || desc.Top < 0 || CheckPictureSize(desc.Width, desc.Height))
        return PictureError("a GIF whose first frame has no pixels or more than 16 Mi");
    Picture picture;
    AllocPicture(picture, pGif->SWidth, pGif->SHeight);
    if (!DrawFrame(*pGif, nTransparent, picture))
        return PictureError(GifReason(pGif->Error));
    return picture;
}
