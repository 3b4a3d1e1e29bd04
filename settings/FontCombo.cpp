#include "settings/FontCombo.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QSignalBlocker>

#include <algorithm>

bool g_bIncludeVertical = false;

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
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    // Refilling must not look like the user picking a face.
    const QSignalBlocker blocker(this);
    const QString selected = currentIndex() >= 0 ? currentText() : QString();
    clear();
    addItems(sorted);
    setCurrentIndex(selected.isEmpty() ? -1 : findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CFontCombo::SetIncludeVertical(bool bInclude)
{
    g_bIncludeVertical = bInclude;
    m_listNames.clear();
    FillFontList();
}
