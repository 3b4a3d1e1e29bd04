/*
 * Writes glyphs, a picture's elements or an X bitmap as C source, and reads glyph sources back.
 * Begin picks the form and, for glyphs, writes the code table first; PrepareCell then makes each
 * row's text, AddGlyph checks it against the table and writes it, and Finish closes the source.
 * The first error stays in m_strError, stops further glyph output and is what Finish returns. The
 * reader is a line scanner that depends on the layout of macros, declarations and comments, so a
 * change to that layout must be made on both sides.
 */
#include "document/formats/CSourceFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/PictureArray.h"
#include "document/TextLines.h"
#include "document/formats/CellBytes.h"
#include "document/formats/FormatReading.h"
#include "engine/DotLayout.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"

#include <charconv>
#include <optional>

namespace {

// The header's lines without "//", trailing blanks and empty lines.
std::vector<std::string> HeaderLines(const std::string& strHeader, bool bGbk)
{
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(strHeader, "\r\n")) {
        if (line.starts_with("//"))
            line.remove_prefix(2);
        line = TrimRight(line);
        // The header text is in code page 936; it stays so for GBK comments and is converted
        // otherwise.
        if (!line.empty())
            lines.push_back(bGbk ? std::string(line) : Cp936ToUtf8(line));
    }
    return lines;
}

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<CSourceFormat>(options, settings, writer);
}

// The text of a "/* ... */" line, or nothing.
std::string_view CommentText(std::string_view line)
{
    const std::size_t open = line.find("/* ");
    const std::size_t close = line.rfind(" */");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 3)
        return {};
    return line.substr(open + 3, close - open - 3);
}

// What the source states of itself: its cells and how many glyphs its
// tables hold (the first count macro is the glyph table's, the ASCII
// table's count follows).
struct StatedSizes {
    int nAsciiWidth = 0;
    // Empty until a count macro is read, which keeps "none stated" apart from a stated 0.
    std::optional<std::size_t> count;
    std::size_t nAsciiCount = 0;
};

void ReadDefine(std::string_view line, DecodedFile& file, StatedSizes& stated)
{
    // The value is what follows the last blank. The ASCII names are tested first because
    // "_ASCII_WIDTH " also contains "_WIDTH ". A value that is no number leaves its field as it
    // was, and once a glyph count is stored, later count macros are ignored.
    const std::size_t space = line.rfind(' ');
    if (space == std::string_view::npos)
        return;
    const char* value = line.data() + space + 1;
    const char* end = line.data() + line.size();
    std::optional<std::size_t>& count = stated.count;
    if (line.find("_ASCII_WIDTH ") != std::string_view::npos)
        std::from_chars(value, end, stated.nAsciiWidth);
    else if (line.find("_ASCII_COUNT ") != std::string_view::npos)
        std::from_chars(value, end, stated.nAsciiCount);
    else if (line.find("_WIDTH ") != std::string_view::npos)
        std::from_chars(value, end, file.cell.nWidth);
    else if (line.find("_HEIGHT ") != std::string_view::npos)
        std::from_chars(value, end, file.cell.nHeight);
    else if (std::size_t n = 0; line.find("_COUNT ") != std::string_view::npos && !count &&
                                std::from_chars(value, end, n).ec == std::errc())
        count = n;
}

// The declaration opening the glyph table, or one of its parts where the
// table is split into arrays.
bool OpensGlyphTable(std::string_view line)
{
    return line.starts_with("const ") && line.find("_glyphs") != std::string_view::npos && line.ends_with("= {");
}

// A glyph row's comment: the character, a space, the code in hex.
DecodedGlyph GlyphOfComment(std::string_view comment)
{
    // The last blank parts the two, so a character that is itself a blank survives: from "  0020"
    // the first blank is kept. The code is not read.
    const std::size_t space = comment.rfind(' ');
    return GlyphOf(space == std::string_view::npos ? std::string_view() : comment.substr(0, space));
}

