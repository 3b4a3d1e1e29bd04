#include "platform/PictureDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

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

// The Orientation tag (1-8) of an APP1 Exif block, 1 when the block is
// missing, cut, lying about its offsets or holds another value: each
// offset and count is checked against the block before it is read.
class ExifOrientation {
public:
    explicit ExifOrientation(const jpeg_saved_marker_ptr pMarker)
        : m_p(pMarker->data + kExifHeader),
          m_n(pMarker->data_length > kExifHeader ? pMarker->data_length - kExifHeader : 0)
    {
    }

    static bool IsExif(const jpeg_saved_marker_ptr pMarker)
    {
        return pMarker->marker == JPEG_APP0 + 1 && pMarker->data_length >= kExifHeader &&
               std::memcmp(pMarker->data, "Exif\0\0", kExifHeader) == 0;
    }

    int Value() const
    {
        if (m_n < 8 || !(m_p[0] == m_p[1] && (m_p[0] == 'I' || m_p[0] == 'M')) || U16(2) != 42)
            return 1;
        const std::uint64_t nIfd = U32(4);
        if (nIfd + 2 > m_n)
            return 1;
        const unsigned nEntries = U16(nIfd);
        for (std::uint64_t i = 0, at = nIfd + 2; i < nEntries && at + 12 <= m_n; ++i, at += 12) {
            // Tag 0x0112, one SHORT held in the entry's value field.
            if (U16(at) == 0x0112 && U16(at + 2) == 3 && U32(at + 4) == 1) {
                const unsigned nValue = U16(at + 8);
                return nValue >= 1 && nValue <= 8 ? static_cast<int>(nValue) : 1;
            }
        }
        return 1;
    }

private:
    static constexpr unsigned kExifHeader = 6;  // "Exif" and two zero bytes before the TIFF header

    // Callers keep at + 2 (at + 4) within the block.
    unsigned U16(std::uint64_t at) const
    {
        return m_p[0] == 'I' ? m_p[at] | m_p[at + 1] << 8 : m_p[at] << 8 | m_p[at + 1];
    }
    std::uint32_t U32(std::uint64_t at) const
    {
        return m_p[0] == 'I' ? U16(at) | std::uint32_t{U16(at + 2)} << 16 : std::uint32_t{U16(at)} << 16 | U16(at + 2);
    }

    const std::uint8_t* m_p;
    std::uint64_t m_n;
};

int OrientationOf(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr pMarker = info.marker_list; pMarker; pMarker = pMarker->next)
        if (ExifOrientation::IsExif(pMarker))
            return ExifOrientation(pMarker).Value();
    return 1;
}

// Where a stored pixel goes to be seen as meant: orientation 2 mirrors the
// picture left to right, 3 turns it half round, 4 mirrors it top to bottom;
// 5-8 swap its axes (5 along the main diagonal, 6 a quarter turn
// clockwise, 7 along the other diagonal, 8 a quarter turn anticlockwise).
struct Orientation {
    bool bSwap;
    bool bFlipX;
    bool bFlipY;

    explicit Orientation(int n)
        : bSwap(n >= 5), bFlipX(n == 2 || n == 3 || n == 7 || n == 8), bFlipY(n == 3 || n == 4 || n == 6 || n == 7)
    {
    }
    bool Identity() const { return !bSwap && !bFlipX && !bFlipY; }
};

// Stored row y of a W x H picture, as RGBA, into its place in the picture
// as seen.
void PlaceRow(const std::uint8_t* pRow, int y, int nWidth, int nHeight, Orientation o, Picture& picture)
{
    const int v = o.bFlipY ? nHeight - 1 - y : y;
    for (int x = 0; x < nWidth; ++x) {
        const int u = o.bFlipX ? nWidth - 1 - x : x;
        const std::size_t nTo = o.bSwap ? static_cast<std::size_t>(u) * picture.nWidth + v
                                        : static_cast<std::size_t>(v) * picture.nWidth + u;
        std::memcpy(picture.rgba.data() + 4 * nTo, pRow + 4 * static_cast<std::size_t>(x), 4);
    }
}

// One scan line as decoded and as RGBA, for the lines that do not go
// straight into the picture (CMYK, or a picture to turn or mirror).
struct LineBuffers {
    std::vector<JSAMPLE> decoded;
    std::vector<std::uint8_t> rgba;
};

// The scan lines into the picture, turned as the orientation says, the
// size checked first.
const char* ReadLines(jpeg_decompress_struct& info, Orientation o, Picture& picture, LineBuffers& lines)
{
    if (const char* pszTooLarge = CheckPictureSize(info.image_width, info.image_height))
        return pszTooLarge;
    const bool bCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const int nWidth = static_cast<int>(info.output_width);
    const int nHeight = static_cast<int>(info.output_height);
    AllocPicture(picture, o.bSwap ? nHeight : nWidth, o.bSwap ? nWidth : nHeight);
    const bool bStraight = !bCmyk && o.Identity();
    lines.decoded.resize(bCmyk ? static_cast<std::size_t>(nWidth) * 4 : 0);
    lines.rgba.resize(bStraight ? 0 : static_cast<std::size_t>(nWidth) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        std::uint8_t* pRgba = bStraight ? picture.rgba.data() + static_cast<std::size_t>(y) * nWidth * 4
                                        : lines.rgba.data();
        JSAMPROW row = bCmyk ? lines.decoded.data() : pRgba;
        jpeg_read_scanlines(&info, &row, 1);
        if (bCmyk)
            CmykToRgba(lines.decoded.data(), pRgba, info.output_width);
        if (!bStraight)
            PlaceRow(pRgba, y, nWidth, nHeight, o, picture);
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
    LineBuffers lines;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return PictureError(std::string("a broken JPEG: ") + error.szMessage);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const char* pszRefusal = ReadLines(info, Orientation(OrientationOf(info)), picture, lines);
    jpeg_destroy_decompress(&info);
    if (!pszRefusal && error.bEnded)
        pszRefusal = "a broken JPEG: the file ends before the last row of pixels";
    // Not a conditional expression: that would copy the picture, not move it.
    if (pszRefusal)
        return PictureError(pszRefusal);
    return picture;
}
