#include "document/BmpImage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <new>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint64_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
// The version 4 and 5 info headers extend the 40-byte one with colour-space
// fields the 1-bit rule has no use for.
constexpr std::uint32_t kV4InfoHeaderSize = 108;
constexpr std::uint32_t kV5InfoHeaderSize = 124;
constexpr std::uint32_t kUncompressed = 0;
// Larger pictures are refused: their matrix alone would take this many bytes.
constexpr std::uint64_t kMaxDots = 64ull << 20;

// Offsets inside the info block (file offset minus 14).
constexpr std::size_t kInfoWidth = 4;
constexpr std::size_t kInfoHeight = 8;
constexpr std::size_t kInfoBitCount = 14;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(ReadU32(p));
}

// Reads n bytes at an absolute offset and puts the position back.
bool ReadAt(std::istream& file, std::uint64_t nOffset, std::uint8_t* pDest, std::size_t n)
{
    const std::streampos pos = file.tellg();
    file.seekg(static_cast<std::streamoff>(nOffset));
    file.read(reinterpret_cast<char*>(pDest), static_cast<std::streamsize>(n));
    const bool bComplete = file && static_cast<std::size_t>(file.gcount()) == n;
    file.clear();
    file.seekg(pos);
    return bComplete;
}

// Length of a file opened at its start; 0 when it has none (a directory).
std::uint64_t FileLength(std::istream& file)
{
    file.seekg(0, std::ios::end);
    const std::streamoff nEnd = file.tellg();
    file.clear();
    file.seekg(0);
    return nEnd > 0 ? static_cast<std::uint64_t>(nEnd) : 0;
}

// Bytes of one row under the 1-bit rule: W rounded up to 32 bits.
std::uint64_t RowStride(std::uint64_t nWidth)
{
    return (nWidth + 31) / 32 * 4;
}

}  // namespace

// The fields of the two headers that the checks use.
struct CBmpImage::Header {
    std::uint16_t nType = 0;
    std::uint32_t nOffBits = 0;
    std::uint32_t nInfoSize = 0;
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;
    std::uint16_t nBitCount = 0;
    std::uint32_t nCompression = 0;
    std::uint32_t nClrUsed = 0;
};

CBmpImage::~CBmpImage()
{
    Unload();
}

bool CBmpImage::Load(const std::string& strPath)
{
    m_strRefusal = Refusal(strPath);
    return m_strRefusal.empty();
}

std::string CBmpImage::Refusal(const std::string& strPath)
{
    // Everything is read into locals first, so a refused file leaves the
    // held picture as it was.
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return "the file cannot be opened";
    const std::uint64_t nLength = FileLength(file);
    if (nLength < kHeadersSize)
        return "the file ends within its headers";
    Header header;
    if (!CheckFileHeader(file, nLength, header))
        return "not a Windows bitmap with a 40-byte info header (or, for a 1-bit picture without compression, a "
               "108- or 124-byte one) and its palette before the pixels";
    std::unique_ptr<std::uint8_t[]> pInfo = ReadInfo(file, header);
    if (!pInfo)
        return "the file ends within its palette";
    if (header.nCompression == 1 || header.nCompression == 2)
        return "run-length compressed";
    if (const char* pszTooLarge = CheckPictureSize(header, nLength))
        return pszTooLarge;
    std::size_t nBits = 0;
    std::unique_ptr<std::uint8_t[]> pBits = ReadBits(file, nLength, header, nBits);
    if (!pBits)
        return "the file ends before the last row of pixels";
    SetBitmap(strPath, std::move(pInfo), std::move(pBits), nBits);
    m_nInfoSize = header.nOffBits - kFileHeaderSize;
    m_nInfoHeaderSize = header.nInfoSize;
    return {};
}

