/*
 * Turns a set of LVGL glyphs into one binary font of four tables, head, cmap, loca and glyf, and
 * reads such a font back into a decoded file. When exporting, glyphs are gathered with their
 * bitmaps and nothing reaches the writer until Finish, because the field widths in the head depend
 * on every glyph. One GlyphBits value then drives the head, the size check and the glyph records,
 * so the three agree. When reading, each table is found from the lengths of those before it, the
 * head's widths tell how to unpack a record, and the character maps decide which glyph ids are
 * visited.
 */
#include "document/formats/lvgl/LvglBinFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/formats/lvgl/LvglBits.h"
#include "document/formats/lvgl/LvglCmaps.h"
#include "document/formats/lvgl/LvglGlyphReader.h"
#include "document/formats/lvgl/LvglLimits.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LvglBinFormat>(options, settings, writer);
}

// Appends the low nBytes bytes of v, lowest first, and drops the higher ones: Put(out, 0x1234, 2)
// adds 34 then 12. Callers narrow negative numbers to 16 bits themselves before storing them.
void Put(std::string& out, std::uint64_t v, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}

// Reads a little-endian number, the reverse of Put. Bytes past the end of the input count as 0
// instead of failing, so a caller that must notice a short table checks its length first, as
// TableAt does.
std::uint64_t Get(std::string_view in, std::size_t at, int nBytes)
{
    std::uint64_t v = 0;
    for (int k = 0; k < nBytes && at + k < in.size(); ++k)
        v |= std::uint64_t{static_cast<unsigned char>(in[at + k])} << (8 * k);
    return v;
}

// A table: its length (label included), its four-letter label, its body.
std::string Table(const char* label, const std::string& body)
{
    std::string out;
    // The 8 counts the length field and the label themselves, which lets a reader step from one
    // table to the next by adding lengths.
    Put(out, body.size() + 8, 4);
    out.append(label, 4);
    return out + body;
}

// Bits that hold every value from lo to hi, signed or not.
int BitsFor(int lo, int hi, bool bSigned)
{
    int n = 0;
    // For -3 to 5 signed, n grows to 3, since 5 passes 3 (n = 2) but not 7, and the sign bit makes
    // 4. An unsigned range of 0 to 0 needs 0 bits, so such a field takes no room in a record; a
    // signed one still takes 1.
    while (bSigned ? (lo < -(1 << n) || hi > (1 << n) - 1) : hi > (1 << n) - 1)
        ++n;
    return bSigned ? n + 1 : n;
}

// Widths in bits of a glyph record's number fields; xy serves both offsets and wh both box sides,
// hence the doubling in Total. A width of 0 for adv means that records carry no advance.
struct GlyphBits {
    int adv = 0, xy = 0, wh = 0;
    int Total() const { return adv + 2 * xy + 2 * wh; }
};

GlyphBits BitsOf(const LvglFont& font)
{
    // The offset range starts from 0, so it holds 0 even when no glyph has that offset. That
    // matters for the blank glyph 0, whose offsets are written in the same width.
    int minOfs = 0, maxOfs = 0, maxBox = 0, minAdv = font.glyphs.empty() ? 0 : font.glyphs[0].advance, maxAdv = 0;
    for (const LvglGlyph& g : font.glyphs) {
        minOfs = std::min({minOfs, g.ofsX, g.ofsY});
        maxOfs = std::max({maxOfs, g.ofsX, g.ofsY});
        maxBox = std::max({maxBox, g.boxW, g.boxH});
        minAdv = std::min(minAdv, g.advance);
        maxAdv = std::max(maxAdv, g.advance);
    }
    // Glyphs that all advance alike take the head's default advance.
    return {minAdv == maxAdv ? 0 : BitsFor(0, maxAdv, false), BitsFor(minOfs, maxOfs, true), BitsFor(0, maxBox, false)};
}

