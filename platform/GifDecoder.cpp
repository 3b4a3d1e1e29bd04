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

// The frame's indices, row by row from the top; an interlaced frame's
// lines come in four passes.
bool ReadFrameRows(GifFileType& gif, std::vector<GifPixelType>& indices)
{
    const GifImageDesc& desc = gif.Image;
    indices.assign(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height), 0);
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int nPasses = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < nPasses; ++pass) {
        const int nStep = desc.Interlace ? kStep[pass] : 1;
        for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += nStep) {
            if (DGifGetLine(&gif, indices.data() + static_cast<std::size_t>(y) * desc.Width, desc.Width) != GIF_OK)
                return false;
        }
    }
    return true;
}

// The frame on a transparent canvas of the screen's size; pixels outside
// the frame, and of its transparent index, stay transparent.
void DrawFrame(const GifFileType& gif, const std::vector<GifPixelType>& indices, int nTransparent, Picture& picture)
{
    const GifImageDesc& desc = gif.Image;
    const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0;
    for (int y = 0; y < desc.Height; ++y) {
        const int nCanvasY = desc.Top + y;
        for (int x = 0; x < desc.Width; ++x) {
            const int nCanvasX = desc.Left + x;
            const int nIndex = indices[static_cast<std::size_t>(y) * desc.Width + x];
            if (nCanvasY >= picture.nHeight || nCanvasX >= picture.nWidth || nIndex == nTransparent || !pMap ||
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
    std::vector<GifPixelType> indices;
    if (!ReadFrameRows(*pGif, indices))
        return PictureError(GifReason(pGif->Error));
    Picture picture;
    AllocPicture(picture, pGif->SWidth, pGif->SHeight);
    DrawFrame(*pGif, indices, nTransparent, picture);
    return picture;
}
