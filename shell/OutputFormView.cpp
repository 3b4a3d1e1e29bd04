#include "shell/OutputFormView.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

COutputFormView::COutputFormView(CZellDoc& doc, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_ctrlOutput(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("outputView"));
    m_ctrlOutput->setObjectName(QStringLiteral("outputText"));
    m_ctrlOutput->setReadOnly(true);
    m_ctrlOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_ctrlOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ctrlOutput->setFont(QFont(QStringLiteral("宋体"), 12));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_ctrlOutput);
}

void COutputFormView::OnInitialUpdate()
{
    OnUpdate(nullptr);
}

void COutputFormView::OnUpdate(IDocView*)
{
    // Replaced on every update, so selection and scrolling start over.
    m_ctrlOutput->setPlainText(QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())));
}