// The fields have fixed places: ReadHead picks them out by byte position, so adding, removing or
// resizing one here shifts all that follow. The body is 40 bytes, 48 with the table's length and
// label, which is the least ReadLvglBin accepts.
std::string Head(const LvglFont& font, const GlyphBits& bits)
{
    const int ascent = font.lineHeight - font.baseLine;
    const int descent = -font.baseLine;
    std::string h;
    Put(h, 1, 4);  // version
    Put(h, 3, 2);  // tables: cmap, loca, glyf (no kerning)
    Put(h, static_cast<unsigned>(font.lineHeight), 2);
    Put(h, static_cast<unsigned>(ascent), 2);
    // A descent below the baseline is negative and is stored as 16-bit two's complement: a
    // baseLine of 3 gives -3, written as 0xFFFD.
    Put(h, static_cast<std::uint16_t>(descent), 2);
    Put(h, static_cast<unsigned>(ascent), 2);  // typo ascent
    Put(h, static_cast<std::uint16_t>(descent), 2);
    Put(h, 0, 2);                                    // typo line gap
    Put(h, static_cast<std::uint16_t>(descent), 2);  // min y
    Put(h, static_cast<unsigned>(ascent), 2);        // max y
    // Filled only when the records leave the advance out; ReadRecord falls back on it in that case
    // alone.
    Put(h, bits.adv == 0 && !font.glyphs.empty() ? static_cast<unsigned>(font.glyphs[0].advance) : 0, 2);
    Put(h, 0, 2);  // kerning scale
    // Must agree with Loca, which writes four bytes for each offset; ReadHead takes any value but
    // 1 as two-byte offsets.
    Put(h, 1, 1);  // loca offsets of 32 bits
    Put(h, 0, 1);  // glyph id format (kerning only)
    Put(h, 0, 1);  // advances in whole pixels
    Put(h, static_cast<unsigned>(font.bpp), 1);
    Put(h, static_cast<unsigned>(bits.xy), 1);
    Put(h, static_cast<unsigned>(bits.wh), 1);
    Put(h, static_cast<unsigned>(bits.adv), 1);
    Put(h, font.bCompressed ? 1 : 0, 1);
    Put(h, 0, 1);  // subpixels
    Put(h, 0, 1);  // padding
    Put(h, 0, 2);  // underline position
    Put(h, 0, 2);  // underline thickness
    return Table("head", h);
}

// Builds the fixed-size records and their lists side by side, since each record holds the place of
// its list and all records come before the first list.
std::string Cmaps(const std::vector<LvglCmap>& cmaps)
{
    std::string records, data;
    // Places count from the table's start: 8 bytes of length and label, 4 of count, then 16 for
    // each record. With two maps the first list begins at 44.
    const std::size_t nDataStart = 8 + 4 + 16 * cmaps.size();
    for (const LvglCmap& c : cmaps) {
        const bool bSparse = c.type == LvglCmapType::SparseTiny;
        Put(records, nDataStart + data.size(), 4);
        Put(records, c.rangeStart, 4);
        // Fits in 16 bits because SplitCmaps keeps a subtable's range to at most 0xFFFF code
        // points.
        Put(records, c.rangeLength, 2);
        Put(records, c.glyphIdStart, 2);
        Put(records, c.list.size(), 2);
        Put(records, static_cast<unsigned>(c.type), 1);
        Put(records, 0, 1);
        for (const std::uint16_t v : c.list)
            Put(data, v, bSparse ? 2 : 1);
        // Each list is padded so that the next one, and the table that follows, start at a
        // multiple of four bytes. The record holds the list's own size, so the padding is not read
        // as entries.
        while (data.size() % 4)
            data.push_back(0);
    }
    std::string body;
    Put(body, cmaps.size(), 4);
    return Table("cmap", body + records + data);
}

// Glyph 0 (none), then each glyph's record: its numbers in the header's
// bit widths and its bitmap's bits, padded to a whole byte.
std::string Glyphs(const LvglFont& font, const GlyphBits& bits, std::vector<std::uint32_t>& offsets)
{
    std::string body;
    std::size_t nBodyBits = 0;
    for (const LvglGlyph& g : font.glyphs)
        nBodyBits += static_cast<std::size_t>(bits.Total()) + g.nBits + 7;
    // The 7 bits added for each glyph allow for padding its record to a whole byte.
    body.reserve(nBodyBits / 8 + 8);
    offsets.reserve(font.glyphs.size() + 1);
    // One writer for every record: its room is kept from one to the next.
    LvglBitWriter w;
    auto record = [&](const LvglGlyph& g) {
        w.Clear();
        w.Reserve(static_cast<std::size_t>(bits.Total()) + g.nBits);
        if (bits.adv)
            w.Put(static_cast<unsigned>(g.advance), bits.adv);
        // Put keeps the low bits only, so a negative offset goes in as two's complement of width
        // xy and GetSigned restores its sign. The order of these fields must match ReadRecord.
        w.Put(static_cast<unsigned>(g.ofsX), bits.xy);
        w.Put(static_cast<unsigned>(g.ofsY), bits.xy);
        w.Put(static_cast<unsigned>(g.boxW), bits.wh);
        w.Put(static_cast<unsigned>(g.boxH), bits.wh);
        // The bitmap follows the numbers at the very next bit, not at a byte boundary; ReadRecord
        // reports that bit as the bitmap's start.
        w.Append(g.bitmap, 0, g.nBits);
        // Offsets count from the table's start, so the first record lies at 8, past the length and
        // label.
        offsets.push_back(static_cast<std::uint32_t>(8 + body.size()));
        body.append(reinterpret_cast<const char*>(w.Bytes().data()), w.Bytes().size());
    };
    // Takes id 0, which stands for no glyph, and so puts font.glyphs[i] at id i + 1, the numbering
    // SplitCmaps uses.
    record(LvglGlyph{});
    for (const LvglGlyph& g : font.glyphs)
        record(g);
    return Table("glyf", body);
}

