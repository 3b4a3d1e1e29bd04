#include "document/GlyphFile.h"

#include "platform/Cp936.h"

#include <initializer_list>
#include <string_view>

namespace {

// The fixed texts of the file, converted to code page 936 once.
struct HeaderTexts {
    std::string strVersion = Utf8ToCp936("//Zell 0.84 测试版 \r\n");
    std::string strNotice = Utf8ToCp936("//本文件为Zell生成的点阵字模数据 \r\n");
    std::string strAlign[4] = {
        Utf8ToCp936("//对齐方式:左上\r\n"),
        Utf8ToCp936("//对齐方式:左下\r\n"),
        Utf8ToCp936("//对齐方式:右上\r\n"),
        Utf8ToCp936("//对齐方式:右下\r\n"),
    };
    std::string strScanOrder[4] = {
        Utf8ToCp936("//横向取模 高位在左\r\n"),
        Utf8ToCp936("//横向取模 高位在右\r\n"),
        Utf8ToCp936("//纵向取模 高位在上\r\n"),
        Utf8ToCp936("//纵向取模 高位在下\r\n"),
    };
    std::string strFont = Utf8ToCp936("//字体:%s 大小%d*%d点阵 取模大小%d*%d点阵 \r\n");
    std::string strCount = Utf8ToCp936("//字符数%d \r\n");
    std::string strBitmapSize = Utf8ToCp936("//位图大小%d*%d \r\n");
};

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

// A value outside 0-3 has no line; the form offers only 0-3.
const std::string& TableLine(const std::string (&table)[4], int n)
{
    static const std::string s_empty;
    return n >= 0 && n < 4 ? table[n] : s_empty;
}

}  // namespace

std::string FormatFileHeader(const GlyphFileHeader& header)
{
    const HeaderTexts& texts = Texts();
    std::string text = "\r\n" + texts.strVersion + texts.strNotice + "\r\n\r\n";
    text += TableLine(texts.strAlign, header.nAlign);
    text += TableLine(texts.strScanOrder, header.nScanOrder);
    if (header.bBitmap) {
        text += FormatLine(texts.strBitmapSize,
                           {Num(header.nBitmapWidth), Num(header.nBitmapHeight)});
        return text;
    }
    text += FormatLine(texts.strFont, {header.strFaceName, Num(header.cxRef), Num(header.cyRef),
                                       Num(header.nCellWidth), Num(header.nCellHeight)});
    text += FormatLine(texts.strCount, {Num(header.nCharCount)});
    return text;
}

std::string FormatGlyphBody(const std::string& strByteList)
{
    return "\r\n{\r\n" + strByteList + "\r\n};\r\n";
}

std::string FormatGlyphBlock(int nIndex, const char* pszChar, const std::string& strByteList)
{
    return FormatLine("hz%d[]=\t\t\t\t//%s\r\n", {Num(nIndex), pszChar}) +
           FormatGlyphBody(strByteList);
}
