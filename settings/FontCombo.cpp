/*
 * Keeps the box's items in a fixed order: sorted face names, then at most one font file, then the
 * entry that asks for a file. The user data tells them apart; face names are added without any,
 * which reads back as 0 and so as kFaceName. The code that refills the list or moves the selection
 * blocks signals while it does so.
 */
#include "settings/FontCombo.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

bool g_bIncludeVertical = false;

namespace {

// What an item names, in its user data.
enum ItemKind { kFaceName = 0, kFontFile = 1, kFileEntry = 2 };

}  // namespace

CFontCombo::CFontCombo(QWidget* pParent) : QComboBox(pParent)
{
    FillFontList();
}

void CFontCombo::FillFontList()
{
    for (const std::string& strName : CZellDoc::ListFaces(g_bIncludeVertical)) {
        const QString name = QString::fromStdString(Cp936ToUtf8(strName));
        if (!m_listNames.contains(name))
            m_listNames.append(name);
    }
    QStringList sorted = m_listNames;
    // The sort is stable, so names that differ only in case keep the order they were listed in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    // Refilling must not look like the user picking a face.
    const QSignalBlocker blocker(this);
    // Taken before clear, which drops the selection with the items.
    const QString selected = currentIndex() >= 0 ? currentText() : QString();
    clear();
    addItems(sorted);
    AddFileItems();
    setCurrentIndex(selected.isEmpty() ? -1 : findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CFontCombo::AddFileItems()
{
    if (!m_strFontFile.isEmpty()) {
        addItem(QFileInfo(m_strFontFile).fileName(), int{kFontFile});
        // The full path is both the item's tooltip and the value FontFile reads back.
        setItemData(count() - 1, m_strFontFile, Qt::ToolTipRole);
    }
    addItem(QStringLiteral("其他字体文件…"), int{kFileEntry});
}

bool CFontCombo::IsFileEntry(int nIndex) const
{
    return nIndex >= 0 && itemData(nIndex).toInt() == kFileEntry;
}

QString CFontCombo::FontFile(int nIndex) const
{
    return nIndex >= 0 && itemData(nIndex).toInt() == kFontFile ? itemData(nIndex, Qt::ToolTipRole).toString()
                                                                : QString();
}

void CFontCombo::ShowFontFile(const QString& path)
{
    const QSignalBlocker blocker(this);
    // File items stand only at the end, so removal stops at the last face name.
    while (count() > 0 && itemData(count() - 1).toInt() != kFaceName)
        removeItem(count() - 1);
    m_strFontFile = path;
    AddFileItems();
    // The asking entry is last, which puts the file item just before it. This counts on a
    // non-empty path, as AddFileItems adds no file item for an empty one.
    setCurrentIndex(count() - 2);
}

void CFontCombo::SelectQuietly(int nIndex)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(nIndex);
}

void CFontCombo::SetIncludeVertical(bool bInclude)
{
    g_bIncludeVertical = bInclude;
    // FillFontList only adds to the names, so without this the vertical faces would stay listed
    // after being turned off.
    m_listNames.clear();
    FillFontList();
}