bool CBmpImage::CheckFileHeader(std::istream& file, std::uint64_t nLength, Header& header)
{
    std::uint8_t bytes[kHeadersSize];
    if (nLength < kHeadersSize || !ReadAt(file, 0, bytes, kFileHeaderSize) ||
        !ReadAt(file, kFileHeaderSize, bytes + kFileHeaderSize, kInfoHeaderSize))
        return false;
    header.nType = ReadU16(bytes);
    header.nOffBits = ReadU32(bytes + 10);
    header.nInfoSize = ReadU32(bytes + 14);
    header.nWidth = ReadI32(bytes + 18);
    header.nHeight = ReadI32(bytes + 22);
    header.nBitCount = ReadU16(bytes + 28);
    header.nCompression = ReadU32(bytes + 30);
    header.nClrUsed = ReadU32(bytes + 46);
    return header.nType == 0x4D42 && IsKnownInfoSize(header) &&
           header.nOffBits == kFileHeaderSize + header.nInfoSize + GetPaletteSize(header);
}

// Any picture may have the 40-byte header; the larger ones are taken only
// for the uncompressed 1-bit pictures image tools write with them.
bool CBmpImage::IsKnownInfoSize(const Header& header)
{
    if (header.nInfoSize == kInfoHeaderSize)
        return true;
    return (header.nInfoSize == kV4InfoHeaderSize || header.nInfoSize == kV5InfoHeaderSize) && header.nBitCount == 1 &&
           header.nCompression == kUncompressed;
}

// The info header and palette: file bytes 14 up to the pixel data. The
// offset test bounds it to 124 + 65535 bytes.
std::unique_ptr<std::uint8_t[]> CBmpImage::ReadInfo(std::istream& file, const Header& header)
{
    const std::size_t nSize = header.nOffBits - kFileHeaderSize;
    std::unique_ptr<std::uint8_t[]> pInfo = AllocZeroed(nSize);
    if (!pInfo || !ReadAt(file, kFileHeaderSize, pInfo.get(), nSize))
        return nullptr;
    return pInfo;
}

// Bytes of pixel data the 1-bit rule reads: |H| rows of the 1-bit stride.
std::uint64_t CBmpImage::PixelBytesNeeded(const Header& header)
{
    const std::uint64_t nHeight = static_cast<std::uint64_t>(header.nHeight < 0 ? -std::int64_t{header.nHeight}
                                                                                : std::int64_t{header.nHeight});
    return nHeight * RowStride(static_cast<std::uint64_t>(header.nWidth));
}

// The matrix must be allocatable and the pixel data must hold every row
// the 1-bit rule reads: why not, or null.
const char* CBmpImage::CheckPictureSize(const Header& header, std::uint64_t nLength)
{
    if (header.nWidth < 0 || header.nHeight == INT_MIN)
        return "a negative width or height";
    const std::uint64_t nWidth = static_cast<std::uint64_t>(header.nWidth);
    const std::uint64_t nHeight = static_cast<std::uint64_t>(header.nHeight < 0 ? -header.nHeight : header.nHeight);
    if (nWidth * nHeight > kMaxDots)
        return "the picture is too large: more than 64 Mi dots";
    const std::uint64_t nAvailable = nLength > header.nOffBits ? nLength - header.nOffBits : 0;
    return PixelBytesNeeded(header) <= nAvailable ? nullptr : "the file ends before the last row of pixels";
}

// The rows the conversion reads, and at least one byte, so a file that ends
// at the pixel-data offset is still refused. Bytes after the rows would be
// ignored; they are not read, so the file's length does not decide how much
// memory a picture takes.
std::unique_ptr<std::uint8_t[]> CBmpImage::ReadBits(std::istream& file, std::uint64_t nLength, const Header& header,
                                                    std::size_t& nBits)
{
    if (nLength <= header.nOffBits)
        return nullptr;
    nBits = static_cast<std::size_t>(std::max<std::uint64_t>(PixelBytesNeeded(header), 1));
    std::unique_ptr<std::uint8_t[]> pBits = AllocZeroed(nBits);
    if (!pBits || !ReadAt(file, header.nOffBits, pBits.get(), nBits))
        return nullptr;
    return pBits;
}

