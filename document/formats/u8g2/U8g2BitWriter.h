#pragma once

#include <cstdint>
#include <vector>

// Appends values to a bit stream the way u8g2 reads its glyphs: the first
// bit in bit 0 of a byte, each value's low bits first.
class U8g2BitWriter {
public:
    // The low nBits bits of value.
    void Put(unsigned value, int nBits);
    // A signed value as u8g2 stores it: biased by 2^(nBits-1).
    void PutSigned(int value, int nBits);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_nBit = 0;  // bits used of the last byte, 0 when it is full
};
