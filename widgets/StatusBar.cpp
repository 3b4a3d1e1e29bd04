#include "widgets/StatusBar.h"

#include <QLabel>
#include <QList>

CStatusBar::CStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setObjectName(QStringLiteral("statusBar"));
    auto* pMessage = new QLabel(IdleText(), this);
    pMessage->setObjectName(QStringLiteral("messagePane"));
    // A long text must not widen the window; the pane takes what is left.
    pMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(pMessage, 1);
}

QString CStatusBar::IdleText()
{
    return QStringLiteral("就绪");
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size());
}

QLabel* CStatusBar::GetPane(int nPane) const
{
    const QList<QLabel*> panes = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return nPane >= 0 && nPane < panes.size() ? panes[nPane] : nullptr;
}

QRect CStatusBar::GetItemRect(int nPane) const
{
    const QLabel* pPane = GetPane(nPane);
    return pPane ? pPane->geometry() : QRect();
}

QString CStatusBar::GetPaneText(int nPane) const
{
    const QLabel* pPane = GetPane(nPane);
    return pPane ? pPane->text() : QString();
}

bool CStatusBar::ShowsPaneText(int nPane, const QString& strText) const
{
    const QLabel* pPane = GetPane(nPane);
    return pPane && pPane->text() == strText && (nPane != 0 || currentMessage().isEmpty());
}

bool CStatusBar::SetPaneText(int nPane, const QString& strText, bool bUpdate)
{
    QLabel* pPane = GetPane(nPane);
    if (!pPane)
        return false;
    // The same text again changes nothing on screen: no paint.
    if (ShowsPaneText(nPane, strText))
        return true;
    // A prompt showing over pane 0 gives way to the text written into it.
    if (nPane == 0)
        clearMessage();
    pPane->setText(strText);
    if (bUpdate)
        pPane->repaint();
    return true;
}
