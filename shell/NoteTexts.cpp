#include "shell/NoteTexts.h"

#include "document/DataSizes.h"
#include "document/GlyphGaps.h"
#include "document/NamedList.h"
#include "platform/Cp936.h"

#include <QStringList>

#include <utility>

QString NamedChars(const std::vector<std::string>& chars)
{
    QString text = QString::fromStdString(FirstNames(chars));
    if (const std::size_t nLeft = NamesLeft(chars))
        text += QStringLiteral(" 等另外%1个").arg(nLeft);
    return text;
}

QString NoGbkMessage(const std::vector<std::string>& chars)
{
    return QStringLiteral("%1个字符没有GBK编码，已略去：\n%2").arg(chars.size()).arg(NamedChars(chars));
}

QString GapsStatusText(const GlyphGaps& gaps)
{
    QStringList parts;
    if (!gaps.fit.bFits)
        parts.append(QStringLiteral("整套字形的墨迹为%1*%2点，任何字号都超出取模范围")
                         .arg(gaps.fit.nInkWidth)
                         .arg(gaps.fit.nInkHeight));
    if (gaps.fit.nSize < gaps.fit.nAskedSize)
        parts.append(QStringLiteral("整套字形的墨迹为%1*%2点，已缩小到%3点阵以适配取模范围")
                         .arg(gaps.fit.nInkWidth)
                         .arg(gaps.fit.nInkHeight)
                         .arg(gaps.fit.nSize));
    QStringList faces{QString::fromStdString(gaps.strFaceFamily)};
    for (const auto& [strFallback, nCount] : gaps.fallbackDrawn) {
        faces.append(QString::fromStdString(strFallback));
        if (nCount > 0)
            parts.append(QStringLiteral("%1个字符由%2绘出").arg(nCount).arg(faces.back()));
    }
    if (!gaps.vecNoGlyph.empty())
        parts.append(
            QStringLiteral("%1个字符在%2中没有字形").arg(gaps.vecNoGlyph.size()).arg(faces.join(QStringLiteral("或"))));
    if (!gaps.vecInkCut.empty())
        parts.append(QStringLiteral("%1个字符超出取模范围被截去（加大取模范围或换一种对齐）：%2")
                         .arg(gaps.vecInkCut.size())
                         .arg(NamedChars(gaps.vecInkCut)));
    if (!gaps.vecFontCellCut.empty())
        parts.append(QStringLiteral("%1个字符超出字体的字符框被截去（减小字号）：%2")
                         .arg(gaps.vecFontCellCut.size())
                         .arg(NamedChars(gaps.vecFontCellCut)));
    return parts.join(QStringLiteral("，"));
}

QString SizesText(const DataSizes& sizes)
{
    if (!sizes.bCounted)
        return QStringLiteral("%1个字形，共%2字节").arg(sizes.nGlyphs).arg(sizes.nFileBytes);
    return QStringLiteral("%1个字形：字形%2字节，索引%3字节，共%4字节")
        .arg(sizes.nGlyphs)
        .arg(sizes.nGlyphBytes)
        .arg(sizes.nIndexBytes)
        .arg(sizes.Total());
}

QString InkLightMessage()
{
    return QStringLiteral("这幅位图的调色板把较浅的颜色放在索引0，而索引0总是取为字模的点，"
                          "所以取出的字模与图片明暗相反。\n导出时选“阳码”可以把它翻转过来。");
}

QString ReasonText(const std::string& strReason)
{
    static const std::pair<const char*, const char*> kTexts[] = {
        {"No such file or directory", "文件或文件夹不存在"},
        {"Permission denied", "没有权限"},
        {"No space left on device", "磁盘已满"},
        {"Read-only file system", "文件系统只读"},
        {"Is a directory", "这是一个文件夹"},
        {"File too large", "文件太大"},
    };
    QString strText = QString::fromStdString(strReason);
    for (const auto& [pszSystem, pszChinese] : kTexts)
        strText.replace(QLatin1String(pszSystem), QString::fromUtf8(pszChinese));
    return strText;
}
