/*
 * Turns glyphs given as run lengths into the bytes of one u8g2 font. Build works in a fixed order:
 * CheckBoxes fills m_boxes, m_extent and m_fields, ChooseRunWidths needs these to pick the widths
 * of the run fields, and the header and records need both results. Either step can refuse with an
 * error text, and the font then has no bytes. CountRunBits can do the counting for a glyph
 * beforehand; ChooseRunWidths counts for itself where that was not done. Offsets into the font are
 * known only once the glyphs are out, so room is left for them and they are filled in later.
 */
#include "document/formats/u8g2/U8g2Font.h"

#include "document/formats/u8g2/U8g2BitWriter.h"
#include "document/formats/u8g2/U8g2Runs.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

constexpr std::size_t kHeaderSize = 23;
constexpr int kMaxRunBits = 8;
// Choice c stands for c / 8 + 1 bits for blank runs and c % 8 + 1 bits for ink runs: c = 19 is 3
// and 4 bits.
constexpr std::size_t kWidthChoices = kMaxRunBits * kMaxRunBits;
// With records of at most 255 bytes a block takes at most 25500 bytes, so the distance to the next
// block fits a 16-bit table entry.
constexpr std::size_t kBlockGlyphs = 100;  // glyphs a jump table entry leads to
constexpr char32_t kLastCode = 0xFFFF;

// The glyph's box and advance in u8g2's terms: x and y are the offsets of
// the box's bottom-left corner from the pen on the baseline.
struct Box {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int advance = 0;
};

// A glyph without dots gets an all-zero box and keeps only its advance. Otherwise y is the bottom
// edge: top 7 and height 9 give y = -2, two rows below the baseline.
Box BoxOf(const U8g2Glyph& glyph, int nAdvance)
{
    if (glyph.width <= 0 || glyph.height <= 0)
        return {0, 0, 0, 0, nAdvance};
    return {glyph.width, glyph.height, glyph.left, glyph.top - glyph.height, nAdvance};
}

// The fewest bits, from 1 to 8, that hold 0 to nMax: 5 needs 3 bits, and 0 still takes 1.
int UnsignedBits(int nMax)
{
    int n = 1;
    while (n < 8 && (nMax >> n) != 0)
        ++n;
    return n;
}

// The fewest bits, up to 8, for a biased field: n bits hold -2^(n-1) to 2^(n-1) - 1. The range -3
// to 4 needs 4 bits, as 3 bits end at 3.
int SignedBits(int nMin, int nMax)
{
    int n = 1;
    while (n < 8 && (nMin < -(1 << (n - 1)) || nMax >= (1 << (n - 1))))
        ++n;
    return n;
}

std::string Named(char32_t c)
{
    return "\xE2\x80\x9C" + CodePointToUtf8(c) + "\xE2\x80\x9D (" + CodePointLabel(c) + ")";
}

// The widths of the fields before the runs, from every glyph's box.
struct Fields {
    int width = 1;
    int height = 1;
    int x = 1;
    int y = 1;
    int advance = 1;

    int Bits() const { return width + height + x + y + advance; }
};

// The edges start reversed, so that the first box sets all four. Check bAny before using them:
// subtracting the starting values would overflow int.
struct Extent {
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::min();
    bool bAny = false;

    void Add(const Box& box)
    {
        // A glyph without dots must not pull the common box towards the origin.
        if (box.width == 0)
            return;
        left = std::min(left, box.x);
        right = std::max(right, box.x + box.width);
        bottom = std::min(bottom, box.y);
        top = std::max(top, box.y + box.height);
        bAny = true;
    }
};

bool InField(int n)
{
    return n >= -kU8g2MaxField - 1 && n <= kU8g2MaxField;
}

using RunBitsArray = std::array<std::uint32_t, kWidthChoices>;

