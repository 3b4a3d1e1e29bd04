/*
 * Writes an LVGL font as C source and reads such a source back. While glyphs arrive, PrepareText
 * turns a bitmap into hex rows under a code point comment and TakeBitmap defers that text. Finish
 * then checks the limits, splits the code points into maps, writes the head, places the deferred
 * rows and writes descriptions, maps and font structures after them. Glyph id 0 is reserved, so
 * glyphs[i] has id i + 1 in the descriptions, the maps and the reader. ReadLvglSource searches for
 * the same field names and comments that the writing functions emit, so a change to that text has
 * to be made on both sides.
 */
#include "document/formats/lvgl/LvglFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/TextLines.h"
#include "document/formats/CText.h"
#include "document/formats/FormatReading.h"
#include "document/formats/lvgl/LvglBits.h"
#include "document/formats/lvgl/LvglCmaps.h"
#include "document/formats/lvgl/LvglGlyphReader.h"
#include "document/formats/lvgl/LvglLimits.h"
#include "platform/Cp936.h"
#include "version/ZellVersion.h"

#include <algorithm>
#include <charconv>

namespace {

// The LvglFormat made here keeps a reference to writer, so the writer has to outlive it.
std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LvglFormat>(options, settings, writer);
}

// index is the byte at which the glyph's bitmap starts, not where it ends; a start equal to
// maxIndex still fits.
bool Fits(const LvglGlyph& g, std::uint64_t index, const LvglDscLimits& limits)
{
    return index <= limits.maxIndex && LvglBoxFits(g, limits);
}

// Entry 0 is written without a trailing comma and each glyph brings the comma before it, so a font
// of no glyphs is still a valid array. An entry stays on one line because ReadDescriptions looks
// for its fields line by line.
void WriteDescriptions(const LvglFont& font, std::string& out)
{
    out += "static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n"
           "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id = 0 "
           "reserved */";
    std::size_t nIndex = 0;
    for (const LvglGlyph& g : font.glyphs) {
        // adv_w counts sixteenths of a pixel: an advance of 10 is written as 160, and
        // ReadDescriptions divides it again.
        out += ",\n    {.bitmap_index = " + std::to_string(nIndex) + ", .adv_w = " + std::to_string(g.advance * 16) +
               ", .box_w = " + std::to_string(g.boxW) + ", .box_h = " + std::to_string(g.boxH) +
               ", .ofs_x = " + std::to_string(g.ofsX) + ", .ofs_y = " + std::to_string(g.ofsY) + "}";
        // The bitmaps were dropped in PrepareText, so the size comes from nBits. Bitmaps start on
        // whole bytes: glyphs of 13 and 20 bits take 2 and 3 bytes, which gives the indices 0 and
        // 2, and 5 for the next glyph.
        nIndex += BitmapBytes(g);
    }
    out += "\n};\n\n";
}

void WriteCmaps(const std::vector<LvglCmap>& cmaps, std::string& out)
{
    // Indexed by the value of LvglCmapType, so the order here must stay that of the enum.
    static const char* const kTypes[] = {"LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL", "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL",
                                         "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY", "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY"};
    for (std::size_t i = 0; i < cmaps.size(); ++i) {
        // A contiguous map has no list and gets no array. The arrays are named by the map's own
        // index, so their numbers may have gaps: with lists in maps 0 and 2, there is no array
        // numbered 1.
        if (cmaps[i].list.empty())
            continue;
        const bool bSparse = cmaps[i].type == LvglCmapType::SparseTiny;
        out += std::string("static const ") + (bSparse ? "uint16_t unicode_list_" : "uint8_t glyph_id_ofs_list_") +
               std::to_string(i) + "[] = {\n";
        // No comma after the last; a full last row keeps its newline.
        out += "    ";
        AppendHexList(out, cmaps[i].list, {bSparse ? 4 : 2, HexCase::Lower}, 8, "\n    ");
        out += cmaps[i].list.size() % 8 == 0 ? "\n\n};\n\n" : "\n};\n\n";
    }
    out += "static const lv_font_fmt_txt_cmap_t cmaps[] = {\n";
    for (std::size_t i = 0; i < cmaps.size(); ++i) {
        const LvglCmap& c = cmaps[i];
        const std::string n = std::to_string(i);
        // These choose the same array names as the loop above; a map names at most one of the two
        // lists, and the other pointer is NULL.
        const bool bSparse = c.type == LvglCmapType::SparseTiny, bFull = c.type == LvglCmapType::Format0Full;
        out += "    {\n        .range_start = " + std::to_string(c.rangeStart) +
               ", .range_length = " + std::to_string(c.rangeLength) +
               ", .glyph_id_start = " + std::to_string(c.glyphIdStart) +
               ",\n        .unicode_list = " + (bSparse ? "unicode_list_" + n : "NULL") +
               ", .glyph_id_ofs_list = " + (bFull ? "glyph_id_ofs_list_" + n : "NULL") +
               ", .list_length = " + std::to_string(bSparse || bFull ? c.list.size() : 0) +
               ", .type = " + kTypes[static_cast<int>(c.type)] + "\n    }" + (i + 1 < cmaps.size() ? ",\n" : "\n");
    }
    out += "};\n\n";
}

