#include "shell/NoteTexts.h"

#include "document/GlyphGaps.h"
#include "platform/Cp936.h"

#include <QStringList>

QString NoGbkMessage(const std::vector<std::string>& chars)
{
    QStringList named;
    for (std::size_t i = 0; i < chars.size() && i < kMaxNamedChars; ++i)
        named.append(QString::fromStdString(chars[i]));
    if (chars.size() > kMaxNamedChars)
        named.append(QStringLiteral("..."));
    return QStringLiteral("%1个字符没有GBK编码，已略去：\n%2").arg(chars.size()).arg(named.join(QLatin1Char(' ')));
}

QString GapsStatusText(const GlyphGaps& gaps)
{
    QStringList parts;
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
        parts.append(QStringLiteral("%1个字符超出取模范围被截去").arg(gaps.vecInkCut.size()));
    return parts.join(QStringLiteral("，"));
}

QString InkLightMessage()
{
    return QStringLiteral("这幅位图的调色板把较浅的颜色放在索引0，而索引0总是取为字模的点，"
                          "所以取出的字模与图片明暗相反。\n导出时选“阳码”可以把它翻转过来。");
}
