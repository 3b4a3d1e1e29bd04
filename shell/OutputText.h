#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <vector>

class QTextLayout;

// A read-only text of any length that lays out only the lines in view: the
// text is kept whole with the start of each line, and each paint draws the
// lines the viewport shows. Selecting with the mouse or Ctrl+A, and Ctrl+C,
// work on the whole text.
class COutputText : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A text and where its lines start, built on any thread.
    struct Lines {
        QString text;                   // '\n' between lines, no '\r'
        std::vector<qsizetype> starts;  // one a line
        int nMaxColumns = 0;            // the widest line, tabs at 8, hanzi 2
    };
    static Lines Index(QString text);

    explicit COutputText(QWidget* pParent = nullptr);

    // Shows the text from its top, nothing selected.
    void SetLines(Lines lines);
    void SetText(const QString& text) { SetLines(Index(text)); }
    const QString& Text() const { return m_lines.text; }
    int LineCount() const { return static_cast<int>(m_lines.starts.size()); }

    // The selection runs between two places in the text, in either order.
    void SetSelection(qsizetype nAnchor, qsizetype nPosition);
    void SelectAll();
    QString SelectedText() const;
    void Copy() const;

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QString LineText(int nLine) const;
    // The line laid out as it is drawn.
    void LayOut(QTextLayout& layout) const;
    int LineHeight() const;
    int ColumnWidth() const;
    qsizetype IndexAt(const QPoint& pos) const;
    void UpdateScrollBars();

    Lines m_lines;
    qsizetype m_nAnchor = 0;
    qsizetype m_nPosition = 0;
};