// The bytes of LVGL 9's structures on a 32-bit target, as arm-none-eabi-gcc
// lays them out: a glyph description small and LV_FONT_FMT_TXT_LARGE, a
// character map, the font descriptor and the lv_font_t.
constexpr std::size_t kDscBytes = 8, kLargeDscBytes = 16, kCmapBytes = 20, kFontDscBytes = 24, kFontBytes = 44;

// The bitmaps, and what finds and places them: the descriptions (glyph id
// 0 reserved), the maps with their lists, the descriptor and the font.
DataSizes SizesOf(const LvglFont& font, const std::vector<LvglCmap>& cmaps, bool bLarge)
{
    DataSizes sizes;
    sizes.bCounted = true;
    sizes.nGlyphs = font.glyphs.size();
    for (const LvglGlyph& g : font.glyphs)
        sizes.nGlyphBytes += BitmapBytes(g);
    // The decompressor's spare byte, or the one byte an empty array keeps.
    if (font.bCompressed || sizes.nGlyphBytes == 0)
        ++sizes.nGlyphBytes;
    // The added one is the reserved description of id 0. With 95 glyphs, small descriptions and
    // one contiguous map this is 96 * 8 + 20 + 24 + 44 = 856 bytes.
    sizes.nIndexBytes = (font.glyphs.size() + 1) * (bLarge ? kLargeDscBytes : kDscBytes) + cmaps.size() * kCmapBytes +
                        kFontDscBytes + kFontBytes;
    // A sparse list is declared uint16_t and an offset list uint8_t in WriteCmaps; the sizes here
    // follow those declarations.
    for (const LvglCmap& c : cmaps)
        sizes.nIndexBytes += c.list.size() * (c.type == LvglCmapType::SparseTiny ? 2 : 1);
    return sizes;
}

// Everything but the glyph data: the include, the font descriptor and the
// public lv_font_t, with the guards LVGL 8 needs.
std::string Head(const std::string& strInclude, const LvglFont& font)
{
    return "/*******************************************************************************\n"
           " * Size: " +
           std::to_string(font.lineHeight) + " px line\n * Bpp: " + std::to_string(font.bpp) +
           "\n * Made by zell-cli " ZELL_VERSION "\n"
           " ******************************************************************************/\n\n"
           "#include \"" +
           strInclude + "\"\n\n";
}

