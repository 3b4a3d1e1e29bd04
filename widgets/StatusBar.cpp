#include "widgets/StatusBar.h"

#include <QLabel>
#include <QMessageBox>
#include <QResizeEvent>
#include <QToolButton>

#include <QList>

CStatusBar::CStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setObjectName(QStringLiteral("statusBar"));
    auto* pMessage = new QLabel(IdleText(), this);
    pMessage->setObjectName(QStringLiteral("messagePane"));
    // A long text must not widen the window; the pane takes what is left.
    pMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(pMessage, 1);
    m_pWhole = new QToolButton(this);
    m_pWhole->setObjectName(QStringLiteral("wholeTextButton"));
    m_pWhole->setText(QStringLiteral("全文"));
    m_pWhole->setToolTip(QStringLiteral("显示完整的提示，可以选择复制"));
    m_pWhole->setAutoRaise(true);
    m_pWhole->hide();
    connect(m_pWhole, &QToolButton::clicked, this, &CStatusBar::ShowWholeText);
    addWidget(m_pWhole);
}

void CStatusBar::ShowWholeText()
{
    QMessageBox box(QMessageBox::Information, window()->windowTitle(), GetPaneText(0), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("wholeTextBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void CStatusBar::resizeEvent(QResizeEvent* pEvent)
{
    QStatusBar::resizeEvent(pEvent);
    FitWholeText();
}

void CStatusBar::FitWholeText()
{
    const QLabel* pPane = GetPane(0);
    const QString strText = pPane->text();
    const bool bCut = strText.contains(u'\n') ||
                      pPane->fontMetrics().horizontalAdvance(strText) > pPane->contentsRect().width();
    m_pWhole->setVisible(bCut);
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
    if (nPane == 0) {
        pPane->setToolTip(strText);
        FitWholeText();
    }
    if (bUpdate)
        pPane->repaint();
    return true;
}
