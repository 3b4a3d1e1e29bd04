#include "document/GlyphFileReader.h"

#include "document/FontLibrary.h"
#include "document/GbkCode.h"
#include "document/GlyphFile.h"
#include "document/TextLines.h"
#include "engine/DotLayout.h"
#include "engine/UnpackGlyph.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Every "0xHH" token of the text.
void AppendHexBytes(std::string_view text, Bytes& bytes)
{
    for (std::size_t at = text.find("0x"); at != std::string_view::npos; at = text.find("0x", at + 2)) {
        if (at + 3 < text.size() && HexDigit(text[at + 2]) >= 0 && HexDigit(text[at + 3]) >= 0)
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[at + 2]) << 4 | HexDigit(text[at + 3])));
    }
}

// The two numbers of "W*H" right after the marker, when the line holds it.
bool ReadSize(std::string_view line, const std::string& strMarker, Cell& cell)
{
    const std::size_t at = line.find(strMarker);
    if (at == std::string_view::npos)
        return false;
    const char* p = line.data() + at + strMarker.size();
    const char* end = line.data() + line.size();
    auto w = std::from_chars(p, end, cell.nWidth);
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != '*')
        return false;
    return std::from_chars(w.ptr + 1, end, cell.nHeight).ec == std::errc();
}

// A header line naming the scan order or the polarity.
void ReadTitle(std::string_view title, DecodedFile& file)
{
    title = TrimRight(title);
    for (int n = 0; n < kPackedScanOrderCount; ++n) {
        if (title == ScanOrderTitle(static_cast<ScanOrder>(n)))
            file.scanOrder = static_cast<ScanOrder>(n);
    }
    if (title == InvertTitle())
        file.bInvert = true;
}

DecodedGlyph GlyphOf(std::string_view chars)
{
    DecodedGlyph glyph;
    glyph.strChars = chars;
    glyph.bCoded = !chars.empty();
    glyph.nCode = CodeOfChars(chars);
    return glyph;
}

// Turns each glyph's bytes (held in dots) into its matrix; a half-width
// glyph has the half-width cell.
void Unpack(DecodedFile& file, Cell halfCell = {0, 0})
{
    if (GlyphByteCount(file.cell, file.scanOrder) == 0) {
        file.strError = "no glyph size";
        return;
    }
    for (std::size_t i = 0; i < file.glyphs.size(); ++i) {
        DecodedGlyph& glyph = file.glyphs[i];
        glyph.cell = glyph.bHalfWidth ? halfCell : file.cell;
        const std::size_t nBytes = GlyphByteCount(glyph.cell, file.scanOrder);
        if (glyph.dots.size() != nBytes || nBytes == 0) {
            file.strError = "glyph " + std::to_string(i) + " has " + std::to_string(glyph.dots.size()) +
                            " bytes, not " + std::to_string(nBytes);
            return;
        }
        glyph.dots = UnpackGlyph(glyph.dots, glyph.cell, file.scanOrder, file.bInvert);
    }
}

// The character named after "//" on an array's line.
std::string_view CommentedChars(std::string_view line)
{
    const std::size_t at = line.find("//");
    return at == std::string_view::npos ? std::string_view() : line.substr(at + 2);
}