// The text after the maps. It refers to glyph_bitmap, glyph_dsc and cmaps by name, so it has to
// follow their definitions, and a fallback font is declared extern before the font that takes its
// address. The cache exists for LVGL 8 alone, hence the same guard around its definition and its
// use.
std::string Tail(const std::string& strName, const std::string& strFallback, const LvglFont& font, std::size_t nCmaps)
{
    // A compressed glyph has to be unpacked before it is drawn, so its stored bytes cannot serve
    // as a static bitmap.
    const std::string bitmapStatic = font.bCompressed ? "0" : "1";
    return "#if LVGL_VERSION_MAJOR == 8\n"
           "/*Store all the custom data of the font*/\n"
           "static lv_font_fmt_txt_glyph_cache_t cache;\n"
           "#endif\n\n"
           "static const lv_font_fmt_txt_dsc_t font_dsc = {\n"
           "    .glyph_bitmap = glyph_bitmap,\n"
           "    .glyph_dsc = glyph_dsc,\n"
           "    .cmaps = cmaps,\n"
           "    .kern_dsc = NULL,\n"
           "    .kern_scale = 0,\n"
           "    .cmap_num = " +
           std::to_string(nCmaps) + ",\n    .bpp = " + std::to_string(font.bpp) +
           ",\n    .kern_classes = 0,\n    .bitmap_format = " + (font.bCompressed ? "1" : "0") +
           ",\n#if LVGL_VERSION_MAJOR == 8\n    .cache = &cache\n#endif\n};\n\n" +
           (strFallback.empty() ? "" : "extern const lv_font_t " + strFallback + ";\n\n") + "const lv_font_t " +
           strName +
           " = {\n"
           "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
           "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
           "    .line_height = " +
           std::to_string(font.lineHeight) + ",\n    .base_line = " + std::to_string(font.baseLine) +
           ",\n    .subpx = LV_FONT_SUBPX_NONE,\n"
           "    .underline_position = 0,\n"
           "    .underline_thickness = 0,\n"
           "#if LV_VERSION_CHECK(9, 3, 0)\n"
           "    .static_bitmap = " +
           bitmapStatic +
           ",\n#endif\n"
           "    .dsc = &font_dsc,\n"
           "    .fallback = " +
           (strFallback.empty() ? "NULL" : "&" + strFallback) + ",\n    .user_data = NULL,\n};\n";
}

// Every glyph_dsc entry as its numbers, in order.
std::vector<LvglGlyph> ReadDescriptions(std::string_view text)
{
    std::vector<LvglGlyph> dscs;
    // Gives 0 when the name is absent or no number follows it. from_chars takes a minus sign,
    // which ofs_x and ofs_y may carry, and stops at the comma or brace after the digits.
    auto field = [](std::string_view line, std::string_view name) {
        const std::size_t at = line.find(name);
        int v = 0;
        if (at != std::string_view::npos)
            std::from_chars(line.data() + at + name.size(), line.data() + line.size(), v);
        return v;
    };
    for (std::string_view line : SplitLines(text, "\n")) {
        if (line.find("{.bitmap_index = ") == std::string_view::npos)
            continue;
        LvglGlyph g;
        // nBits is borrowed for the byte index of the bitmap, since the text states no bit count.
        // A negative index turns into a huge value here and is refused by the bounds check in
        // ReadLvglSource.
        g.nBits = static_cast<std::size_t>(field(line, ".bitmap_index = "));
        // Whole pixels are kept and a fraction is dropped: 160 gives 10, and so does 168.
        g.advance = field(line, ".adv_w = ") / 16;
        g.boxW = field(line, ".box_w = ");
        g.boxH = field(line, ".box_h = ");
        g.ofsX = field(line, ".ofs_x = ");
        g.ofsY = field(line, ".ofs_y = ");
        dscs.push_back(g);
    }
    return dscs;
}

// Takes the first occurrence in the text, and gives 0 when there is none. For ReadLvglSource a
// missing .bitmap_format therefore means a plain font, while a missing .bpp fails its depth check.
int FieldAfter(std::string_view text, std::string_view name)
{
    const std::size_t at = text.find(name);
    int v = 0;
    if (at != std::string_view::npos)
        std::from_chars(text.data() + at + name.size(), text.data() + text.size(), v);
    return v;
}

