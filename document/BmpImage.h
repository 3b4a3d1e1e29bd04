#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

// A Windows bitmap file taken as a glyph source: header checks, the info
// block and pixel data as read, and the conversion into a glyph matrix by
// the 1-bit rule (palette index 0 is ink).
class CBmpImage {
public:
    CBmpImage() = default;
    virtual ~CBmpImage();

    // True when the file passed every check and replaced the held picture;
    // on false the held picture is kept intact.
    bool Load(const std::string& strPath);
    // Why the last Load refused its file; empty when it took it.
    const std::string& GetRefusal() const { return m_strRefusal; }

    int GetWidth() const;   // 0 when no picture is held
    int GetHeight() const;  // rows of the matrix: |biHeight|
    int GetBitCount() const;

    // Makes the W x H glyph matrix anew (kept in m_pMatrix) and returns it;
    // null for an empty picture.
    const std::uint8_t* MakeGlyphMatrix();

    void Unload();

    // A 1-bit picture whose palette makes index 0 (ink) lighter than index 1.
    bool IsInkLighter() const;

    bool IsLoaded() const { return m_bLoaded; }
    const std::string& GetPath() const { return m_strPath; }
    // The matrix MakeGlyphMatrix made last; null before or when it failed.
    const std::uint8_t* GetMatrix() const { return m_pMatrix.get(); }
    // The info block and the pixel data as read from the file.
    const std::uint8_t* GetInfo() const { return m_pInfo.get(); }
    const std::uint8_t* GetBits() const { return m_pBits.get(); }

private:
    struct Header;

    static bool CheckFileHeader(std::istream& file, std::uint64_t nLength, Header& header);
    static bool IsKnownInfoSize(const Header& header);
    static std::unique_ptr<std::uint8_t[]> ReadInfo(std::istream& file, const Header& header);
    static std::uint64_t PixelBytesNeeded(const Header& header);
    static const char* CheckPictureSize(const Header& header, std::uint64_t nLength);
    std::string Refusal(const std::string& strPath);
    static std::unique_ptr<std::uint8_t[]> ReadBits(std::istream& file, std::uint64_t nLength, const Header& header,
                                                    std::size_t& nBits);
    static std::uint16_t GetPaletteSize(const Header& header);
    static std::uint32_t GetColorCount(const Header& header);
    static std::unique_ptr<std::uint8_t[]> AllocZeroed(std::size_t nSize);
    void SetBitmap(const std::string& strPath, std::unique_ptr<std::uint8_t[]> pInfo,
                   std::unique_ptr<std::uint8_t[]> pBits, std::size_t nBits);
    bool IsTopDown() const;

    std::unique_ptr<std::uint8_t[]> m_pMatrix;
    std::unique_ptr<std::uint8_t[]> m_pBits;
    bool m_bLoaded = false;
    std::string m_strPath;
    std::unique_ptr<std::uint8_t[]> m_pInfo;
    std::size_t m_nBitsSize = 0;  // bytes in m_pBits
    std::string m_strRefusal;
    std::size_t m_nInfoSize = 0;        // bytes in m_pInfo, the palette included
    std::size_t m_nInfoHeaderSize = 0;  // bytes of m_pInfo before the palette
};