// Widths that split no run group the pairs alike: those are counted once.
RunBitsArray RunBitsOf(std::span<const std::uint32_t> runs)
{
    std::uint32_t nLongestBlank = 0, nLongestInk = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Runs alternate, beginning with a blank one, so even indexes are blank and odd ones ink.
        std::uint32_t& nLongest = i % 2 ? nLongestInk : nLongestBlank;
        nLongest = std::max(nLongest, runs[i]);
    }
    const RunGroups whole = CountGroups(runs, kMaxRunBits, kMaxRunBits);
    RunBitsArray bits{};
    for (std::size_t c = 0; c < kWidthChoices; ++c) {
        const int bits0 = static_cast<int>(c / kMaxRunBits) + 1, bits1 = static_cast<int>(c % kMaxRunBits) + 1;
        // A field of n bits holds runs up to 2^n - 1; a longer run has to be split, which changes
        // the pairs and calls for a count of its own.
        const bool bSplits = nLongestBlank > (1U << bits0) - 1 || nLongestInk > (1U << bits1) - 1;
        // Without splits, a fresh pair costs both fields and the 0 bit that ends its repeats, and
        // each repeat costs a single 1 bit. Ten fresh pairs and three repeats at widths 3 and 2
        // take 10 * 6 + 3 = 63 bits.
        bits[c] = static_cast<std::uint32_t>(bSplits ? RunBits(runs, bits0, bits1)
                                                     : whole.nFresh * static_cast<std::size_t>(bits0 + bits1 + 1) +
                                                           whole.nRepeats);
    }
    return bits;
}

// The fields before the runs take one bit each at the least.
constexpr std::size_t kLeastFieldBits = 5;

class FontBuilder {
public:
    // The glyphs are only viewed, so they must outlive the builder.
    FontBuilder(std::span<const U8g2Glyph> glyphs, bool bMonospace, int nSize)
        : m_glyphs(glyphs), m_bMonospace(bMonospace), m_nSize(nSize)
    {
    }

    U8g2Font Build();

private:
    std::string CheckBoxes();
    std::string ChooseRunWidths();
    std::size_t RecordSize(std::size_t i, std::size_t nChoice) const;
    std::vector<std::uint8_t> Record(std::size_t i) const;
    void WriteHeader();
    void WriteGlyphs(std::size_t nBegin, std::size_t nEnd);
    void WriteJumpTable(std::size_t nBegin);
    void PutWord(std::size_t nAt, std::size_t value);
    void Mark(char32_t codePoint, std::string label = {});

    std::span<const U8g2Glyph> m_glyphs;
    bool m_bMonospace;
    int m_nSize;
    std::vector<Box> m_boxes;
    Fields m_fields;
    Extent m_extent;
    // Bits of each glyph's runs for each choice of run field widths.
    std::vector<RunBitsArray> m_runBits;
    int m_nBits0 = 1;
    int m_nBits1 = 1;
    U8g2Font m_font;
    char32_t m_tooLarge = 0;
};

// Returns an empty string when every glyph fits u8g2's fields. The widest advance is found in a
// pass of its own, because a monospace font puts it into every box, the first one included.
std::string FontBuilder::CheckBoxes()
{
    int nAdvance = 0;
    for (const U8g2Glyph& glyph : m_glyphs) {
        if (glyph.codePoint > kLastCode)
            return Named(glyph.codePoint) + " lies beyond U+FFFF: u8g2 finds glyphs by 16-bit codes";
        nAdvance = std::max(nAdvance, glyph.advance);
    }
    // Starting from 0 keeps 0 inside each range, which the zero box of a glyph without dots needs.
    int nMinX = 0, nMaxX = 0, nMinY = 0, nMaxY = 0, nMinD = 0, nMaxD = 0, nMaxW = 0, nMaxH = 0;
    for (const U8g2Glyph& glyph : m_glyphs) {
        const Box box = BoxOf(glyph, m_bMonospace ? nAdvance : glyph.advance);
        if (box.width > kU8g2MaxField || box.height > kU8g2MaxField || !InField(box.x) || !InField(box.y) ||
            !InField(box.advance))
            return Named(glyph.codePoint) + " at " + std::to_string(m_nSize) + " px has a box of " +
                   std::to_string(box.width) + " x " + std::to_string(box.height) + " dots at (" +
                   std::to_string(box.x) + ", " + std::to_string(box.y) + ") and advances " +
                   std::to_string(box.advance) + ": u8g2 holds sizes up to 127 and offsets from -128 to 127";
        m_boxes.push_back(box);
        m_extent.Add(box);
        nMaxW = std::max(nMaxW, box.width);
        nMaxH = std::max(nMaxH, box.height);
        nMinX = std::min(nMinX, box.x);
        nMaxX = std::max(nMaxX, box.x);
        nMinY = std::min(nMinY, box.y);
        nMaxY = std::max(nMaxY, box.y);
        nMinD = std::min(nMinD, box.advance);
        nMaxD = std::max(nMaxD, box.advance);
    }
    // Boxes that fit one by one can still span too much together: two of 10 dots' width at x = -60
    // and x = 60 cover 130 columns.
    if (m_extent.bAny &&
        (m_extent.right - m_extent.left > kU8g2MaxField || m_extent.top - m_extent.bottom > kU8g2MaxField))
        return "the glyphs at " + std::to_string(m_nSize) + " px span " +
               std::to_string(m_extent.right - m_extent.left) + " x " + std::to_string(m_extent.top - m_extent.bottom) +
               " dots: u8g2's font box holds up to 127";
    m_fields = {UnsignedBits(nMaxW), UnsignedBits(nMaxH), SignedBits(nMinX, nMaxX), SignedBits(nMinY, nMaxY),
                SignedBits(nMinD, nMaxD)};
    return {};
}

