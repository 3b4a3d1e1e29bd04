/*
 * Draws a text file line by line, fetching from COutputTextFile the lines in view, and handles
 * scrolling, selection and copying. The selection is a pair of byte offsets into the file, while
 * Qt lays out UTF-16 units; each line's offsets table converts between them. Painting and hit
 * testing share LayOut, so a click lands on the character drawn there. A new file or font, or a
 * resize, must go through UpdateScrollBars.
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

COutputText::COutputText(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
}

void COutputText::SetTextFile(std::unique_ptr<COutputTextFile> pFile)
{
    // The file must not be null, since UpdateScrollBars reads it. The old selection holds offsets
    // into the previous file, so it is dropped along with the scroll position.
    m_pFile = std::move(pFile);
    m_nAnchor = m_nPosition = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit textChanged();
}

void COutputText::SetSelection(qint64 nAnchor, qint64 nPosition)
{
    // Offsets outside the file are pulled in: with a size of 100, a position of 130 becomes 100.
    // The anchor may lie after the position.
    m_nAnchor = std::clamp<qint64>(nAnchor, 0, m_pFile->Size());
    m_nPosition = std::clamp<qint64>(nPosition, 0, m_pFile->Size());
    viewport()->update();
}

void COutputText::SelectAll()
{
    SetSelection(0, m_pFile->Size());
}

QString COutputText::SelectedText() const
{
    // A selection dragged backwards, anchor 40 and position 10, reads bytes 10 to 40.
    return m_pFile->Text(std::min(m_nAnchor, m_nPosition), std::max(m_nAnchor, m_nPosition));
}

void COutputText::Copy()
{
    // With nothing selected the clipboard keeps what it has.
    if (m_nAnchor != m_nPosition)
        CopyRange(std::min(m_nAnchor, m_nPosition), std::max(m_nAnchor, m_nPosition));
}

void COutputText::CopyAll()
{
    CopyRange(0, m_pFile->Size());
}

void COutputText::CopyRange(qint64 nFrom, qint64 nTo)
{
    // The clipboard would hold the text several times over.
    if (nTo - nFrom > m_nCopyLimit) {
        emit copyRefused(nTo - nFrom);
        return;
    }
    // A range of exactly m_nCopyLimit bytes is still copied.
    QApplication::clipboard()->setText(m_pFile->Text(nFrom, nTo));
    emit copied();
}

void COutputText::LayOut(QTextLayout& layout) const
{
    // Must run before a layout is drawn or asked for a position. Without wrapping, the one line
    // created takes the whole text. Tab stops are eight columns apart, 72 pixels when a column is
    // 9 wide.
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
    // At least 1, because callers divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int COutputText::ColumnWidth() const
{
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void COutputText::UpdateScrollBars()
{
    // Whole lines that fit: a height of 400 with 18 per line gives 22, so 1000 lines scroll from 0
    // to 978 and the last page ends with the last line.
    const int nPage = std::max(1, viewport()->height() / LineHeight());
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - nPage));
    verticalScrollBar()->setPageStep(nPage);
    // 80 columns of 9 pixels and two margins make 728; a viewport 600 wide then scrolls by up to
    // 128.
    const int nWidth = m_pFile->MaxColumns() * ColumnWidth() + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, nWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(ColumnWidth());
}

void COutputText::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int nHeight = LineHeight();
    const int nFirst = verticalScrollBar()->value();
    // The division drops a line partly in view at the bottom; the extra lines cover it.
    const int nLast = std::min(LineCount(), nFirst + viewport()->height() / nHeight + 2);
    const qint64 nSelStart = std::min(m_nAnchor, m_nPosition);
    const qint64 nSelEnd = std::max(m_nAnchor, m_nPosition);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    painter.setPen(palette().color(QPalette::Text));
    for (int nLine = nFirst; nLine < nLast; ++nLine) {
        const COutputTextFile::Line line = m_pFile->LineAt(nLine);
        QTextLayout layout(line.text);
        LayOut(layout);
        // From units to bytes: the first unit at or after a place.
        auto unitAt = [&](qint64 nAt) {
            // Say a line starts at byte 100 and holds "A中B" in code page 936: its offsets are 0,
            // 1, 3, 4. Byte 103 gives unit 2, and so does 102, in the middle of the hanzi. A place
            // before the line gives 0.
            const auto found = std::lower_bound(line.offsets.begin(), line.offsets.end(), nAt - line.nStart);
            return static_cast<int>(found - line.offsets.begin());
        };
        QList<QTextLayout::FormatRange> ranges;
        // The line break counts as selected when the selection runs past it.
        const int nFrom = unitAt(nSelStart);
        // offsets.back() is the end of the line's text. An empty line inside a selection gets the
        // range 0 to 1, so its break is still marked.
        const int nTo = nSelEnd > line.nStart + line.offsets.back() ? line.text.size() + 1 : unitAt(nSelEnd);
        if (nSelStart < nSelEnd && nFrom < nTo)
            ranges.append({nFrom, nTo - nFrom, selected});
        layout.draw(&painter, QPointF(kMargin - horizontalScrollBar()->value(), (nLine - nFirst) * nHeight), ranges);
    }
}

void COutputText::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    // The base class comes first; page size and ranges depend on the viewport's size.
    UpdateScrollBars();
}

void COutputText::changeEvent(QEvent* pEvent)
{
    QAbstractScrollArea::changeEvent(pEvent);
    // Line height and column width follow the font, so the ranges change with it.
    if (pEvent->type() == QEvent::FontChange)
        UpdateScrollBars();
}

qint64 COutputText::IndexAt(const QPoint& pos) const
{
    const int nLine = std::clamp(verticalScrollBar()->value() + pos.y() / LineHeight(), 0, LineCount() - 1);
    const COutputTextFile::Line line = m_pFile->LineAt(nLine);
    QTextLayout layout(line.text);
    LayOut(layout);
    // Undoes the shift used in painting. The unit found is then turned into a byte offset in the
    // file.
    const int nUnit = layout.lineAt(0).xToCursor(pos.x() + horizontalScrollBar()->value() - kMargin);
    return line.nStart + line.offsets[static_cast<std::size_t>(std::clamp<int>(nUnit, 0, line.text.size()))];
}

void COutputText::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const qint64 nAt = IndexAt(pEvent->position().toPoint());
    // Shift keeps the anchor: with it at 50, a click at 20 selects 20 to 50. A plain click sets
    // both ends to one place, which clears the selection.
    SetSelection(pEvent->modifiers() & Qt::ShiftModifier ? m_nAnchor : nAt, nAt);
}

void COutputText::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Move events carry no single button, so the held ones are tested.
    if (pEvent->buttons() & Qt::LeftButton)
        SetSelection(m_nAnchor, IndexAt(pEvent->position().toPoint()));
}

void COutputText::keyPressEvent(QKeyEvent* pEvent)
{
    // There is no text cursor to move, so the start and end keys scroll and leave the selection
    // alone.
    if (pEvent->matches(QKeySequence::Copy)) {
        Copy();
    } else if (pEvent->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (pEvent->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->setValue(0);
    } else if (pEvent->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        // Arrows and page keys scroll.
        QAbstractScrollArea::keyPressEvent(pEvent);
    }
}