std::string Loca(const std::vector<std::uint32_t>& offsets)
{
    std::string body;
    Put(body, offsets.size(), 4);
    for (const std::uint32_t o : offsets)
        Put(body, o, 4);
    return Table("loca", body);
}

// Why LVGL's binary loader, built with its default small glyph
// descriptions, cannot read the font; empty when it can. It keeps each
// glyph's bitmap as its record's bytes past the whole bytes of numbers.
std::string LoaderRefusal(const LvglFont& font, const GlyphBits& bits)
{
    constexpr const char* kDefault = "LVGL's binary font loader in its default build (LV_FONT_FMT_TXT_LARGE 0)";
    constexpr const char* kLarger = " (--format lvgl holds more with LV_FONT_FMT_TXT_LARGE 1)";
    std::uint64_t nIndex = 0;
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const LvglGlyph& g = font.glyphs[i];
        if (!LvglBoxFits(g, kLvglSmallDsc))
            return CodePointLabel(g.codePoint) + " needs a box of " + std::to_string(g.boxW) + "x" +
                   std::to_string(g.boxH) + " at " + std::to_string(g.ofsX) + "," + std::to_string(g.ofsY) +
                   " advancing " + std::to_string(g.advance) + ", and " + kDefault + " holds boxes up to " +
                   std::to_string(kLvglSmallDsc.maxBox) + ", offsets " + std::to_string(kLvglSmallDsc.minOfs) + " to " +
                   std::to_string(kLvglSmallDsc.maxOfs) + " and advances up to " +
                   std::to_string(kLvglSmallDsc.maxAdvance16 / 16) + ": draw at a smaller size" + kLarger;
        if (g.boxW == 0 || g.boxH == 0)
            continue;
        // Tests where this glyph's bitmap would start, before its own bytes are added, so the last
        // glyph accepted may begin at maxIndex itself. Glyphs without ink were skipped above and
        // take no index.
        if (nIndex > kLvglSmallDsc.maxIndex)
            return "the glyph bitmaps pass the " + std::to_string(kLvglSmallDsc.maxIndex + 1) + " bytes that " +
                   kDefault + " indexes: the first " + std::to_string(i) + " characters fit" +
                   (i ? ", up to " + CodePointLabel(font.glyphs[i - 1].codePoint) : std::string()) + kLarger;
        const std::size_t nNumbers = static_cast<std::size_t>(bits.Total());
        // With 20 bits of numbers and a 30-bit bitmap the record is 7 bytes, of which 2 hold
        // numbers only, so the bitmap counts as 5 bytes although 30 bits would fit in 4.
        nIndex += (nNumbers + g.nBits + 7) / 8 - nNumbers / 8;
    }
    return {};
}

// A table's start and length, or nothing when the label does not match or
// the table is shorter than nLeast.
bool TableAt(std::string_view bytes, std::size_t at, const char* label, std::size_t nLeast, std::size_t& length)
{
    // The label is checked first, so a length is read only from a table of the expected kind. The
    // length must also end within the file, which lets later readers subtract their fixed parts
    // from it.
    if (at + 8 > bytes.size() || bytes.substr(at + 4, 4) != std::string_view(label, 4))
        return false;
    length = Get(bytes, at, 4);
    return length >= nLeast && at + length <= bytes.size();
}

// The numbers of the head table a reader takes.
struct HeadFields {
    int bpp = 0;
    GlyphBits bits;
    bool bCompressed = false;
    int defaultAdvance = 0;
    int nOffsetBytes = 2;
};

