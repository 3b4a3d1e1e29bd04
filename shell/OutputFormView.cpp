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
    // One monospaced face for Latin and hanzi alike, so the byte columns
    // line up under the comment lines.
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"), 12);
    font.setStyleHint(QFont::Monospace);
    m_ctrlOutput->setFont(font);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_ctrlOutput);
}

void COutputFormView::OnInitialUpdate()
{
    ShowOutput();
}

void COutputFormView::OnUpdate(IDocView*)
{
    // A new output starts selection and scrolling over; any other update
    // keeps the text as it is, which for a large file saves seconds.
    if (m_doc.GetOutputSerial() != m_nShownSerial)
        ShowOutput();
}

void COutputFormView::ShowOutput()
{
    m_ctrlOutput->setPlainText(QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())));
    m_nShownSerial = m_doc.GetOutputSerial();
}