// The bitmap bytes and the code point of each glyph, from the comments
// that open its bytes.
DecodedFile ReadLvglSource(const std::string& source, const DecodeHints&)
{
    DecodedFile file;
    const std::size_t open = source.find("glyph_bitmap[] = {");
    const std::size_t close = source.find("};", open);
    if (open == std::string::npos || close == std::string::npos) {
        file.strError = "no glyph_bitmap in this LVGL font";
        return file;
    }
    std::vector<std::uint8_t> bitmap;
    std::vector<char32_t> codePoints;
    // A line is either a glyph's opening comment or bytes, not both: anything else on a line with
    // a code point is passed over.
    for (std::string_view line : SplitLines(std::string_view(source).substr(open, close - open), "\n")) {
        const std::size_t at = line.find("/* U+");
        if (at != std::string_view::npos) {
            unsigned c = 0;
            // The five characters of the marker are skipped and hexadecimal digits read up to the
            // first other character, so U+0041 gives 0x41.
            std::from_chars(line.data() + at + 5, line.data() + line.size(), c, 16);
            codePoints.push_back(c);
        } else {
            AppendHexBytes(line, bitmap);
        }
    }
    const std::vector<LvglGlyph> dscs = ReadDescriptions(source.substr(close));
    const int bpp = FieldAfter(source, ".bpp = ");
    const bool bCompressed = FieldAfter(source, ".bitmap_format = ") != 0;
    // There is one description more than there are code points, the reserved id 0: 95 comments
    // need 96 entries. Checking this first keeps dscs[i + 1] in range below.
    if (dscs.size() != codePoints.size() + 1 || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8)) {
        file.strError = "the glyph descriptions do not match the bitmaps";
        return file;
    }
    LvglGlyphReader reader(bitmap, bpp, bCompressed, file);
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const LvglGlyph& g = dscs[i + 1];
        // The bitmap index counts bytes; nBits holds it here.
        if (g.nBits > bitmap.size()) {
            file.strError = "a glyph's bitmap lies beyond the bitmaps";
            return file;
        }
        // The index was held to the size of the bitmap before it is turned into bits. An index
        // equal to that size passes, because an empty glyph at the end, such as a space, starts
        // there; whether the bits of a box are present is left to the reader.
        if (!reader.Add(codePoints[i], g, 8 * g.nBits))
            return file;
    }
    return file;
}

// An include path fit for #include "PATH": printable, no quote, no
// backslash.
bool IsIncludePath(std::string_view v)
{
    // all_of is true for an empty range, so emptiness is tested apart. The cast matters where char
    // is signed: the bytes of a UTF-8 path would be negative there and fail the comparison with
    // 0x20.
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != 0x7F;
    });
}

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern first.
// The declarations in LvglFormat.h do that for this option and for kLvglFormat, which is why both
// stand outside the unnamed namespace.
const FormatOwnOption kLvglIncludeOption = {
    .name = "lv-include",
    .valueName = "PATH",
    .help = "the header an LVGL font includes (default lvgl.h)",
    .accepted = "a path without quotes, backslashes or control characters",
    .defaultValue = "lvgl.h",
    .valid = IsIncludePath,
};

namespace {

constexpr FormatOwnOption kFallback = {
    .name = "lv-fallback",
    .valueName = "NAME",
    .help = "the lv_font_t an LVGL font falls back to (default none)",
    .accepted = kCIdentifierForm,
    .defaultValue = "",
    .valid = IsCIdentifier,
    .problem = CNameProblem,
};

const FormatOwnOption kOwnOptions[] = {kLvglIncludeOption, kFallback};

// Looks for the declaration WriteDescriptions emits. A source recognised here can still be refused
// by ReadLvglSource, which also needs the bitmap array and matching counts.
bool Recognises(std::string_view bytes)
{
    return bytes.find("lv_font_fmt_txt_glyph_dsc_t glyph_dsc[]") != std::string_view::npos;
}

}  // namespace

const FormatDescription kLvglFormat = {
    .name = "lvgl",
    .label = "LVGL 字体 C 源文件",
    .summary = "a C source defining the LVGL font lv_font_t NAME,\nglyphs by code point, grey with --bpp",
    .fileFilter = "C 源文件 (*.c)",
    .options = OptionBits({FormatOption::Name, FormatOption::Bpp, FormatOption::Compress}),
    .ownOptions = kOwnOptions,
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadLvglSource,
    .recognises = Recognises,
};