// The size Record will produce: the code in one or two bytes, the size byte, and the bits rounded
// up to whole bytes. A code up to 0xFF with 20 field bits and 30 run bits takes 2 + 7 = 9 bytes.
// Both methods must change together, or the limit is checked against wrong sizes.
std::size_t FontBuilder::RecordSize(std::size_t i, std::size_t nChoice) const
{
    const std::size_t nHead = m_glyphs[i].codePoint <= 0xFF ? 2 : 3;
    const std::size_t nBits = static_cast<std::size_t>(m_fields.Bits()) + m_runBits[i][nChoice];
    return nHead + (nBits + 7) / 8;
}

// Every pair of run field widths from 1 to 8 bits; the one that gives the
// smallest font with every record within u8g2's limit.
std::string FontBuilder::ChooseRunWidths()
{
    m_runBits.resize(m_glyphs.size());
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        // A glyph whose runs CountRunBits dropped for its record size still carries its counts, so
        // its size is known here without the runs.
        if (m_glyphs[i].runBits.size() == kWidthChoices)
            std::copy(m_glyphs[i].runBits.begin(), m_glyphs[i].runBits.end(), m_runBits[i].begin());
        else
            m_runBits[i] = m_boxes[i].width == 0 ? RunBitsArray{} : RunBitsOf(m_glyphs[i].runs);
    }
    // One past the last choice, meaning that none has fitted yet.
    std::size_t nBest = kWidthChoices;
    std::size_t nBestTotal = std::numeric_limits<std::size_t>::max();
    for (std::size_t c = 0; c < kWidthChoices; ++c) {
        std::size_t nTotal = 0;
        bool bFits = true;
        // Stops at the first record over the limit, as that rules the choice out for the whole
        // font.
        for (std::size_t i = 0; i < m_glyphs.size() && bFits; ++i) {
            const std::size_t nRecord = RecordSize(i, c);
            bFits = nRecord <= kU8g2MaxRecord;
            nTotal += nRecord;
        }
        // A tie keeps the earlier choice, the one with the narrower blank field. With no glyphs at
        // all, every total is 0 and the widths become 1 and 1.
        if (bFits && nTotal < nBestTotal) {
            nBest = c;
            nBestTotal = nTotal;
        }
    }
    if (nBest == kWidthChoices) {
        // Name the glyph that is over the limit whatever the widths, or
        // else the first one over it with the widths best for the rest.
        std::size_t nWorst = 0;
        std::size_t nWorstSize = 0;
        for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
            std::size_t nSmallest = std::numeric_limits<std::size_t>::max();
            for (std::size_t c = 0; c < kWidthChoices; ++c)
                nSmallest = std::min(nSmallest, RecordSize(i, c));
            if (nSmallest > nWorstSize) {
                nWorst = i;
                nWorstSize = nSmallest;
            }
        }
        m_tooLarge = m_glyphs[nWorst].codePoint;
        return Named(m_tooLarge) + " at " + std::to_string(m_nSize) + " px needs a glyph record of " +
               std::to_string(nWorstSize) + " bytes; u8g2 holds at most " + std::to_string(kU8g2MaxRecord);
    }
    m_nBits0 = static_cast<int>(nBest / kMaxRunBits) + 1;
    m_nBits1 = static_cast<int>(nBest % kMaxRunBits) + 1;
    return {};
}