// Bytes of palette the file must hold before its pixel data, in 16 bits as
// the offset test compares it.
std::uint16_t CBmpImage::GetPaletteSize(const Header& header)
{
    if (header.nBitCount == 16 || header.nBitCount == 32)
        return 12;  // three colour masks
    return static_cast<std::uint16_t>(4 * GetColorCount(header));
}

std::uint32_t CBmpImage::GetColorCount(const Header& header)
{
    if (header.nClrUsed != 0)
        return header.nClrUsed & 0xFFFF;
    switch (header.nBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::unique_ptr<std::uint8_t[]> CBmpImage::AllocZeroed(std::size_t nSize)
{
    if (nSize == 0)
        return nullptr;
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[nSize]());
}

void CBmpImage::SetBitmap(const std::string& strPath, std::unique_ptr<std::uint8_t[]> pInfo,
                          std::unique_ptr<std::uint8_t[]> pBits, std::size_t nBits)
{
    m_pInfo = std::move(pInfo);
    m_pBits = std::move(pBits);
    m_nBitsSize = nBits;
    m_strPath = strPath;
    m_bLoaded = true;
    // The old matrix has the old picture's size; the next one is made on demand.
    m_pMatrix.reset();
}

int CBmpImage::GetWidth() const
{
    return m_pInfo ? ReadI32(m_pInfo.get() + kInfoWidth) : 0;
}

int CBmpImage::GetHeight() const
{
    if (!m_pInfo)
        return 0;
    const std::int32_t nHeight = ReadI32(m_pInfo.get() + kInfoHeight);
    return nHeight < 0 ? -nHeight : nHeight;
}

int CBmpImage::GetBitCount() const
{
    return m_pInfo ? ReadU16(m_pInfo.get() + kInfoBitCount) : 0;
}

bool CBmpImage::IsTopDown() const
{
    return m_pInfo && ReadI32(m_pInfo.get() + kInfoHeight) < 0;
}

const std::uint8_t* CBmpImage::MakeGlyphMatrix()
{
    m_pMatrix.reset();
    const int nWidth = GetWidth();
    const int nHeight = GetHeight();
    const std::uint64_t nStride = RowStride(static_cast<std::uint64_t>(nWidth));
    if (nWidth <= 0 || nHeight <= 0 || nStride * static_cast<std::uint64_t>(nHeight) > m_nBitsSize)
        return nullptr;
    std::unique_ptr<std::uint8_t[]> pMatrix = AllocZeroed(static_cast<std::size_t>(nWidth) *
                                                          static_cast<std::size_t>(nHeight));
    if (!pMatrix)
        return nullptr;
    const bool bTopDown = IsTopDown();
    for (int r = 0; r < nHeight; ++r) {
        const int nFileRow = bTopDown ? r : nHeight - 1 - r;
        const std::uint8_t* pRow = m_pBits.get() + static_cast<std::size_t>(nFileRow) * nStride;
        std::uint8_t* pDots = pMatrix.get() + static_cast<std::size_t>(r) * nWidth;
        // Palette index 0 is ink, whatever colour the palette gives it.
        for (int c = 0; c < nWidth; ++c)
            pDots[c] = static_cast<std::uint8_t>(1 - ((pRow[c / 8] >> (7 - c % 8)) & 1));
    }
    m_pMatrix = std::move(pMatrix);
    return m_pMatrix.get();
}

bool CBmpImage::IsInkLighter() const
{
    const std::size_t nPalette = m_nInfoHeaderSize;
    if (GetBitCount() != 1 || m_nInfoSize < nPalette + 8)
        return false;
    // Palette entries are blue, green, red, reserved.
    auto luma = [this](std::size_t nEntry) {
        const std::uint8_t* p = m_pInfo.get() + nEntry;
        return 114 * p[0] + 587 * p[1] + 299 * p[2];
    };
    return luma(nPalette) > luma(nPalette + 4);
}

void CBmpImage::Unload()
{
    m_pMatrix.reset();
    m_pBits.reset();
    m_nBitsSize = 0;
    m_nInfoSize = 0;
    m_nInfoHeaderSize = 0;
    m_pInfo.reset();
    m_strPath.clear();
    m_bLoaded = false;
}
