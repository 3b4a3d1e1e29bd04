/*
 * Shows a long text by working from a table of line starts that Index builds in one pass. Painting
 * and mouse hits both lay a line out through LayOut, so a click finds the character drawn there.
 * The vertical scroll bar counts lines and the horizontal one pixels. The selection is two offsets
 * into the whole text, so it survives scrolling.
 */
#include "shell/OutputText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kTabColumns = 8;
constexpr int kMargin = 4;

}  // namespace

// Removes '\r' before scanning, because the starts are offsets into the text as kept. "ab\ncd"
// gives starts 0 and 3; an empty text still has one line, and a final '\n' adds an empty last
// line.
COutputText::Lines COutputText::Index(QString text)
{
    Lines lines;
    text.remove(QLatin1Char('\r'));
    lines.starts.push_back(0);
    int nColumns = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\n') {
            lines.nMaxColumns = std::max(lines.nMaxColumns, nColumns);
            nColumns = 0;
            lines.starts.push_back(i + 1);
        } else if (c == u'\t') {
            // A tab runs to the next multiple of 8: at column 3 it adds 5, at column 8 it adds 8.
            nColumns += kTabColumns - nColumns % kTabColumns;
        } else if (!QChar::isLowSurrogate(c)) {
            // The low half of a surrogate pair is skipped above, so the pair counts once, as 2
            // columns.
            nColumns += c < 0x80 ? 1 : 2;
        }
    }
    lines.nMaxColumns = std::max(lines.nMaxColumns, nColumns);
    lines.text = std::move(text);
    return lines;
}

COutputText::COutputText(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    // One start even before any text is set: IndexAt clamps to LineCount() - 1 and LineText reads
    // that entry.
    m_lines.starts.push_back(0);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
}

void COutputText::SetLines(Lines lines)
{
    m_lines = std::move(lines);
    // Offsets into the former text could lie past the end of the new one.
    m_nAnchor = m_nPosition = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit textChanged();
}

void COutputText::SetSelection(qsizetype nAnchor, qsizetype nPosition)
{
    // Both ends are held within the text; the end itself is allowed, as a place after the last
    // character.
    m_nAnchor = std::clamp<qsizetype>(nAnchor, 0, m_lines.text.size());
    m_nPosition = std::clamp<qsizetype>(nPosition, 0, m_lines.text.size());
    viewport()->update();
}

void COutputText::SelectAll()
{
    SetSelection(0, m_lines.text.size());
}

QString COutputText::SelectedText() const
{
    const qsizetype nStart = std::min(m_nAnchor, m_nPosition);
    return m_lines.text.mid(nStart, std::max(m_nAnchor, m_nPosition) - nStart);
}

void COutputText::Copy() const
{
    if (m_nAnchor != m_nPosition)
        QApplication::clipboard()->setText(SelectedText());
}

QString COutputText::LineText(int nLine) const
{
    const auto n = static_cast<std::size_t>(nLine);
    const qsizetype nStart = m_lines.starts[n];
    const qsizetype nEnd = n + 1 < m_lines.starts.size() ? m_lines.starts[n + 1] - 1 : m_lines.text.size();
    return m_lines.text.mid(nStart, nEnd - nStart);
}

// Makes exactly one layout line, which is why IndexAt can ask for lineAt(0). The tab stops match
// the columns counted in Index.
void COutputText::LayOut(QTextLayout& layout) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabColumns * ColumnWidth());
    layout.setTextOption(option);
    layout.setFont(font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

int COutputText::LineHeight() const
{
    // At least 1, because the page size, painting and hit testing divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int COutputText::ColumnWidth() const
{
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void COutputText::UpdateScrollBars()
{
    const int nPage = std::max(1, viewport()->height() / LineHeight());
    // The last scroll position still fills the page: 100 lines with 20 to a page give a range of 0
    // to 80.
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - nPage));
    verticalScrollBar()->setPageStep(nPage);
    // Estimated from the column count, which spares laying out every line to find the widest.
    const int nWidth = m_lines.nMaxColumns * ColumnWidth() + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, nWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(ColumnWidth());
}

void COutputText::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int nHeight = LineHeight();
    const int nFirst = verticalScrollBar()->value();
    // Division drops the line cut off at the bottom: 100 pixels at 16 a line give 6 whole lines
    // and part of a seventh. The + 2 covers that one and a spare.
    const int nLast = std::min(LineCount(), nFirst + viewport()->height() / nHeight + 2);
    const qsizetype nSelStart = std::min(m_nAnchor, m_nPosition);
    const qsizetype nSelEnd = std::max(m_nAnchor, m_nPosition);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    painter.setPen(palette().color(QPalette::Text));
    for (int nLine = nFirst; nLine < nLast; ++nLine) {
        QTextLayout layout(LineText(nLine));
        LayOut(layout);
        const qsizetype nStart = m_lines.starts[static_cast<std::size_t>(nLine)];
        QList<QTextLayout::FormatRange> ranges;
        // The line break counts as selected when the selection runs past it.
        const qsizetype nFrom = std::max(nSelStart, nStart);
        // For "abc" starting at 10 and a selection from 5 to 30, the range runs from 10 to 14,
        // three characters and the break. A line outside the selection gets nFrom >= nTo and no
        // range.
        const qsizetype nTo = std::min(nSelEnd, nStart + layout.text().size() + 1);
        if (nFrom < nTo)
            ranges.append({static_cast<int>(nFrom - nStart), static_cast<int>(nTo - nFrom), selected});
        layout.draw(&painter, QPointF(kMargin - horizontalScrollBar()->value(), (nLine - nFirst) * nHeight), ranges);
    }
}

void COutputText::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    UpdateScrollBars();
}

void COutputText::changeEvent(QEvent* pEvent)
{
    QAbstractScrollArea::changeEvent(pEvent);
    // Line height and column width come from the font, so the page size and both ranges change
    // with it.
    if (pEvent->type() == QEvent::FontChange)
        UpdateScrollBars();
}

qsizetype COutputText::IndexAt(const QPoint& pos) const
{
    // A drag may report points outside the viewport; the clamp maps them to an existing line.
    const int nLine = std::clamp(verticalScrollBar()->value() + pos.y() / LineHeight(), 0, LineCount() - 1);
    QTextLayout layout(LineText(nLine));
    LayOut(layout);
    // Undoes the scroll offset and margin that paintEvent applies, then takes the nearest place
    // between characters.
    const int nColumn = layout.lineAt(0).xToCursor(pos.x() + horizontalScrollBar()->value() - kMargin);
    return m_lines.starts[static_cast<std::size_t>(nLine)] + nColumn;
}

void COutputText::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const qsizetype nAt = IndexAt(pEvent->position().toPoint());
    // Shift keeps the anchor and extends the selection; a plain click puts both ends at one place,
    // which clears it.
    SetSelection(pEvent->modifiers() & Qt::ShiftModifier ? m_nAnchor : nAt, nAt);
}

void COutputText::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (pEvent->buttons() & Qt::LeftButton)
        SetSelection(m_nAnchor, IndexAt(pEvent->position().toPoint()));
}

void COutputText::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->matches(QKeySequence::Copy)) {
        Copy();
    } else if (pEvent->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (pEvent->matches(QKeySequence::MoveToStartOfDocument)) {
        // Moves the view alone; the selection stays as it was.
        verticalScrollBar()->setValue(0);
    } else if (pEvent->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        // Arrows and page keys scroll.
        QAbstractScrollArea::keyPressEvent(pEvent);
    }
}
