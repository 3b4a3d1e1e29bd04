#include "shell/NoteTexts.h"

#include "document/DataSizes.h"
#include "document/NamedList.h"
#include "platform/Cp936.h"

#include <QStringList>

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

QString AsciiLeftOutText(const std::vector<std::string>& chars, bool bFormatTakesAscii)
{
    return QStringLiteral("%1个ASCII字符未导出%2：%3")
        .arg(chars.size())
        .arg(bFormatTakesAscii ? QStringLiteral("（勾选“包括ASCII字符(半角)”可导出为半角字形）")
                               : QStringLiteral("（此格式不含ASCII字形）"))
        .arg(NamedChars(chars));
}

QString NoteStatusText(const RunNote& note)
{
    switch (note.kind) {
    case RunNote::FitTooLarge:
        return QStringLiteral("整套字形的墨迹为%1*%2点，任何字号都超出取模范围")
            .arg(note.fit.nInkWidth)
            .arg(note.fit.nInkHeight);
    case RunNote::FitShrunk:
        return QStringLiteral("整套字形的墨迹为%1*%2点，已缩小到%3点阵以适配取模范围")
            .arg(note.fit.nInkWidth)
            .arg(note.fit.nInkHeight)
            .arg(note.fit.nSize);
    case RunNote::FallbackDrew:
        return QStringLiteral("%1个字符由%2绘出").arg(note.nCount).arg(QString::fromStdString(note.faces.front()));
    case RunNote::NoGlyph: {
        QStringList faces;
        for (const std::string& strFace : note.faces)
            faces.append(QString::fromStdString(strFace));
        return QStringLiteral("%1个字符在%2中没有字形").arg(note.chars.size()).arg(faces.join(QStringLiteral("或")));
    }
    case RunNote::InkCut:
        return QStringLiteral("%1个字符超出取模范围被截去（加大取模范围或换一种对齐）：%2")
            .arg(note.chars.size())
            .arg(NamedChars(note.chars));
    case RunNote::AsciiLeftOut:
        return QStringLiteral("%1个ASCII字符未写入：%2").arg(note.chars.size()).arg(NamedChars(note.chars));
    case RunNote::FontCellCut:
        return QStringLiteral("%1个字符超出字体的字符框被截去（减小字号）：%2")
            .arg(note.chars.size())
            .arg(NamedChars(note.chars));
    }
    return {};
}

QString GapsStatusText(const GlyphGaps& gaps)
{
    QStringList parts;
    for (const RunNote& note : NotesOf(gaps))
        parts.append(NoteStatusText(note));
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
