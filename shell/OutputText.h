#pragma once

#include "shell/OutputTextFile.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>

class QTextLayout;

// A read-only text file of any length, shown without being held: each
// paint reads and lays out the lines the viewport shows. Selecting with the
// mouse or Ctrl+A, and Ctrl+C, work on the whole text, read from the file
// when copied; a selection larger than the copy limit is not copied.
class COutputText : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr qint64 kCopyLimit = qint64{32} << 20;

    explicit COutputText(QWidget* pParent = nullptr);

    // Shows the text from its top, nothing selected.
    void SetTextFile(std::unique_ptr<COutputTextFile> pFile);
    // The whole text, read from the file.
    QString Text() const { return m_pFile->Text(0, m_pFile->Size()); }
    qint64 Size() const { return m_pFile->Size(); }
    int LineCount() const { return m_pFile->LineCount(); }

    // The selection runs between two places in the text (file offsets), in
    // either order.
    void SetSelection(qint64 nAnchor, qint64 nPosition);
    void SelectAll();
    QString SelectedText() const;
    // Copies the selection, or says it is too large for the clipboard.
    void Copy();
    // Copies the whole text, selected or not, within the same limit.
    void CopyAll();
    void SetCopyLimit(qint64 nBytes) { m_nCopyLimit = nBytes; }

signals:
    void textChanged();
    void copied();
    // A copy of that many bytes was refused for its size.
    void copyRefused(qint64 nBytes);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void CopyRange(qint64 nFrom, qint64 nTo);
    // The line laid out as it is drawn.
    void LayOut(QTextLayout& layout) const;
    int LineHeight() const;
    int ColumnWidth() const;
    qint64 IndexAt(const QPoint& pos) const;
    void UpdateScrollBars();

    std::unique_ptr<COutputTextFile> m_pFile = std::make_unique<COutputTextFile>();
    qint64 m_nAnchor = 0;
    qint64 m_nPosition = 0;
    qint64 m_nCopyLimit = kCopyLimit;
};
