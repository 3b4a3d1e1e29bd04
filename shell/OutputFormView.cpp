#include "shell/OutputFormView.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QThread>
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

    // 复制 copies the whole text, selected or not.
    m_pCopyAll = new QAction(QStringLiteral("复制"), this);
    m_pCopyAll->setObjectName(QStringLiteral("actionCopyAll"));
    connect(m_pCopyAll, &QAction::triggered, this, &COutputFormView::OnCopyAll);
    m_ctrlOutput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ctrlOutput, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(m_pCopyAll);
        menu.exec(m_ctrlOutput->mapToGlobal(pos));
    });

    m_labelStale = new QLabel(QStringLiteral("输出已过期：源文件或设置在这次输出之后有改动，按F5重新输出"), this);
    m_labelStale->setObjectName(QStringLiteral("outputStaleNote"));
    m_labelStale->setAutoFillBackground(true);
    m_labelStale->setBackgroundRole(QPalette::ToolTipBase);
    m_labelStale->setForegroundRole(QPalette::ToolTipText);
    m_labelStale->hide();

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_labelStale);
    pLayout->addWidget(m_ctrlOutput);
}

void COutputFormView::ShowCurrency()
{
    m_labelStale->setVisible(!m_doc.GetOutput().empty() && !m_doc.IsOutputCurrent());
}

bool COutputFormView::ShowsOutOfDate() const
{
    return !m_labelStale->isHidden();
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
    ShowCurrency();
}

void COutputFormView::PrepareText(const std::string& strCp936)
{
    auto pText = std::make_unique<QTextDocument>();
    pText->setDocumentLayout(new QPlainTextDocumentLayout(pText.get()));
    pText->setDefaultFont(m_ctrlOutput->font());
    pText->setPlainText(QString::fromStdString(Cp936ToUtf8(strCp936)));
    pText->moveToThread(thread());
    m_nPreparedSize = strCp936.size();
    m_pPrepared = std::move(pText);
}

void COutputFormView::ShowOutput()
{
    // A text laid out beforehand serves when it is the output's.
    if (m_pPrepared && m_nPreparedSize == m_doc.GetOutput().size()) {
        // As the pane's child it goes with the pane, or with the next text:
        // the pane deletes a document of its own when another replaces it.
        m_pPrepared->setParent(m_ctrlOutput);
        m_ctrlOutput->setDocument(m_pPrepared.release());
    } else {
        m_ctrlOutput->setPlainText(QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())));
    }
    m_pPrepared.reset();
    m_nShownSerial = m_doc.GetOutputSerial();
}

void COutputFormView::OnCopyAll()
{
    QApplication::clipboard()->setText(m_ctrlOutput->toPlainText());
}
