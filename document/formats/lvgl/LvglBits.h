#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A stream of bits, the first in the high bit of its byte, as LVGL's fonts
// store bitmaps and glyph records.
class LvglBitWriter {
public:
    // Appends the low n bits of value, the highest first.
    void Put(unsigned value, int n);
    // Appends nBits bits of bytes, written the same way, from bit nFirstBit.
    void Append(std::span<const std::uint8_t> bytes, std::size_t nFirstBit, std::size_t nBits);
    // Empties the stream, keeping its room.
    void Clear()
    {
        m_bytes.clear();
        m_nBits = 0;
    }
    // Makes room for nBits more bits at once.
    void Reserve(std::size_t nBits) { m_bytes.reserve((m_nBits + nBits + 7) / 8); }
    // Pads with zero bits to a whole byte.
    void Align() { m_nBits = (m_nBits + 7) / 8 * 8; }
    std::size_t BitCount() const { return m_nBits; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_nBits = 0;
};

// Reads bits as LvglBitWriter wrote them; bits past the end read as 0.
class LvglBitReader {
public:
    explicit LvglBitReader(std::span<const std::uint8_t> bytes, std::size_t nFirstBit = 0)
        : m_bytes(bytes), m_nBit(nFirstBit)
    {
    }
    unsigned Get(int n);
    int GetSigned(int n);
    std::size_t Position() const { return m_nBit; }
    // True once a read took bits past the end.
    bool Overran() const { return m_nBit > m_bytes.size() * 8; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_nBit;
};

// A glyph's levels (one byte a dot, W x H) as LVGL's plain bitmap: bpp
// bits a dot, row after row with no padding between rows.
void PutPlainLevels(std::span<const std::uint8_t> levels, int nBpp, LvglBitWriter& out);

// The same compressed as LVGL decompresses it: each row XOR-ed with the row
// above (the prefilter), then its run-length code.
void PutCompressedLevels(std::span<const std::uint8_t> levels, int nWidth, int nBpp, LvglBitWriter& out);

// The W x H levels of a plain or compressed bitmap starting at bit nFirstBit;
// nothing when the bitmap runs past the end of the bytes.
std::optional<std::vector<std::uint8_t>> ReadLevels(std::span<const std::uint8_t> bytes, std::size_t nFirstBit,
                                                    int nWidth, int nHeight, int nBpp, bool bCompressed);