// The order of the fields is the format's and has to match what ReadGlyph reads. A glyph without
// dots ends after its advance.
std::vector<std::uint8_t> FontBuilder::Record(std::size_t i) const
{
    const U8g2Glyph& glyph = m_glyphs[i];
    const Box& box = m_boxes[i];
    U8g2BitWriter bits;
    bits.Put(static_cast<unsigned>(box.width), m_fields.width);
    bits.Put(static_cast<unsigned>(box.height), m_fields.height);
    bits.PutSigned(box.x, m_fields.x);
    bits.PutSigned(box.y, m_fields.y);
    bits.PutSigned(box.advance, m_fields.advance);
    if (box.width > 0)
        WriteRuns(glyph.runs, m_nBits0, m_nBits1, bits);
    std::vector<std::uint8_t> record;
    if (glyph.codePoint > 0xFF)
        record.push_back(static_cast<std::uint8_t>(glyph.codePoint >> 8));
    record.push_back(static_cast<std::uint8_t>(glyph.codePoint & 0xFF));
    // The size counts the code and the size byte itself, which is the distance to the next record.
    // It fits a byte because ChooseRunWidths accepted only widths that keep every record within
    // 255.
    record.push_back(static_cast<std::uint8_t>(record.size() + 1 + bits.Bytes().size()));
    record.insert(record.end(), bits.Bytes().begin(), bits.Bytes().end());
    return record;
}

// Writes the high byte first, over two bytes that must already be in the font.
void FontBuilder::PutWord(std::size_t nAt, std::size_t value)
{
    m_font.bytes[nAt] = static_cast<std::uint8_t>(value >> 8);
    m_font.bytes[nAt + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Call this before appending the part's bytes, since it takes the current end of the font as the
// offset.
void FontBuilder::Mark(char32_t codePoint, std::string label)
{
    m_font.parts.push_back({m_font.bytes.size(), codePoint, std::move(label)});
}

void FontBuilder::WriteHeader()
{
    // Ascent and descent as u8g2 takes them from 'A', 'g' and '(', the
    // font's box where the text has no such glyph.
    const auto find = [this](char32_t c) -> const Box* {
        for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
            if (m_glyphs[i].codePoint == c && m_boxes[i].width > 0)
                return &m_boxes[i];
        }
        return nullptr;
    };
    const int nTop = m_extent.bAny ? m_extent.top : 0;
    const int nBottom = m_extent.bAny ? m_extent.bottom : 0;
    const auto ascent = [&](char32_t c) { return find(c) ? find(c)->y + find(c)->height : nTop; };
    const auto descent = [&](char32_t c) { return find(c) ? find(c)->y : nBottom; };
    // The header has one byte for the count, so larger fonts show 255.
    const int nGlyphs = static_cast<int>(std::min<std::size_t>(m_glyphs.size(), 255));
    // A value's position here is its byte offset in the header, from 0 to 16.
    const int values[] = {
        nGlyphs,          m_bMonospace ? 2 : 0,
        m_nBits0,         m_nBits1,
        m_fields.width,   m_fields.height,
        m_fields.x,       m_fields.y,
        m_fields.advance, m_extent.bAny ? m_extent.right - m_extent.left : 0,
        nTop - nBottom,   m_extent.bAny ? m_extent.left : 0,
        nBottom,          ascent('A'),
        descent('g'),     ascent('('),
        descent('('),
    };
    Mark(0, "header");
    // Negative values keep their low byte, in two's complement: -3 becomes 0xFD.
    for (const int value : values)
        m_font.bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    // Leaves zeros in bytes 17 to 22 for the three offsets that Build fills in at the end.
    m_font.bytes.resize(kHeaderSize, 0);
}

void FontBuilder::WriteGlyphs(std::size_t nBegin, std::size_t nEnd)
{
    for (std::size_t i = nBegin; i < nEnd; ++i) {
        Mark(m_glyphs[i].codePoint);
        const std::vector<std::uint8_t> record = Record(i);
        m_font.bytes.insert(m_font.bytes.end(), record.begin(), record.end());
    }
}

// Each entry: how far its block of glyphs starts past the one before (the
// first: past the table), and the last code of the block, 0xFFFF for the
// last block so that every search ends in the table.
void FontBuilder::WriteJumpTable(std::size_t nBegin)
{
    const std::size_t nCount = m_glyphs.size() - nBegin;
    // 250 glyphs make 3 blocks. Without any glyph there is still one entry, so that a search finds
    // its end.
    const std::size_t nBlocks = std::max<std::size_t>(1, (nCount + kBlockGlyphs - 1) / kBlockGlyphs);
    Mark(0, "jump table of the glyphs from U+0100");
    const std::size_t nTable = m_font.bytes.size();
    // The table comes before the records its entries measure, so its room is taken first and
    // filled block by block.
    m_font.bytes.resize(nTable + 4 * nBlocks, 0);
    std::size_t nBlockStart = nTable;
    for (std::size_t b = 0; b < nBlocks; ++b) {
        const std::size_t nFirst = nBegin + b * kBlockGlyphs;
        const std::size_t nLast = std::min(nFirst + kBlockGlyphs, m_glyphs.size());
        const std::size_t nStart = m_font.bytes.size();
        WriteGlyphs(nFirst, nLast);
        // With 3 blocks the first entry is 12, the length of the table; the second is the byte
        // size of the first block.
        PutWord(nTable + 4 * b, nStart - nBlockStart);
        // The last block is told apart before the glyphs are indexed, which also covers a table
        // without glyphs, where nLast - 1 may not exist.
        PutWord(nTable + 4 * b + 2, b + 1 == nBlocks ? kLastCode : m_glyphs[nLast - 1].codePoint);
        nBlockStart = nStart;
    }
}

U8g2Font FontBuilder::Build()
{
    std::string strError = CheckBoxes();
    if (strError.empty())
        strError = ChooseRunWidths();
    if (!strError.empty())
        return {{}, {}, strError, m_tooLarge};
    WriteHeader();
    const auto firstFrom = [this](char32_t c) {
        return static_cast<std::size_t>(
            std::find_if(m_glyphs.begin(), m_glyphs.end(), [c](const U8g2Glyph& g) { return g.codePoint >= c; }) -
            m_glyphs.begin());
    };
    // The glyphs must come in code point order: this index splits them into those with one-byte
    // codes and those with two-byte codes.
    const std::size_t nUnicode = firstFrom(0x100);
    // Where the search for 'A' to '`' and for 'a' on starts.
    std::size_t nStartA = 0;
    std::size_t nStarta = 0;
    // Runs one step past the last 8-bit glyph, so that a start with no glyph to point at lands on
    // the end mark. Offsets count from the end of the header.
    for (std::size_t i = 0; i <= nUnicode; ++i) {
        if (i == firstFrom('A'))
            nStartA = m_font.bytes.size() - kHeaderSize;
        if (i == firstFrom('a'))
            nStarta = m_font.bytes.size() - kHeaderSize;
        if (i < nUnicode)
            WriteGlyphs(i, i + 1);
    }
    Mark(0, "end of the glyphs up to U+00FF");
    // The zero in the place of the size byte ends this section; in the Unicode section a zero code
    // does.
    m_font.bytes.insert(m_font.bytes.end(), {0, 0});
    const std::size_t nUnicodeStart = m_font.bytes.size() - kHeaderSize;
    WriteJumpTable(nUnicode);
    Mark(0, "end of the glyphs");
    m_font.bytes.insert(m_font.bytes.end(), {0, 0});
    PutWord(17, nStartA);
    PutWord(19, nStarta);
    PutWord(21, nUnicodeStart);
    // A member is not moved on return by itself; without the move the whole font would be copied.
    return std::move(m_font);
}

}  // namespace