DecodedFile ReadCSource(const std::string& strSource, const DecodeHints&)
{
    // Keil sources name their characters in GBK; the others in UTF-8.
    const bool bGbk = strSource.find("unsigned char code ") != std::string::npos;
    // From here on the text is in code page 936, whichever encoding the source had. The lines
    // below are views into it.
    const std::string text = bGbk ? strSource : Utf8ToCp936(strSource);
    DecodedFile file;
    StatedSizes stated;
    bool bInGlyphs = false;
    bool bInAscii = false;  // in the half-width glyphs' array
    // A comment row inside a table starts a glyph, and the lines after it add their bytes to that
    // glyph until the next comment or "};". A table split into parts opens and closes several
    // times while the glyphs keep adding up. Comments outside tables may give the title.
    for (std::string_view line : SplitLines(text, "\n")) {
        line = TrimRight(line);
        if (line.starts_with("#define "))
            ReadDefine(line, file, stated);
        else if (OpensGlyphTable(line)) {
            bInGlyphs = true;
            bInAscii = line.find("_ascii_glyphs[") != std::string_view::npos;
        } else if (bInGlyphs && line == "};")
            bInGlyphs = false;
        else if (bInGlyphs && line.starts_with("    /* ") && TooManyGlyphs(file.glyphs.size() + 1, file))
            return file;
        else if (bInGlyphs && line.starts_with("    /* ")) {
            file.glyphs.push_back(GlyphOfComment(CommentText(line)));
            file.glyphs.back().bHalfWidth = bInAscii;
        } else if (bInGlyphs && !file.glyphs.empty())
            AppendHexBytes(line, file.glyphs.back().dots);
        else if (!bInGlyphs && line.starts_with("/* "))
            ReadTitle(CommentText(line), file);
    }
    // Until this call dots holds packed bytes, not dots. It has to wait for the end of the scan,
    // when the macros have given the cell sizes; half-width glyphs share the height and differ in
    // width.
    UnpackGlyphs(file, {stated.nAsciiWidth, file.cell.nHeight});
    // The glyphs of both tables were gathered in one list, so their stated counts are added: 100
    // and 95 must match 195 glyphs.
    if (stated.count)
        *stated.count += stated.nAsciiCount;
    CheckStatedCount(stated.count, file.glyphs.size(), "glyphs", file);
    // A picture's grey levels or colours have no dots to read back.
    if (file.Ok() && file.glyphs.empty() && strSource.find("_pixels[") != std::string::npos)
        file.strError = "a picture's grey levels or colours, not dots: --png beside the run draws them";
    return file;
}

// The source's first line is its header's first comment.
bool Recognises(std::string_view bytes)
{
    return bytes.starts_with("/* ");
}

// Each glyph has its code in the code table; a bitmap's is 0.
constexpr std::size_t kCodeBytes = 2;

}  // namespace

const FormatDescription kCSourceFormat = {
    .name = "c",
    .label = "C 源文件",
    .summary = "one C source with size macros, the GBK codes,\nthe glyphs and a lookup NAME_find(code)",
    .fileFilter = "C 源文件 (*.c *.h)",
    .options = OptionBits({FormatOption::Name, FormatOption::Toolchain, FormatOption::Ascii}),
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadCSource,
    .recognises = Recognises,
    .bPictureColours = true,
};

CSourceFormat::CSourceFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : FixedCellFormat(settings, writer, kCodeBytes)
{
    // This default name comes from the settings' cell. BeginXbm and BeginPicture replace it with
    // one from the picture's size, unless m_bNamed says that the user gave a name.
    m_options.strName = options.strName.empty() ? DefaultCName(settings.cell) : options.strName;
    m_options.toolchain = options.toolchain;
    m_options.bGbkComments = options.toolchain == Toolchain::C51;
    m_bXbm = options.bXbm;
    m_bNamed = !options.strName.empty();
}

// Uses only the source and what the constructor set, so it does not depend on Begin having run.
DataSizes CSourceFormat::Plan(const GlyphFileSource& source) const
{
    // An X bitmap has no code table.
    if (m_bXbm && source.bBitmap && !source.pPixels) {
        // The byte count uses the X bitmap's own scan order, as PrepareCell does, not the one in
        // the settings. An empty bitmap counts as no glyph.
        const bool bEmpty = source.bitmap.nWidth <= 0 || source.bitmap.nHeight <= 0;
        return FixedCellSizes(bEmpty ? 0 : 1, GlyphByteCount(source.bitmap, ScanOrder::RowsHighRight), 0);
    }
    return FixedCellFormat::Plan(source);
}