LvglFormat::LvglFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : LvglGlyphFormat(options, settings),
      m_writer(writer),
      m_strName(options.strName.empty() ? DefaultCName(settings.cell) : options.strName),
      m_strInclude(OwnValue(options, kLvglIncludeOption)),
      m_strFallback(OwnValue(options, kFallback))
{
}

// The glyph's part of the bitmap array.
void LvglFormat::PrepareText(LvglGlyph& glyph, std::string& text) const
{
    // About six characters a byte: reserved, so that a large glyph's text is
    // not twice its size while it grows.
    text.clear();
    // The seventh character a byte leaves room for indents and line ends, the 64 for the comment:
    // 32 bytes reserve 288 characters.
    text.reserve(7 * glyph.bitmap.size() + 64);
    // The comment is written for an empty bitmap too, since ReadLvglSource counts glyphs by these
    // comments and takes their code points from them.
    text += "    /* " + CharLabel(glyph.codePoint, CharShown::Guarded) + " */\n";
    AppendHexRows(text, glyph.bitmap, {2, HexCase::Lower}, 12);
    text += "\n";
    // The text now holds the bytes; nBits stays behind, and the indices and sizes in Finish are
    // worked out from it.
    DropBitmap(glyph);
}

// AddGlyph calls this just for the glyphs it keeps, in the order it stores them, so the deferred
// rows and the descriptions written later agree in number and order.
bool LvglFormat::TakeBitmap(LvglPrepared& prepared)
{
    return m_writer.Defer(prepared.text);
}

// Returns the reason the font cannot be made, or an empty string. The limits are checked over the
// whole font before the head is written, because the head already depends on the outcome.
std::string LvglFormat::Finish()
{
    if (!Refusal().empty())
        return Refusal();
    const LvglFont& font = Font();
    bool bLarge = false;
    std::uint64_t nIndex = 0;
    for (const LvglGlyph& g : font.glyphs) {
        if (!Fits(g, nIndex, kLvglLargeDsc))
            return "glyph " + CodePointLabel(g.codePoint) + " is too large for an LVGL font";
        // One glyph past the small limits makes the whole font large: LV_FONT_FMT_TXT_LARGE
        // changes the structure itself, so the two kinds cannot be mixed in an array.
        bLarge |= !Fits(g, nIndex, kLvglSmallDsc);
        nIndex += BitmapBytes(g);
    }
    std::vector<char32_t> codePoints;
    for (const LvglGlyph& g : font.glyphs)
        codePoints.push_back(g.codePoint);
    // AddGlyph lets in a code point only if it is above the last one, which gives SplitCmaps the
    // ascending order it needs and makes its ids from 1 match the descriptions.
    const std::vector<LvglCmap> cmaps = SplitCmaps(codePoints);
    m_sizes = SizesOf(font, cmaps, bLarge);

    std::string out = Head(m_strInclude, font);
    if (bLarge)
        out += "#if !LV_FONT_FMT_TXT_LARGE\n#error \"" + m_strName +
               " needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h: its glyphs pass the limits of the small glyph "
               "descriptions\"\n#endif\n\n";
    // Without the decompressor LVGL draws a compressed font blank, warning
    // only in its log: stop the build instead. LVGL 8 and 9 share the name.
    if (font.bCompressed)
        out += "#if !LV_USE_FONT_COMPRESSED\n#error \"" + m_strName +
               " is compressed: it needs LV_USE_FONT_COMPRESSED 1 in lv_conf.h\"\n#endif\n\n";
    out += "/*Store the image of the glyphs*/\n"
           "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n";
    m_writer.Write(out);
    // The deferred rows belong between the array's opening line, which ends the text just written,
    // and its closing brace, which begins the next.
    m_writer.PlaceDeferred();
    // LVGL's decompressor may read one byte past a glyph's last.
    out = font.bCompressed ? "    0x00\n};\n\n" : "};\n\n";
    WriteDescriptions(font, out);
    WriteCmaps(cmaps, out);
    out += Tail(m_strName, m_strFallback, font, cmaps.size());
    m_writer.Write(out);
    return {};
}