DecodedFile ReadZellFile(std::string_view text)
{
    static const std::string s_strCell = Utf8ToCp936("取模大小");
    static const std::string s_strBitmap = Utf8ToCp936("位图大小");
    DecodedFile file;
    Cell halfCell{0, 0};
    DecodedGlyph pending;
    bool bInBody = false;
    for (std::string_view line : SplitLines(text, "\r\n")) {
        if (bInBody) {
            if (line == "};") {
                file.glyphs.push_back(std::move(pending));
                pending = {};
                bInBody = false;
            } else {
                AppendHexBytes(line, pending.dots);
            }
        } else if (line.starts_with("hz") && line.find("[]=") != std::string_view::npos) {
            pending = GlyphOf(CommentedChars(line));
        } else if (line.starts_with("asc") && line.find("[]=") != std::string_view::npos) {
            pending = GlyphOf(CommentedChars(line));
            pending.bHalfWidth = true;
        } else if (line == "{") {
            bInBody = true;
        } else if (line.starts_with("//ASCII")) {
            ReadSize(line, s_strCell, halfCell);
        } else if (line.starts_with("//")) {
            ReadTitle(line.substr(2), file);
            if (!ReadSize(line, s_strCell, file.cell))
                ReadSize(line, s_strBitmap, file.cell);
        }
    }
    Unpack(file, halfCell);
    return file;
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

void ReadDefine(std::string_view line, DecodedFile& file)
{
    const std::size_t space = line.rfind(' ');
    int* pValue = line.find("_WIDTH ") != std::string_view::npos    ? &file.cell.nWidth
                  : line.find("_HEIGHT ") != std::string_view::npos ? &file.cell.nHeight
                                                                    : nullptr;
    if (pValue && space != std::string_view::npos)
        std::from_chars(line.data() + space + 1, line.data() + line.size(), *pValue);
}

// A glyph row's comment: the character, a space, the code in hex.
DecodedGlyph GlyphOfComment(std::string_view comment)
{
    const std::size_t space = comment.rfind(' ');
    return GlyphOf(space == std::string_view::npos ? std::string_view() : comment.substr(0, space));
}

DecodedFile ReadCSource(const std::string& strSource)
{
    // Keil sources name their characters in GBK; the others in UTF-8.
    const bool bGbk = strSource.find("unsigned char code ") != std::string::npos;
    const std::string text = bGbk ? strSource : Utf8ToCp936(strSource);
    DecodedFile file;
    bool bInGlyphs = false;
    for (std::string_view line : SplitLines(text, "\n")) {
        line = TrimRight(line);
        if (line.starts_with("#define "))
            ReadDefine(line, file);
        else if (line.find("_glyphs[") != std::string_view::npos)
            bInGlyphs = true;
        else if (bInGlyphs && line == "};")
            bInGlyphs = false;
        else if (bInGlyphs && line.starts_with("    /* "))
            file.glyphs.push_back(GlyphOfComment(CommentText(line)));
        else if (bInGlyphs && !file.glyphs.empty())
            AppendHexBytes(line, file.glyphs.back().dots);
        else if (!bInGlyphs && line.starts_with("/* "))
            ReadTitle(CommentText(line), file);
    }
    Unpack(file);
    return file;
}

// Glyphs of the hinted size one after another; a library keeps the slots
// that hold ink.
DecodedFile ReadPlainBytes(const std::string& strBytes, const DecodeHints& hints)
{
    DecodedFile file;
    file.cell = hints.cell;
    file.scanOrder = hints.scanOrder;
    file.bInvert = hints.bInvert;
    const std::size_t nBytes = GlyphByteCount(file.cell, file.scanOrder);
    const bool bLibrary = hints.format == OutputFormat::Library;
    const std::size_t nSlots = bLibrary ? LibrarySlotCount(hints.layout) : nBytes ? strBytes.size() / nBytes : 0;
    if (nBytes == 0 || strBytes.size() != nSlots * nBytes) {
        file.strError = std::to_string(strBytes.size()) + " bytes are no whole number of " +
                        (bLibrary ? "library slots" : "glyphs") + " of " + std::to_string(nBytes) + " bytes";
        return file;
    }
    for (std::size_t i = 0; i < nSlots; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(strBytes.data()) + i * nBytes;
        DecodedGlyph glyph;
        glyph.cell = file.cell;
        glyph.dots = UnpackGlyph({p, nBytes}, file.cell, file.scanOrder, file.bInvert);
        if (bLibrary) {
            if (std::none_of(glyph.dots.begin(), glyph.dots.end(), [](std::uint8_t d) { return d != 0; }))
                continue;
            glyph.bCoded = true;
            glyph.nCode = LibraryCodeOfSlot(hints.layout, i);
            glyph.strChars = CharsOfCode(glyph.nCode);
        }
        file.glyphs.push_back(std::move(glyph));
    }
    return file;
}

}  // namespace

DecodedFile DecodeGlyphFile(const std::string& strBytes, const DecodeHints& hints)
{
    if (hints.bFormatGiven && (hints.format == OutputFormat::Bin || hints.format == OutputFormat::Library))
        return ReadPlainBytes(strBytes, hints);
    if (strBytes.starts_with("\r\n//"))
        return ReadZellFile(strBytes);
    if (strBytes.starts_with("/* "))
        return ReadCSource(strBytes);
    DecodedFile file;
    file.strError = "neither a glyph data file nor a C source";
    return file;
}
