#include "engine/PackGlyph.h"

namespace {

// Appends byte tokens and counts them for the line breaks.
class TokenWriter {
public:
    TokenWriter(std::string& out, long long nTotal) : m_out(out), m_nTotal(nTotal) {}

    void Emit(unsigned v)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        ++m_nCount;
        const char token[4] = {'0', 'x', kHex[(v >> 4) & 15], kHex[v & 15]};
        m_out.append(token, 4);
        if (m_nCount < m_nTotal)
            m_out += ", ";
        else
            m_out += ' ';
        if (m_nCount % 16 == 0)
            m_out += "\r\n";
    }

private:
    std::string& m_out;
    long long m_nTotal;
    long long m_nCount = 0;
};

void PackRows(const std::uint8_t* pDots, int w, int h, bool bHighFirst, TokenWriter& writer)
{
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pDots + static_cast<std::size_t>(y) * w;
        for (int x0 = 0; x0 < w; x0 += 8) {
            unsigned acc = 0;
            for (int k = 0; k < 8 && x0 + k < w; ++k) {
                if (row[x0 + k])
                    acc |= bHighFirst ? 0x80u >> k : 1u << k;
            }
            writer.Emit(acc);
        }
    }
}

void PackBands(const std::uint8_t* pDots, int w, int h, bool bHighFirst, TokenWriter& writer)
{
    for (int b = 0; b < h; b += 8) {
        for (int x = 0; x < w; ++x) {
            unsigned acc = 0;
            for (int k = 0; k < 8 && b + k < h; ++k) {
                if (pDots[static_cast<std::size_t>(b + k) * w + x])
                    acc |= bHighFirst ? 0x80u >> k : 1u << k;
            }
            writer.Emit(acc);
        }
    }
}

}  // namespace

std::string PackGlyph(const std::uint8_t* pDots, int nWidth, int nHeight, int nScanOrder)
{
    std::string out;
    if (nWidth <= 0 || nHeight <= 0)
        return out;
    const bool bRows = nScanOrder == 0 || nScanOrder == 1;
    const bool bHighFirst = nScanOrder == 0 || nScanOrder == 2;
    const long long nBytes = bRows ? static_cast<long long>(nHeight) * ((nWidth + 7) / 8)
                                   : static_cast<long long>(nWidth) * ((nHeight + 7) / 8);
    out.reserve(static_cast<std::size_t>(nBytes) * 6 + static_cast<std::size_t>(nBytes / 16) * 2);
    TokenWriter writer(out, nBytes);
    if (bRows)
        PackRows(pDots, nWidth, nHeight, bHighFirst, writer);
    else
        PackBands(pDots, nWidth, nHeight, bHighFirst, writer);
    return out;
}