bool CSourceFormat::Begin(const GlyphFileSource& source)
{
    // A text source asked for as an X bitmap does not enter here and is written as an ordinary
    // glyph table.
    if (m_bXbm && source.bBitmap)
        return BeginXbm(source);
    if (source.pPixels && source.pConversion)
        return BeginPicture(source);
    const Cell cell = source.bBitmap ? source.bitmap : Settings().cell;
    m_options.nWidth = cell.nWidth;
    m_options.nHeight = cell.nHeight;
    m_options.nBytesPerGlyph = GlyphByteCount(cell, Settings().scanOrder);
    m_options.vecHeader = HeaderLines(FormatFileHeader(Settings(), source), m_options.bGbkComments);
    // The 8051 holds code and constant data in 64 KiB.
    const bool b8051 = m_options.toolchain == Toolchain::Sdcc || m_options.toolchain == Toolchain::C51;
    if (b8051) {
        // An empty result means that it fits. The check precedes the first write, so a source that
        // is too large leaves no partial output.
        m_strError = OverBudget(Plan(source), kCodeSpace8051, "the 8051's 64 KiB of code space");
        if (!m_strError.empty())
            return false;
    }
    // A bitmap is one glyph without a code. ASCII codes come first in the
    // table, their glyphs after the others.
    m_codes.assign(source.bBitmap ? 1 : 0, 0);
    const std::string_view ascii = source.bAscii ? source.asciiChars : std::string_view();
    m_codes.insert(m_codes.end(), ascii.begin(), ascii.end());
    // Two bytes make one code, the lead byte high; an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < source.charList.size(); i += 2)
        m_codes.push_back(static_cast<std::uint16_t>(source.charList[i] << 8 | source.charList[i + 1]));
    m_options.nAsciiCount = ascii.size();
    m_options.nAsciiWidth = source.asciiCell.nWidth;
    m_options.nAsciiBytes = ascii.empty() ? 0 : GlyphByteCount(source.asciiCell, Settings().scanOrder);
    // Only the glyphs outside the ASCII table are counted here. The call comes before the head is
    // made, and AddGlyph later asks CSourcePartBreak with the same options.
    PlanCSourceParts(m_options, m_codes.size() - ascii.size());
    // The head carries all the codes before any glyph has been seen, which is why AddGlyph and
    // Finish compare the glyphs with m_codes afterwards.
    const CSourceResult head = CSourceHead(m_options, m_codes);
    m_strError = head.strError;
    return head.Ok() && Writer().Write(head.strSource);
}

// Writes nothing itself: PrepareCell makes the complete source from the one glyph and AddGlyph
// writes it. Pixels with levels or colours and empty bitmaps are refused.
bool CSourceFormat::BeginXbm(const GlyphFileSource& source)
{
    m_form = Form::Xbm;
    if (!m_bNamed)
        m_options.strName = DefaultCName(source.bitmap);
    m_options.nWidth = source.bitmap.nWidth;
    m_options.nHeight = source.bitmap.nHeight;
    if (source.pPixels)
        m_strError = "an X bitmap holds dots: --target xbm takes no --bpp or --color";
    else if (source.bitmap.nWidth <= 0 || source.bitmap.nHeight <= 0)
        m_strError = "an empty picture makes no X bitmap";
    return m_strError.empty();
}

bool CSourceFormat::BeginPicture(const GlyphFileSource& source)
{
    m_form = Form::Pixels;
    const PicturePixels& pixels = *source.pPixels;
    m_options.nWidth = pixels.nWidth;
    m_options.nHeight = pixels.nHeight;
    if (!m_bNamed)
        m_options.strName = DefaultCName({pixels.nWidth, pixels.nHeight});
    m_options.vecHeader = HeaderLines(FormatFileHeader(Settings(), source), m_options.bGbkComments);
    if (m_options.toolchain == Toolchain::Sdcc || m_options.toolchain == Toolchain::C51) {
        m_strError = OverBudget(Plan(source), kCodeSpace8051, "the 8051's 64 KiB of code space");
        if (!m_strError.empty())
            return false;
    }
    const PictureConversion& conversion = *source.pConversion;
    const ScanOrder order = Settings().scanOrder;
    const int nBits = PictureElementBits(conversion);
    // Turns bytes into array elements: 512 bytes of 16-bit elements make 512 * 8 / 16 = 256.
    const std::size_t nCount = PictureArrayBytes({pixels.nWidth, pixels.nHeight}, conversion, order) * 8 /
                               static_cast<std::size_t>(nBits);
    const CSourceResult head = CPictureArrayHead(
        m_options, {nBits, nCount, PictureElementLayout(conversion, order, Settings().bInvert)});
    m_strError = head.strError;
    if (!head.Ok() || !Writer().Write(head.strSource))
        return false;
    // The elements go out a piece at a time, never held whole as text.
    std::size_t nWritten = 0;
    // The buffer is reused and emptied for each piece, while nWritten lives outside the lambda so
    // that the count runs on through the pieces to the tail.
    std::string text;
    const bool bWritten = ForEachPictureElements(pixels, conversion, order, Settings().bInvert,
                                                 [&](std::span<const std::uint32_t> elements) {
                                                     text.clear();
                                                     AppendCPictureElements(text, elements, nBits, nWritten);
                                                     return Writer().Write(text);
                                                 });
    return bWritten && Writer().Write(CPictureArrayTail(nWritten));
}