void CountRunBits(U8g2Glyph& glyph)
{
    glyph.runBits.clear();
    const Box box = BoxOf(glyph, glyph.advance);
    // Leaves runBits empty; CheckBoxes refuses such a box before the counts are needed.
    if (box.width > kU8g2MaxField || box.height > kU8g2MaxField || !InField(box.x) || !InField(box.y)) {
        // Assigning a new vector gives the memory back, whereas clear() would keep its capacity.
        glyph.runs = std::vector<std::uint32_t>();
        return;
    }
    const RunBitsArray bits = box.width == 0 ? RunBitsArray{} : RunBitsOf(glyph.runs);
    glyph.runBits.assign(bits.begin(), bits.end());
    const std::size_t nHead = glyph.codePoint <= 0xFF ? 2 : 3;
    // A lower bound, as the real field widths depend on the whole font. With a two-byte code, 2011
    // run bits give exactly 255 bytes and 2012 give 256. A glyph that passes may still be refused
    // in ChooseRunWidths.
    const std::size_t nLeast = nHead + (kLeastFieldBits + *std::min_element(bits.begin(), bits.end()) + 7) / 8;
    if (nLeast > kU8g2MaxRecord)
        glyph.runs = std::vector<std::uint32_t>();
}

U8g2Font BuildU8g2Font(std::span<const U8g2Glyph> glyphs, bool bMonospace, int nSize)
{
    return FontBuilder(glyphs, bMonospace, nSize).Build();
}
