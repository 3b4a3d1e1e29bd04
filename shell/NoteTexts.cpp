/*
 * Turns outcomes, notes and counts into the Chinese sentences the user reads. The functions keep
 * no state between calls and build on one another: GapsStatusText joins what NoteStatusText says,
 * shortened lists of characters come from NamedChars, and WriteFailureReason falls back on
 * ReasonText. Where a template takes both a number and a name, the name goes in last, because a
 * later QString::arg would take a "%1" inside it for a placeholder.
 */
#include "shell/NoteTexts.h"

#include "document/DataSizes.h"
#include "document/NamedList.h"
#include "document/formats/FormatTable.h"
#include "files/Outcome.h"
#include "platform/Cp936.h"

#include <QStringList>

#include <utility>

QString PictureLevelsOutputText()
{
    // The labels come from the format table, so a format that sets bPictureColours is named here
    // without a change to this function.
    QStringList labels;
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (pFormat->bPictureColours)
            labels << QString::fromUtf8(pFormat->label.data(), static_cast<qsizetype>(pFormat->label.size()));
    }
    return QStringLiteral("字模数据文件只写图片的黑白点阵；图片的灰度或颜色请用 文件 > 导出，格式为") +
           labels.join(QStringLiteral("或"));
}

// The three kinds listed have their own words and drop strReason; another failure, such as the
// Unwritable outcomes COutputRun builds, shows it through ReasonText.
QString WriteFailureReason(const Outcome& outcome)
{
    switch (outcome.kind) {
    case Outcome::IsAnInput:
        return QStringLiteral("这是正在读取的文件（文本、字体或后备字体），没有改动");
    case Outcome::NotAFile:
        return QStringLiteral("不是普通文件（文件夹、设备、管道或套接字不会被替换）");
    case Outcome::ForeignLink:
        return QStringLiteral("这是公共文件夹中属于其他用户的链接，不会跟随");
    default:
        return ReasonText(outcome.strReason);
    }
}

QString NamedChars(const std::vector<std::string>& chars)
{
    // When NamesLeft gives 0 nothing is added; when it gives 3 the text ends in " 等另外3个".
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

QString UnknownConversionsText(const std::vector<std::string>& conversions)
{
    // The count covers every conversion, while the names stop at kMaxNamedChars. An entry like
    // "path:line %s" holds a space itself, so a comma parts the names. The %s and %c of the
    // template stay as they are, since arg replaces numbered places only.
    QStringList named;
    for (std::size_t i = 0; i < conversions.size() && i < kMaxNamedChars; ++i)
        named.append(QString::fromStdString(PrintableName(conversions[i])));
    QString text = QStringLiteral("%1处%s或%c转换输出的字符不在源代码中（可另加文本）：%2")
                       .arg(conversions.size())
                       .arg(named.join(QStringLiteral("，")));
    if (const std::size_t nLeft = NamesLeft(conversions))
        text += QStringLiteral(" 等另外%1处").arg(nLeft);
    return text;
}

// Each kind reads its own fields of the note: FaceStandIn needs two faces and FallbackDrew at
// least one, or the access runs past the vector. A kind not listed gives an empty string.
QString NoteStatusText(const RunNote& note)
{
    switch (note.kind) {
    case RunNote::FaceStandIn:
        // Both names go in with one call, so a "%2" within the first is not replaced by the
        // second.
        return QStringLiteral("没有名为%1的GB2312字体，改用%2")
            .arg(QString::fromStdString(note.faces[0]), QString::fromStdString(note.faces[1]));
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
    // With no notes the list stays empty and join gives the empty string.
    QStringList parts;
    for (const RunNote& note : NotesOf(gaps))
        parts.append(NoteStatusText(note));
    return parts.join(QStringLiteral("，"));
}

QString SizesText(const DataSizes& sizes)
{
    // Without bCounted just the glyph count and nFileBytes are read; the split into glyph and
    // index bytes is used when it is set.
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
    // Replaces inside the text, so "a.txt: Permission denied" becomes "a.txt: 没有权限". A reason that
    // matches no entry, one already in Chinese included, comes back unchanged.
    for (const auto& [pszSystem, pszChinese] : kTexts)
        strText.replace(QLatin1String(pszSystem), QString::fromUtf8(pszChinese));
    return strText;
}
