#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A font file read into memory whole, once: the faces opened from it, one
// for each drawing thread, share these bytes, and whatever happens to the
// file on disk afterwards (truncated, replaced) changes nothing.
class FontBytes {
public:
    // Larger than any font; a file beyond it is refused before it is read.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;

    // The file's bytes, or null with the reason in strWhy ("no such file",
    // "not a regular file", ...). FIFOs and devices are refused without
    // being waited on. With bKeep the bytes are kept for the next read of
    // the file, which takes them instead of reading while the file is as it
    // was (device, inode, size, change times): a file checked and then
    // opened is read once, and the face opened is the one checked.
    static std::shared_ptr<const FontBytes> Read(const std::string& strFile, std::string& strWhy, bool bKeep = false);

    FontBytes() = default;
    ~FontBytes();
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    const std::uint8_t* Data() const { return m_pBytes; }
    std::size_t Size() const { return m_nSize; }

private:
    // Pages of their own, mapped for the file and released with it: large
    // pages where the system gives them, so a large font costs a few page
    // faults, not one per 4 KiB.
    bool Map(std::size_t nSize);

    std::uint8_t* m_pBytes = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nMapped = 0;
};
