#include "shell/HZTreeView.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QSignalBlocker>

#include <string>
#include <string_view>

namespace {

// Every item keeps the code page 936 bytes of its text, so a character-list
// entry that is no valid character still reaches the document unchanged.
constexpr int kBytesRole = Qt::UserRole;

QTreeWidgetItem* MakeItem(const std::string& strCp936)
{
    auto* pItem = new QTreeWidgetItem(QStringList(QString::fromStdString(Cp936ToUtf8(strCp936))));
    pItem->setData(0, kBytesRole, QByteArray::fromStdString(strCp936));
    return pItem;
}

}  // namespace

CHZTreeView::CHZTreeView(CZellDoc& doc, QWidget* pParent) : QTreeWidget(pParent), m_doc(doc)
{
    setObjectName(QStringLiteral("charTree"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CHZTreeView::OnSelchanged);
}

void CHZTreeView::OnInitialUpdate()
{
    OnUpdate(nullptr);
}

void CHZTreeView::OnUpdate(IDocView*)
{
    if (m_doc.GetSourceKind() == SourceKind::Text) {
        FillCharacters(m_doc.GetCharList().data(), m_doc.GetCharCount());
        FollowSource();
    } else if (m_doc.GetSourceKind() == SourceKind::Bitmap)
        ShowBitmapSize(m_doc.GetBitmapSize().nWidth, m_doc.GetBitmapSize().nHeight);
}

void CHZTreeView::FollowSource()
{
    // Only a new list of characters is a new source; a character it lacks
    // gives way to its first one.
    const auto* pList = reinterpret_cast<const char*>(m_doc.GetCharList().data());
    const int nCount = m_doc.GetCharCount();
    const std::string_view list(pList, pList ? 2 * static_cast<std::size_t>(nCount) : 0);
    if (list == m_strShownList)
        return;
    m_strShownList = list;
    const std::string& strCur = m_doc.GetCurChar();
    for (int i = 0; i < nCount; ++i) {
        if (std::string_view(pList + 2 * i, 2) == strCur)
            return;
    }
    if (nCount > 0)
        m_doc.SetCurChar(std::string(pList, 2), this);
}

QTreeWidgetItem* CHZTreeView::FillCharacters(const unsigned char* pEntries, int nCount)
{
    // Emptying the tree deselects; that is no choice of the user's.
    const QSignalBlocker blocker(this);
    clear();
    QTreeWidgetItem* pRoot = MakeItem(Utf8ToCp936("字模序列"));
    addTopLevelItem(pRoot);
    QTreeWidgetItem* pLast = pRoot;
    for (int i = 0; pEntries && i < nCount; ++i) {
        const char entry[2] = {static_cast<char>(pEntries[2 * i]), static_cast<char>(pEntries[2 * i + 1])};
        pLast = MakeItem(std::string(entry, 2));
        pRoot->addChild(pLast);
    }
    return pLast;
}

void CHZTreeView::ShowBitmapSize(int nWidth, int nHeight)
{
    const QSignalBlocker blocker(this);
    clear();
    addTopLevelItem(MakeItem(Utf8ToCp936(QStringLiteral("位图%1*%2").arg(nWidth).arg(nHeight).toStdString())));
}

void CHZTreeView::OnSelchanged()
{
    const QList<QTreeWidgetItem*> selection = selectedItems();
    // Nothing selected leaves the current character as it is.
    if (selection.isEmpty())
        return;
    m_doc.SetCurChar(selection.first()->data(0, kBytesRole).toByteArray().toStdString(), this);
}
