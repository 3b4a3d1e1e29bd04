#include "document/formats/lvgl/LvglBits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// A repeat is counted in single bits up to this many, then by a 6-bit
// counter.
constexpr int kRepeatBits = 11;
constexpr int kMaxCounter = 63;

// The run-length code LVGL's decoder reads: a value; after two equal values
// in a row, a 1 bit for each further repeat and a 0 bit before a new value;
// after 11 of those 1 bits, a 6-bit count c of which c - 1 are repeats and
// the last is a new value (a count of 0: the new value comes at once).
class RunLengthCoder {
public:
    RunLengthCoder(int nBpp, LvglBitWriter& out) : m_nBpp(nBpp), m_out(out) {}

    void Code(std::span<const std::uint8_t> values)
    {
        const std::size_t n = values.size();
        std::size_t i = 0;
        bool bFirst = true;
        while (i < n) {
            if (!m_bRepeating) {
                PutValue(values[i], bFirst);
                bFirst = false;
                ++i;
                continue;
            }
            ++m_nCount;
            if (values[i] != m_prev) {
                m_out.Put(0, 1);
                PutValue(values[i], false);
                m_bRepeating = false;
                ++i;
                continue;
            }
            m_out.Put(1, 1);
            if (m_nCount < kRepeatBits) {
                ++i;
                continue;
            }
            // This value repeats; so do the run's next ones, told by a count.
            std::size_t nRun = 1;
            while (i + nRun < n && values[i + nRun] == m_prev)
                ++nRun;
            const std::size_t c = std::min<std::size_t>(nRun, kMaxCounter);
            m_out.Put(static_cast<unsigned>(c), 6);
            i += c;
            m_bRepeating = false;
            if (i < n) {
                // The counter's last step reads a new value, which then
                // starts afresh like any single value.
                m_out.Put(values[i], m_nBpp);
                m_prev = values[i];
                ++i;
            }
        }
    }

private:
    void PutValue(std::uint8_t value, bool bFirst)
    {
        m_out.Put(value, m_nBpp);
        if (!bFirst && value == m_prev) {
            m_bRepeating = true;
            m_nCount = 0;
        }
        m_prev = value;
    }

    int m_nBpp;
    LvglBitWriter& m_out;
    std::uint8_t m_prev = 0;
    bool m_bRepeating = false;
    int m_nCount = 0;
};

// LVGL's decoder, step for step, for reading compressed bitmaps back.
class RunLengthReader {
public:
    RunLengthReader(LvglBitReader& in, int nBpp) : m_in(in), m_nBpp(nBpp) {}

    std::uint8_t Next()
    {
        std::uint8_t ret = 0;
        if (m_state == State::Single) {
            ret = static_cast<std::uint8_t>(m_in.Get(m_nBpp));
            if (!m_bFirst && ret == m_prev) {
                m_nCount = 0;
                m_state = State::Repeated;
            }
            m_bFirst = false;
            m_prev = ret;
        } else if (m_state == State::Repeated) {
            const unsigned bit = m_in.Get(1);
            ++m_nCount;
            if (bit == 1) {
                ret = m_prev;
                if (m_nCount == kRepeatBits) {
                    m_nCount = static_cast<int>(m_in.Get(6));
                    if (m_nCount != 0)
                        m_state = State::Counter;
                    else
                        ret = TakeNew();
                }
            } else {
                ret = TakeNew();
            }
        } else {
            ret = m_prev;
            if (--m_nCount == 0)
                ret = TakeNew();
        }
        return ret;
    }

private:
    enum class State { Single, Repeated, Counter };

    std::uint8_t TakeNew()
    {
        m_prev = static_cast<std::uint8_t>(m_in.Get(m_nBpp));
        m_state = State::Single;
        return m_prev;
    }

    LvglBitReader& m_in;
    int m_nBpp;
    State m_state = State::Single;
    bool m_bFirst = true;
    std::uint8_t m_prev = 0;
    int m_nCount = 0;
};

// A word read from (or to be written as) eight bytes, the first the highest.
std::uint64_t BigEndian(std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(word);
    return word;
}

// nBytes bytes of the bits that start nShift (1-7) bits into src, which
// holds nBytes + 1 bytes: eight at a time as one big-endian word.
void CopyShifted(const std::uint8_t* src, std::size_t nBytes, unsigned nShift, std::uint8_t* dst)
{
    std::size_t i = 0;
    for (; i + 8 <= nBytes; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, src + i, 8);
        word = BigEndian(word) << nShift | src[i + 8] >> (8 - nShift);
        word = BigEndian(word);
        std::memcpy(dst + i, &word, 8);
    }
    for (; i < nBytes; ++i)
        dst[i] = static_cast<std::uint8_t>(src[i] << nShift | src[i + 1] >> (8 - nShift));
}

}  // namespace