// Fields wider than this hold no glyph within the cell limits; refusing
// them keeps every field's value within an int.
constexpr int kMaxFieldBits = 24;

std::string ReadHead(std::string_view bytes, HeadFields& head)
{
    // Each position is 8 for the length and label plus the field's place in the body that Head
    // writes. The caller has already made sure that the table has 48 bytes.
    head.bpp = static_cast<int>(Get(bytes, 8 + 29, 1));
    head.bits = {static_cast<int>(Get(bytes, 8 + 32, 1)), static_cast<int>(Get(bytes, 8 + 30, 1)),
                 static_cast<int>(Get(bytes, 8 + 31, 1))};
    head.bCompressed = Get(bytes, 8 + 33, 1) != 0;
    head.defaultAdvance = static_cast<int>(Get(bytes, 8 + 22, 2));
    head.nOffsetBytes = Get(bytes, 8 + 26, 1) == 1 ? 4 : 2;
    if (head.bpp != 1 && head.bpp != 2 && head.bpp != 4 && head.bpp != 8)
        return "an LVGL binary font of " + std::to_string(head.bpp) + " bits a dot";
    const int widest = std::max({head.bits.adv, head.bits.xy, head.bits.wh});
    if (widest > kMaxFieldBits)
        return "an LVGL binary font with glyph fields of " + std::to_string(widest) + " bits; at most " +
               std::to_string(kMaxFieldBits) + " are read";
    return {};
}

// One subtable's record at r, its list read from the cmap table at cmapAt.
std::string ReadCmap(std::string_view bytes, std::size_t cmapAt, std::size_t nCmap, std::size_t r, LvglCmap& c)
{
    const std::size_t dataOfs = Get(bytes, r, 4);
    c.rangeStart = static_cast<std::uint32_t>(Get(bytes, r + 4, 4));
    c.rangeLength = static_cast<std::uint32_t>(Get(bytes, r + 8, 2));
    c.glyphIdStart = static_cast<std::uint32_t>(Get(bytes, r + 10, 2));
    const std::uint64_t type = Get(bytes, r + 14, 1);
    if (type > static_cast<unsigned>(LvglCmapType::SparseTiny))
        return "a character map of type " + std::to_string(type);
    c.type = static_cast<LvglCmapType>(type);
    if (std::uint64_t{c.rangeStart} + c.rangeLength > 0x110000)
        return "a character map beyond Unicode";
    const bool bFull = c.type == LvglCmapType::Format0Full;
    // A full map has one entry for each code point of its range, so its count comes from the range
    // and not from the record's own count; a tiny one has no list at all.
    const std::size_t nEntries = bFull                                 ? c.rangeLength
                                 : c.type == LvglCmapType::Format0Tiny ? 0
                                                                       : Get(bytes, r + 12, 2);
    const std::size_t nSize = bFull ? 1 : 2;
    // Comparing with what remains after dataOfs, once dataOfs is known to lie in the table, keeps
    // the subtraction from wrapping below zero.
    if (dataOfs > nCmap || nEntries * nSize > nCmap - dataOfs)
        return "a character map's list lies outside its table";
    for (std::size_t k = 0; k < nEntries; ++k) {
        c.list.push_back(static_cast<std::uint16_t>(Get(bytes, cmapAt + dataOfs + nSize * k, static_cast<int>(nSize))));
        // A sparse list is searched: its code points ascend within the range.
        if (!bFull && (c.list.back() >= c.rangeLength || (k > 0 && c.list[k - 1] >= c.list[k])))
            return "a sparse character map out of order or range";
    }
    return {};
}

std::string ReadCmaps(std::string_view bytes, std::size_t cmapAt, std::size_t nCmap, std::vector<LvglCmap>& cmaps)
{
    // The count is checked against the table before the maps are made.
    const std::size_t nCount = Get(bytes, cmapAt + 8, 4);
    // The subtraction relies on TableAt having required at least 12 bytes, the label, length and
    // count.
    if (nCount > (nCmap - 12) / 16)
        return "the character maps overrun their table";
    cmaps.resize(nCount);
    for (std::size_t i = 0; i < nCount; ++i) {
        const std::string strError = ReadCmap(bytes, cmapAt, nCmap, cmapAt + 12 + 16 * i, cmaps[i]);
        if (!strError.empty())
            return strError;
    }
    return {};
}

