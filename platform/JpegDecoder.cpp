#include "platform/PictureDecoders.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder with the message kept.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char szMessage[JMSG_LENGTH_MAX];
    bool bEnded = false;  // the data ended early; libjpeg would fill the rest with grey
};

void OnJpegError(j_common_ptr pInfo)
{
    JpegError* pError = reinterpret_cast<JpegError*>(pInfo->err);
    pInfo->err->format_message(pInfo, pError->szMessage);
    std::longjmp(pError->jump, 1);
}

void OnJpegMessage(j_common_ptr pInfo, int nLevel)
{
    JpegError* pError = reinterpret_cast<JpegError*>(pInfo->err);
    if (nLevel < 0 && pInfo->err->msg_code == JWRN_JPEG_EOF)
        pError->bEnded = true;
}

// Adobe writes CMYK inverted (0 is full ink), which is what the decoder
// hands back for CMYK and YCCK pictures.
void CmykToRgba(const JSAMPLE* pCmyk, std::uint8_t* pRgba, JDIMENSION nWidth)
{
    for (JDIMENSION x = 0; x < nWidth; ++x, pCmyk += 4, pRgba += 4) {
        const unsigned k = pCmyk[3];
        for (int c = 0; c < 3; ++c)
            pRgba[c] = static_cast<std::uint8_t>((pCmyk[c] * k + 127) / 255);
        pRgba[3] = 0xFF;
    }
}

// The scan lines into the picture, the size checked first.
const char* ReadLines(jpeg_decompress_struct& info, Picture& picture, std::vector<JSAMPLE>& cmykRow)
{
    if (const char* pszTooLarge = CheckPictureSize(info.image_width, info.image_height))
        return pszTooLarge;
    const bool bCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    AllocPicture(picture, static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    cmykRow.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* pRow = picture.rgba.data() +
                             static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        JSAMPROW row = bCmyk ? cmykRow.data() : pRow;
        jpeg_read_scanlines(&info, &row, 1);
        if (bCmyk)
            CmykToRgba(cmykRow.data(), pRow, info.output_width);
    }
    jpeg_finish_decompress(&info);
    return nullptr;
}

}  // namespace

Picture DecodeJpeg(std::span<const std::uint8_t> bytes)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    error.mgr.emit_message = OnJpegMessage;
    Picture picture;
    std::vector<JSAMPLE> cmykRow;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return PictureError(std::string("a broken JPEG: ") + error.szMessage);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const char* pszRefusal = ReadLines(info, picture, cmykRow);
    jpeg_destroy_decompress(&info);
    if (!pszRefusal && error.bEnded)
        pszRefusal = "a broken JPEG: the file ends before the last row of pixels";
    return pszRefusal ? PictureError(pszRefusal) : picture;
}
