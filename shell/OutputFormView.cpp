/*
 * Shows the document's output text with two notes above it, one for stale output and one for a
 * refused copy. The document's output serial decides whether an update loads the text again or
 * leaves it in place. A file that PrepareText opened beforehand waits in m_pPrepared until
 * ShowOutput takes it, and the text control reports copies back through signals.
 */
#include "shell/OutputFormView.h"

#include "document/ZellDoc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

COutputFormView::COutputFormView(CZellDoc& doc, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_ctrlOutput(new COutputText(this))
{
    setObjectName(QStringLiteral("outputView"));
    m_ctrlOutput->setObjectName(QStringLiteral("outputText"));
    // One monospaced face for Latin and hanzi alike, so the byte columns
    // line up under the comment lines.
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"), 12);
    // If the named face is missing, the hint makes Qt look for another monospaced one.
    font.setStyleHint(QFont::Monospace);
    m_ctrlOutput->setFont(font);

    // 复制 copies the whole text, selected or not.
    m_pCopyAll = new QAction(QStringLiteral("复制"), this);
    m_pCopyAll->setObjectName(QStringLiteral("actionCopyAll"));
    connect(m_pCopyAll, &QAction::triggered, this, &COutputFormView::OnCopyAll);
    m_ctrlOutput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ctrlOutput, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // exec returns once the menu is closed, so it can live on the stack; the action belongs to
        // the view and outlasts it.
        QMenu menu(this);
        menu.addAction(m_pCopyAll);
        menu.exec(m_ctrlOutput->mapToGlobal(pos));
    });

    m_labelStale = new QLabel(QStringLiteral("输出已过期：源文件或设置在这次输出之后有改动，按F5重新输出"), this);
    m_labelStale->setObjectName(QStringLiteral("outputStaleNote"));
    m_labelStale->setAutoFillBackground(true);
    m_labelStale->setBackgroundRole(QPalette::ToolTipBase);
    m_labelStale->setForegroundRole(QPalette::ToolTipText);
    // A hidden label takes no room in the layout, so the text fills the pane until a note is
    // shown.
    m_labelStale->hide();
    m_labelCopy = new QLabel(this);
    m_labelCopy->setObjectName(QStringLiteral("outputCopyNote"));
    m_labelCopy->setAutoFillBackground(true);
    m_labelCopy->setBackgroundRole(QPalette::ToolTipBase);
    m_labelCopy->setForegroundRole(QPalette::ToolTipText);
    m_labelCopy->setWordWrap(true);
    m_labelCopy->hide();
    connect(m_ctrlOutput, &COutputText::copyRefused, this, &COutputFormView::ShowCopyRefused);
    // A copy that succeeds takes away the note about an earlier refusal.
    connect(m_ctrlOutput, &COutputText::copied, m_labelCopy, &QWidget::hide);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_labelStale);
    pLayout->addWidget(m_labelCopy);
    pLayout->addWidget(m_ctrlOutput);
}

void COutputFormView::ShowCurrency()
{
    // With no output there is nothing to be out of date, so the note stays hidden then.
    m_labelStale->setVisible(m_doc.HasOutput() && !m_doc.IsOutputCurrent());
}

bool COutputFormView::ShowsOutOfDate() const
{
    // isHidden tells whether the label itself was hidden, so the answer holds even while the
    // window is not on screen; isVisible would be false there.
    return !m_labelStale->isHidden();
}

void COutputFormView::OnInitialUpdate()
{
    // Loads without comparing serials: a document serial equal to the initial 0 of m_nShownSerial
    // would make OnUpdate skip the first load.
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

void COutputFormView::PrepareText(const std::string& strPath)
{
    // m_pPrepared has no lock, so this must not overlap with ShowOutput on the window's thread. A
    // file that fails to open is dropped, and ShowOutput then opens one itself.
    m_pPrepared = std::make_unique<COutputTextFile>();
    if (!m_pPrepared->Open(strPath))
        m_pPrepared.reset();
}

void COutputFormView::ShowOutput()
{
    // A file opened beforehand serves when it is still the working file.
    std::unique_ptr<COutputTextFile> pFile = std::exchange(m_pPrepared, nullptr);
    // The exchange above left m_pPrepared empty, so a prepared file is used at most once. Without
    // output the control gets a file object that was never opened, not null, because it uses its
    // file without a check.
    const std::string& strPath = m_doc.GetWorkingFile();
    if (!m_doc.HasOutput()) {
        pFile = std::make_unique<COutputTextFile>();
    } else if (!pFile || !pFile->IsFileAt(strPath)) {
        pFile = std::make_unique<COutputTextFile>();
        pFile->Open(strPath);
    }
    m_ctrlOutput->SetTextFile(std::move(pFile));
    m_labelCopy->hide();
    // Recording the serial makes later updates keep this text, its selection and its scrolling
    // until the next output.
    m_nShownSerial = m_doc.GetOutputSerial();
}

void COutputFormView::OnCopyAll()
{
    m_ctrlOutput->CopyAll();
}

void COutputFormView::ShowCopyRefused(qint64 nBytes)
{
    // Bytes divided by 1 << 20, with one decimal: 78643200 bytes show as 75.0 MB.
    m_labelCopy->setText(QStringLiteral("选中的文本有%1 MB，太大，没有复制到剪贴板；整个输出可以用“另存为”保存")
                             .arg(static_cast<double>(nBytes) / (1 << 20), 0, 'f', 1));
    m_labelCopy->show();
}
