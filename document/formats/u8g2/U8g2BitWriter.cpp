/*
 * Packs values of a few bits into bytes, adding a byte only when a bit needs it, so no empty byte
 * trails the stream.
 */
#include "document/formats/u8g2/U8g2BitWriter.h"

void U8g2BitWriter::Put(unsigned value, int nBits)
{
    for (int i = 0; i < nBits; ++i) {
        if (m_nBit == 0)
            m_bytes.push_back(0);
        if ((value >> i) & 1U)
            m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | (1U << m_nBit));
        m_nBit = (m_nBit + 1) % 8;
    }
}

void U8g2BitWriter::PutSigned(int value, int nBits)
{
    Put(static_cast<unsigned>(value + (1 << (nBits - 1))), nBits);
}