// Each code point of the map with the glyph id it finds, in code point
// order: a walk of what the map holds, not a lookup of every code point.
std::vector<std::pair<char32_t, std::uint32_t>> MappedGlyphs(const LvglCmap& c)
{
    std::vector<std::pair<char32_t, std::uint32_t>> mapped;
    const bool bSparse = c.type == LvglCmapType::SparseTiny || c.type == LvglCmapType::SparseFull;
    const std::size_t n = bSparse ? c.list.size() : c.rangeLength;
    for (std::uint32_t k = 0; k < n; ++k) {
        // In a full map, a 0 after the first entry marks a code point without a glyph. For A and C
        // with glyphIdStart 1 the list is 0, 0, 1: A finds id 1, B is left out and C finds id 2.
        if (bSparse)
            mapped.emplace_back(c.rangeStart + c.list[k], c.glyphIdStart + k);
        else if (c.type == LvglCmapType::Format0Tiny)
            mapped.emplace_back(c.rangeStart + k, c.glyphIdStart + k);
        else if (k == 0 || c.list[k] != 0)
            mapped.emplace_back(c.rangeStart + k, c.glyphIdStart + c.list[k]);
    }
    return mapped;
}

// Where each glyph's record lies in the glyf table.
struct Locations {
    std::string_view bytes;
    std::size_t at = 0;
    std::size_t nGlyphs = 0;
    int nOffsetBytes = 2;
};

// The glyph record of id, its numbers into g and the first bit of its
// bitmap into nBitmapBit; the reason when it cannot be read.
std::string ReadRecord(const Locations& loca, std::span<const std::uint8_t> glyf, const HeadFields& head,
                       std::uint32_t id, LvglGlyph& g, std::size_t& nBitmapBit)
{
    if (id >= loca.nGlyphs)
        return "glyph id " + std::to_string(id) + " of " + std::to_string(loca.nGlyphs) + " glyphs";
    const std::size_t ofs = Get(loca.bytes, loca.at + 12 + id * loca.nOffsetBytes, loca.nOffsetBytes);
    // Offsets include the table's 8 leading bytes, so a smaller one would point into the length or
    // label.
    if (ofs < 8 || ofs > glyf.size())
        return "glyph " + std::to_string(id) + " lies outside its table";
    LvglBitReader in(glyf, ofs * 8);
    g.advance = head.bits.adv ? static_cast<int>(in.Get(head.bits.adv)) : head.defaultAdvance;
    g.ofsX = in.GetSigned(head.bits.xy);
    g.ofsY = in.GetSigned(head.bits.xy);
    g.boxW = static_cast<int>(in.Get(head.bits.wh));
    g.boxH = static_cast<int>(in.Get(head.bits.wh));
    nBitmapBit = in.Position();
    // One check after all the fields is enough: reads past the end give 0 and still move the
    // position on. It covers the numbers only, not the bitmap after them.
    return in.Overran() ? "glyph " + std::to_string(id) + " runs past the end of its table" : std::string();
}

std::string ReadGlyphs(std::string_view bytes, const std::vector<LvglCmap>& cmaps, const Locations& loca,
                       std::size_t glyfAt, std::size_t nGlyf, const HeadFields& head, DecodedFile& file)
{
    // The span starts at the table's length field, not at its first record, because the offsets in
    // loca count from there.
    const auto glyf = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + glyfAt, nGlyf);
    LvglGlyphReader reader(glyf, head.bpp, head.bCompressed, file);
    for (const LvglCmap& c : cmaps) {
        for (const auto& [codePoint, id] : MappedGlyphs(c)) {
            // Id 0 is the blank record, so a code point mapped to it has no glyph.
            if (id == 0)
                continue;
            LvglGlyph g;
            std::size_t nBitmapBit = 0;
            const std::string strError = ReadRecord(loca, glyf, head, id, g, nBitmapBit);
            if (!strError.empty())
                return CodePointLabel(codePoint) + ": " + strError;
            if (!reader.Add(codePoint, g, nBitmapBit))
                return file.strError;
        }
    }
    return {};
}