void CSourceFormat::PrepareCell(int, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                                std::string& prepared) const
{
    // A picture's pixels were written whole; its dots are not.
    if (m_form == Form::Pixels)
        return;
    if (m_form == Form::Xbm) {
        // Packed again from the dots, since the bytes passed in follow the settings' scan order
        // and an X bitmap needs its own.
        std::vector<std::uint8_t> rows;
        PackGlyph(glyph.dots, ScanOrder::RowsHighRight, Settings().bInvert, rows);
        prepared = XbmSource(m_options, rows);
        return;
    }
    // The character goes in as UTF-8 for the row's comment. A row that fails the check stays empty
    // instead of setting m_strError, which this const method cannot change.
    const CSourceGlyph row{glyph.gbk, Cp936ToUtf8(glyph.chars), {bytes.begin(), bytes.end()}};
    prepared.clear();
    // A row is never empty: an empty one tells Add of bytes that do not fit.
    if (CheckCSourceGlyph(m_options, row).empty())
        AppendCSourceGlyph(prepared, m_options, row);
}

// The code table's entry of row nRow: the ASCII rows, last, have the
// first entries.
std::size_t CSourceFormat::RowCode(std::size_t nRow) const
{
    // With 5 codes, 3 of them ASCII, rows 0 and 1 use entries 3 and 4, and rows 2 to 4 use entries
    // 0 to 2. nRow must be below the number of codes.
    const std::size_t nOthers = m_codes.size() - m_options.nAsciiCount;
    return nRow < nOthers ? nRow + m_options.nAsciiCount : nRow - nOthers;
}

bool CSourceFormat::AddGlyph(const Glyph& glyph, std::string& prepared)
{
    // A picture was finished in Begin, so this only repeats whether that went well.
    if (m_form == Form::Pixels)
        return m_strError.empty();
    if (m_form == Form::Xbm)
        return m_strError.empty() && Writer().Write(prepared);
    // The count is tested first because RowCode would otherwise index past the table. The code
    // comparison then catches glyphs that arrive in another order than the table's; a bitmap's
    // glyph must carry code 0.
    if (m_strError.empty() && m_nAdded >= m_codes.size())
        m_strError = "more glyphs than codes";
    else if (m_strError.empty() && prepared.empty())
        m_strError = "glyph " + std::to_string(m_nAdded) + " has not " + std::to_string(m_options.nBytesPerGlyph) +
                     " bytes";
    else if (m_strError.empty() && glyph.gbk != m_codes[RowCode(m_nAdded)])
        m_strError = "glyph " + std::to_string(m_nAdded) + " is not the character its code names";
    // Asked with the index of the glyph about to be written, hence before the increment; the break
    // has to stand in front of that glyph's row.
    const std::string strBreak = CSourcePartBreak(m_options, m_nAdded);
    ++m_nAdded;
    return m_strError.empty() && Writer().Write(strBreak) && Writer().Write(prepared);
}

std::string CSourceFormat::Finish()
{
    // The other two forms are already complete, so only their error is left to report.
    if (m_form != Form::Glyphs)
        return m_strError;
    // AddGlyph stops a surplus; this finds a shortage, such as "3 glyphs for 5 codes". The tail is
    // written only when the table is complete.
    if (m_strError.empty() && m_nAdded != m_codes.size())
        m_strError = std::to_string(m_nAdded) + " glyphs for " + std::to_string(m_codes.size()) + " codes";
    if (m_strError.empty())
        Writer().Write(CSourceTail(m_options));
    return m_strError;
}
