#include "shell/OutputFormView.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The text in UTF-16 without its carriage returns. The hex rows are ASCII
// and go over as they are; only the runs of double-byte characters (whose
// trail bytes may look like ASCII) go through the code page.
QString OutputString(const std::string& strCp936)
{
    QString text;
    text.reserve(static_cast<qsizetype>(strCp936.size()));
    std::size_t i = 0;
    while (i < strCp936.size()) {
        const std::size_t nStart = i;
        while (i < strCp936.size() && static_cast<unsigned char>(strCp936[i]) < 0x80)
            ++i;
        for (std::size_t j = nStart; j < i;) {
            const std::size_t nEnd = std::min(strCp936.find('\r', j), i);
            text.append(QLatin1StringView(strCp936.data() + j, static_cast<qsizetype>(nEnd - j)));
            j = nEnd + 1;
        }
        const std::size_t nWide = i;
        // A lead byte takes the next byte as its trail; 0x80 and 0xFF stand alone.
        while (i < strCp936.size() && static_cast<unsigned char>(strCp936[i]) >= 0x80) {
            const auto c = static_cast<unsigned char>(strCp936[i]);
            i += (c == 0x80 || c == 0xFF) ? 1 : 2;
        }
        i = std::min(i, strCp936.size());
        if (i > nWide)
            text.append(QString::fromStdString(Cp936ToUtf8(strCp936.substr(nWide, i - nWide))));
    }
    return text;
}

}  // namespace

COutputFormView::COutputFormView(CZellDoc& doc, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_ctrlOutput(new COutputText(this))
{
    setObjectName(QStringLiteral("outputView"));
    m_ctrlOutput->setObjectName(QStringLiteral("outputText"));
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
    m_pPrepared = std::make_unique<COutputText::Lines>(COutputText::Index(OutputString(strCp936)));
    m_nPreparedSize = strCp936.size();
}

void COutputFormView::ShowOutput()
{
    // A text prepared beforehand serves when it is the output's.
    if (m_pPrepared && m_nPreparedSize == m_doc.GetOutput().size())
        m_ctrlOutput->SetLines(std::move(*m_pPrepared));
    else
        m_ctrlOutput->SetText(OutputString(m_doc.GetOutput()));
    m_pPrepared.reset();
    m_nShownSerial = m_doc.GetOutputSerial();
}

void COutputFormView::OnCopyAll()
{
    QApplication::clipboard()->setText(m_ctrlOutput->Text());
}