DecodedFile ReadLvglBin(const std::string& bytes, const DecodeHints&)
{
    DecodedFile file;
    std::size_t nHead = 0, nCmap = 0, nLoca = 0, nGlyf = 0;
    // Each start is the sum of the lengths before it. The tests run from left to right and stop at
    // the first failure, so a length is used only after its own table has passed.
    if (!TableAt(bytes, 0, "head", 48, nHead) || !TableAt(bytes, nHead, "cmap", 12, nCmap) ||
        !TableAt(bytes, nHead + nCmap, "loca", 12, nLoca) || !TableAt(bytes, nHead + nCmap + nLoca, "glyf", 8, nGlyf)) {
        file.strError = "not a complete LVGL binary font";
        return file;
    }
    HeadFields head;
    std::vector<LvglCmap> cmaps;
    file.strError = ReadHead(bytes, head);
    if (file.Ok())
        file.strError = ReadCmaps(bytes, nHead, nCmap, cmaps);
    if (!file.Ok())
        return file;
    const Locations loca{bytes, nHead + nCmap, Get(bytes, nHead + nCmap + 8, 4), head.nOffsetBytes};
    // Dividing the room left by the offset size, rather than multiplying the count, bounds every
    // later lookup in loca without a product that could overflow.
    if (loca.nGlyphs > (nLoca - 12) / static_cast<std::size_t>(loca.nOffsetBytes)) {
        file.strError = "the glyph locations overrun their table";
        return file;
    }
    file.strError = ReadGlyphs(bytes, cmaps, loca, loca.at + nLoca, nGlyf, head, file);
    return file;
}

// A quick test on the first label, which follows the 4-byte length, and on the presence of a cmap
// label anywhere. ReadLvglBin does the full check of tables and lengths.
bool Recognises(std::string_view bytes)
{
    return bytes.size() >= 8 && bytes.substr(4, 4) == "head" && bytes.find("cmap") != std::string_view::npos;
}

}  // namespace

const FormatDescription kLvglBinFormat = {
    .name = "lvgl-bin",
    .label = "LVGL 二进制字体",
    .summary = "the binary LVGL font lv_binfont_create loads,\nglyphs by code point, grey with --bpp",
    .fileFilter = "LVGL 字体 (*.bin)",
    .options = OptionBits({FormatOption::Bpp, FormatOption::Compress}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadLvglBin,
    .recognises = Recognises,
};

// Keeps a reference to the writer, which must therefore outlive this object.
LvglBinFormat::LvglBinFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : LvglGlyphFormat(options, settings), m_writer(writer)
{
}

// Stops holding bitmaps as soon as the font is bound to be refused, which bounds memory on large
// fonts. It returns true even then: the reason is worked out by LoaderRefusal in Finish, which
// still needs each glyph's box and nBits.
bool LvglBinFormat::TakeBitmap(LvglPrepared& prepared)
{
    LvglGlyph& glyph = prepared.glyph;
    const bool bInk = glyph.boxW != 0 && glyph.boxH != 0;
    // The index is tested before this glyph is added to it, as in LoaderRefusal, so both judge a
    // glyph by where its bitmap starts.
    if (!m_bRefused && (!LvglBoxFits(glyph, kLvglSmallDsc) || (bInk && m_nLeastIndex > kLvglSmallDsc.maxIndex))) {
        m_bRefused = true;
        for (LvglGlyph& g : Font().glyphs)
            DropBitmap(g);
    }
    // Rounds down, while LoaderRefusal rounds up and adds the byte shared with the numbers, as the
    // field widths are not known yet. This sum never exceeds the exact one, so no font is given up
    // here that would pass there.
    if (bInk)
        m_nLeastIndex += glyph.nBits / 8;
    if (m_bRefused)
        DropBitmap(glyph);
    return true;
}

std::string LvglBinFormat::Finish()
{
    if (!Refusal().empty())
        return Refusal();
    const LvglFont& font = Font();
    // Taken in glyph order, because SplitCmaps numbers glyphs by their place in this list. It also
    // expects the code points to ascend.
    std::vector<char32_t> codePoints;
    for (const LvglGlyph& g : font.glyphs)
        codePoints.push_back(g.codePoint);
    const GlyphBits bits = BitsOf(font);
    // Comes before any table is built or written, so a refused font leaves the writer untouched.
    if (std::string refusal = LoaderRefusal(font, bits); !refusal.empty())
        return refusal;
    std::vector<std::uint32_t> offsets;
    // Glyphs must run before Loca, as it fills the offsets, although the glyf table is written
    // last.
    const std::string glyf = Glyphs(font, bits, offsets);
    const std::string index = Head(font, bits) + Cmaps(SplitCmaps(codePoints)) + Loca(offsets);
    // The file is what LVGL loads: the glyph table, and the tables that find it.
    m_sizes = {true, font.glyphs.size(), glyf.size(), index.size(), 0};
    m_writer.Write(index);
    m_writer.Write(glyf);
    return {};
}