void LvglBitWriter::Put(unsigned value, int n)
{
    // A byte's worth at a time: as many bits as the last byte has room for.
    while (n > 0) {
        const int nUsed = static_cast<int>(m_nBits % 8);
        if (nUsed == 0)
            m_bytes.push_back(0);
        const int nTake = std::min(8 - nUsed, n);
        n -= nTake;
        const unsigned chunk = (value >> n) & ((1u << nTake) - 1);
        m_bytes.back() |= static_cast<std::uint8_t>(chunk << (8 - nUsed - nTake));
        m_nBits += static_cast<std::size_t>(nTake);
    }
}

void LvglBitWriter::Append(std::span<const std::uint8_t> bytes, std::size_t nFirstBit, std::size_t nBits)
{
    // The last byte's free bits, then whole bytes, then what is left.
    const std::size_t nEnd = nFirstBit + nBits;
    std::size_t at = nFirstBit;
    const auto take = [&](int n) {
        const std::size_t nByte = at / 8;
        const int nShift = static_cast<int>(at % 8);
        unsigned window = static_cast<unsigned>(bytes[nByte]) << 8;
        if (nShift + n > 8)
            window |= bytes[nByte + 1];
        at += static_cast<std::size_t>(n);
        return (window >> (16 - nShift - n)) & ((1u << n) - 1);
    };
    if (const int nFree = static_cast<int>((8 - m_nBits % 8) % 8); nFree != 0 && at < nEnd) {
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(nFree), nEnd - at));
        Put(take(n), n);
    }
    // The writer is at a byte's start now: whole bytes are copied, or
    // shifted by the source's offset within its byte.
    const std::size_t nWhole = at < nEnd ? (nEnd - at) / 8 : 0;
    const std::size_t nOld = m_bytes.size();
    m_bytes.resize(nOld + nWhole);
    std::uint8_t* dst = m_bytes.data() + nOld;
    const std::uint8_t* src = bytes.data() + at / 8;
    const unsigned nShift = static_cast<unsigned>(at % 8);
    if (nShift == 0)
        std::copy_n(src, nWhole, dst);
    else
        CopyShifted(src, nWhole, nShift, dst);
    at += 8 * nWhole;
    m_nBits += 8 * nWhole;
    if (at < nEnd) {
        const int n = static_cast<int>(nEnd - at);
        Put(take(n), n);
    }
}

unsigned LvglBitReader::Get(int n)
{
    unsigned value = 0;
    while (n > 0) {
        const std::size_t nByte = m_nBit / 8;
        const int nUsed = static_cast<int>(m_nBit % 8);
        const int nTake = std::min(8 - nUsed, n);
        const unsigned byte = nByte < m_bytes.size() ? m_bytes[nByte] : 0;
        value = value << nTake | ((byte >> (8 - nUsed - nTake)) & ((1u << nTake) - 1));
        m_nBit += static_cast<std::size_t>(nTake);
        n -= nTake;
    }
    return value;
}

int LvglBitReader::GetSigned(int n)
{
    const unsigned value = Get(n);
    if (n > 0 && (value >> (n - 1) & 1))
        return static_cast<int>(value) - (1 << n);
    return static_cast<int>(value);
}

void PutPlainLevels(std::span<const std::uint8_t> levels, int nBpp, LvglBitWriter& out)
{
    for (const std::uint8_t level : levels)
        out.Put(level, nBpp);
}

void PutCompressedLevels(std::span<const std::uint8_t> levels, int nWidth, int nBpp, LvglBitWriter& out)
{
    std::vector<std::uint8_t> filtered(levels.begin(), levels.end());
    for (std::size_t i = filtered.size(); i-- > static_cast<std::size_t>(nWidth);)
        filtered[i] ^= levels[i - static_cast<std::size_t>(nWidth)];
    RunLengthCoder(nBpp, out).Code(filtered);
}

std::optional<std::vector<std::uint8_t>> ReadLevels(std::span<const std::uint8_t> bytes, std::size_t nFirstBit,
                                                    int nWidth, int nHeight, int nBpp, bool bCompressed)
{
    const std::size_t w = static_cast<std::size_t>(nWidth);
    const std::size_t nDots = w * static_cast<std::size_t>(nHeight);
    const std::size_t nBits = bytes.size() * 8;
    // A plain bitmap's length is known: it is checked before its levels
    // are allocated.
    if (nFirstBit > nBits || (!bCompressed && nDots * static_cast<std::size_t>(nBpp) > nBits - nFirstBit))
        return std::nullopt;
    std::vector<std::uint8_t> levels(nDots);
    LvglBitReader in(bytes, nFirstBit);
    if (!bCompressed) {
        for (std::uint8_t& level : levels)
            level = static_cast<std::uint8_t>(in.Get(nBpp));
        return levels;
    }
    RunLengthReader runs(in, nBpp);
    for (std::size_t i = 0; i < levels.size() && !in.Overran(); ++i) {
        levels[i] = runs.Next();
        if (i >= w)
            levels[i] ^= levels[i - w];
    }
    if (in.Overran())
        return std::nullopt;
    return levels;
}
