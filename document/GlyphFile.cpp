/*
 * Formats glyph data as C-style text in code page 936. FormatFileHeader gives the comment lines
 * for the top, and a glyph's block is a declaration line followed by a braced byte list. The
 * blocks and FormatMatrix both end in AppendByteList, so their bytes are laid out alike. The fixed
 * texts are converted once and shared; the rest is built in the caller's or returned strings, with
 * nothing kept between calls.
 */
#include "document/GlyphFile.h"

#include "document/formats/CText.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "version/ZellVersion.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace {

// The fixed texts of the file, converted to code page 936 once.
struct HeaderTexts {
    std::string strVersion = Utf8ToCp936("//Zell " ZELL_VERSION " 测试版 \r\n");
    std::string strNotice = Utf8ToCp936("//本文件为Zell生成的点阵字模数据 \r\n");
    // Indexed by the number of the alignment, so the order of the entries must follow that of its
    // values.
    std::string strAlign[4] = {
        Utf8ToCp936("//对齐方式:左上\r\n"),
        Utf8ToCp936("//对齐方式:左下\r\n"),
        Utf8ToCp936("//对齐方式:右上\r\n"),
        Utf8ToCp936("//对齐方式:右下\r\n"),
    };
    std::string strScanOrder[kPackedScanOrderCount] = {
        Utf8ToCp936("横向取模 高位在左"), Utf8ToCp936("横向取模 高位在右"), Utf8ToCp936("纵向取模 高位在上"),
        Utf8ToCp936("纵向取模 高位在下"), Utf8ToCp936("逐列取模 高位在下"), Utf8ToCp936("逐列取模 高位在上"),
    };
    std::string strInvert = Utf8ToCp936("阳码 亮点为0");
    std::string strFont = Utf8ToCp936("//字体:%s 大小%d*%d点阵 取模大小%d*%d点阵 \r\n");
    std::string strCount = Utf8ToCp936("//字符数%d \r\n");
    std::string strAsciiCount = Utf8ToCp936("//ASCII字符数%d 取模大小%d*%d点阵 \r\n");
    std::string strBitmapSize = Utf8ToCp936("//位图大小%d*%d \r\n");
};

// The first call converts the texts; a local static is initialised once even when threads call at
// the same time.
const HeaderTexts& Texts()
{
    static const HeaderTexts s_texts;
    return s_texts;
}

// Replaces each "%s" or "%d" of the format by the next argument. A format
// in code page 936 is safe to scan byte by byte: no trail byte is '%'.
std::string FormatLine(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string line;
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool bField = format[i] == '%' && i + 1 < format.size() &&
                            (format[i + 1] == 's' || format[i + 1] == 'd') && arg != args.end();
        if (bField) {
            // An argument goes in unscanned, so a "%d" within a face name stays as text; once the
            // arguments are used up, a field is copied as it stands.
            line += *arg++;
            ++i;
        } else {
            line += format[i];
        }
    }
    return line;
}

std::string Num(int n)
{
    return std::to_string(n);
}

// A number outside the table gives an empty text rather than a read past its end; that text is
// static because a reference to it is returned.
template <std::size_t N>
const std::string& TableLine(const std::string (&table)[N], int n)
{
    static const std::string s_empty;
    return n >= 0 && static_cast<std::size_t>(n) < N ? table[n] : s_empty;
}

// Sixteen bytes a line, ", " after each but the last, which takes a space;
// a full line ends in CR LF.
void AppendByteList(std::string& out, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    AppendHexList(out, bytes, {2, HexCase::Lower}, 16, " \r\n");
    // 16 bytes end in a line break here, 20 in a space, since their second line is not full.
    out.append(bytes.size() % 16 == 0 ? " \r\n" : " ");
}

void AppendGlyphBody(std::string& out, std::span<const std::uint8_t> bytes)
{
    out.append("\r\n{\r\n");
    AppendByteList(out, bytes);
    out.append("\r\n};\r\n");
}

}  // namespace

std::string ScanOrderTitle(ScanOrder order)
{
    return TableLine(Texts().strScanOrder, ToInt(order));
}

const std::string& InvertTitle()
{
    return Texts().strInvert;
}

std::string FormatFileHeader(const GlyphSettings& settings, const GlyphFileSource& source)
{
    const HeaderTexts& texts = Texts();
    std::string text = "\r\n" + texts.strVersion + texts.strNotice + "\r\n\r\n";
    text += TableLine(texts.strAlign, ToInt(settings.align));
    text += "//" + ScanOrderTitle(settings.scanOrder) + "\r\n";
    // Only inverted data says so: the default header stays as it always was.
    if (settings.bInvert)
        text += "//" + texts.strInvert + "\r\n";
    if (source.bBitmap) {
        // The temporary strings from Num live until the call returns, so the views in the list
        // stay valid.
        text += FormatLine(texts.strBitmapSize, {Num(source.bitmap.nWidth), Num(source.bitmap.nHeight)});
        return text;
    }
    text += FormatLine(texts.strFont, {settings.strFaceName, Num(source.cxRef), Num(source.cyRef),
                                       Num(settings.cell.nWidth), Num(settings.cell.nHeight)});
    text += FormatLine(texts.strCount, {Num(source.nCharCount)});
    if (source.bAscii)
        text += FormatLine(texts.strAsciiCount,
                           {Num(source.nAsciiCount), Num(source.asciiCell.nWidth), Num(source.asciiCell.nHeight)});
    return text;
}

std::string FormatByteList(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // Six characters a byte and a CR LF for each full line: 20 bytes reserve 120 + 2.
    out.reserve(bytes.size() * 6 + bytes.size() / 16 * 2);
    AppendByteList(out, bytes);
    return out;
}

std::string FormatMatrix(std::span<const std::uint8_t> dots, Cell cell, ScanOrder order, bool bInvert)
{
    return FormatByteList(PackGlyph(dots, cell, order, bInvert));
}

std::string FormatGlyphBody(std::span<const std::uint8_t> bytes)
{
    std::string out;
    AppendGlyphBody(out, bytes);
    return out;
}

std::string FormatGlyphBlock(int nIndex, std::string_view chars, std::span<const std::uint8_t> bytes)
{
    std::string out;
    AppendGlyphBlock(out, nIndex, chars, bytes);
    return out;
}

void AppendGlyphBlock(std::string& out, int nIndex, std::string_view chars, std::span<const std::uint8_t> bytes)
{
    // Room for a 32-bit int with its sign, 11 characters at most; to_chars adds no terminating
    // zero, so pEnd marks the end.
    char number[16];
    const auto [pEnd, ec] = std::to_chars(number, number + sizeof number, nIndex);
    out.append("hz").append(number, pEnd).append("[]=\t\t\t\t//").append(chars).append("\r\n");
    AppendGlyphBody(out, bytes);
}

std::string FormatAsciiBlock(int nIndex, char ch, std::span<const std::uint8_t> bytes)
{
    // The view covers the single byte of ch, which needs no terminating zero.
    return FormatLine("asc%d[]=\t\t\t\t//%s\r\n", {Num(nIndex), std::string_view(&ch, 1)}) + FormatGlyphBody(bytes);
}
