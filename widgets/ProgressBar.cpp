#include "widgets/ProgressBar.h"

#include "widgets/StatusBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

CProgressBar::CProgressBar()
{
    setObjectName(QStringLiteral("progressBar"));
    setTextVisible(false);
}

CProgressBar::CProgressBar(CStatusBar* pStatusBar, const QString& strText, int nWidthPercent, int nMaxValue,
                           bool bSmooth, int nPane)
    : CProgressBar()
{
    Create(pStatusBar, strText, nWidthPercent, nMaxValue, bSmooth, nPane);
}

CProgressBar::~CProgressBar()
{
    Clear();
}

bool CProgressBar::Create(CStatusBar* pStatusBar, const QString& strText, int nWidthPercent, int nMaxValue,
                          bool bSmooth, int nPane)
{
    if (!pStatusBar || !pStatusBar->GetPane(nPane) || GetStatusBar())
        return false;
    // Without the smooth flag the bar fills in blocks.
    if (!bSmooth)
        setStyleSheet(QStringLiteral("QProgressBar::chunk { width: 8px; margin: 1px; }"));
    setParent(pStatusBar);
    setGeometry(pStatusBar->GetItemRect(nPane));
    SetRange(0, nMaxValue, 1);
    SetStep(1);
    m_strText = strText;
    m_nWidthPercent = nWidthPercent;
    m_nPane = nPane;
    m_strSavedPaneText = pStatusBar->GetPaneText(nPane);
    // The pane moves when the window is resized; the bar follows it.
    pStatusBar->GetPane(nPane)->installEventFilter(this);
    Resize();
    return true;
}

CStatusBar* CProgressBar::GetStatusBar() const
{
    // qobject_cast also gives null while the status bar is being destroyed.
    return qobject_cast<CStatusBar*>(parentWidget());
}

bool CProgressBar::Resize()
{
    CStatusBar* pStatusBar = GetStatusBar();
    if (!pStatusBar)
        return false;
    // isVisible() holds only while the status bar and the frame are shown
    // too. The run calls this once a character: only a new text, or a prompt
    // still covering pane 0, is painted.
    if (isVisible() && !pStatusBar->ShowsPaneText(m_nPane, m_strText)) {
        pStatusBar->SetPaneText(m_nPane, m_strText, false);
        pStatusBar->repaint();
    }
    const QRect rc = PlacedRect(*pStatusBar);
    if (rc != m_rcPlaced) {
        setGeometry(rc);
        repaint();
        m_rcPlaced = rc;
    }
    return true;
}

QRect CProgressBar::PlacedRect(const CStatusBar& statusBar) const
{
    const QFontMetrics metrics(statusBar.font());
    const QRect pane = statusBar.GetItemRect(m_nPane);
    int left = pane.left();
    int top = pane.top();
    int right = left + pane.width();
    int bottom = top + pane.height();
    if (!m_strText.isEmpty())
        left += metrics.horizontalAdvance(m_strText) + 4 * metrics.horizontalAdvance(QLatin1Char(' '));
    right -= (100 - m_nWidthPercent) * (right - left) / 100;
    if (right < left)
        right = left;
    const int inset = (bottom - top) / 10;
    top += inset;
    bottom -= inset;
    return QRect(left, top, right - left, bottom - top);
}

bool CProgressBar::SetText(const QString& strText)
{
    m_strText = strText;
    return Resize();
}

bool CProgressBar::SetRange(int nLower, int nUpper, int nStep)
{
    if (!GetStatusBar())
        return false;
    setRange(nLower, nUpper);
    m_nStep = nStep;
    return true;
}

int CProgressBar::SetStep(int nStep)
{
    if (!GetStatusBar())
        return 0;
    setVisible(true);
    const int nPrevious = m_nStep;
    m_nStep = nStep;
    return nPrevious;
}

int CProgressBar::StepIt()
{
    if (!GetStatusBar())
        return 0;
    setVisible(true);
    const int nPrevious = value() < minimum() ? minimum() : value();
    // Past the upper end the bar starts again from the lower end.
    const int nNext = nPrevious + m_nStep;
    setValue(nNext > maximum() ? minimum() + (nNext - maximum()) : nNext);
    // QProgressBar repaints in steps of its chunk width; the run holds the
    // thread, so every pixel the bar grows is painted here.
    if (isVisible() && FilledWidth() != m_nPaintedWidth)
        repaint();
    return nPrevious;
}

void CProgressBar::Clear()
{
    CStatusBar* pStatusBar = GetStatusBar();
    if (!pStatusBar)
        return;
    setVisible(false);
    const QString strRestore = m_nPane == 0 ? CStatusBar::IdleText() : m_strSavedPaneText;
    pStatusBar->SetPaneText(m_nPane, strRestore, true);
    pStatusBar->repaint();
}

int CProgressBar::FilledWidth() const
{
    const qint64 nSpan = qint64(maximum()) - minimum();
    if (nSpan <= 0)
        return 0;
    return static_cast<int>(qint64(width()) * (qint64(value()) - minimum()) / nSpan);
}

void CProgressBar::paintEvent(QPaintEvent* pEvent)
{
    m_nPaintedWidth = FilledWidth();
    QProgressBar::paintEvent(pEvent);
}

bool CProgressBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Move)
        Resize();
    return QProgressBar::eventFilter(pWatched, pEvent);
}
