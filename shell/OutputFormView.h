#pragma once

#include "document/DocView.h"

#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <string>

class CZellDoc;
class QAction;
class QLabel;
class QPlainTextEdit;

// The bottom pane: the text of the last glyph data file, read-only, in a
// text control that fills the pane. Its context menu copies the whole text.
class COutputFormView : public QWidget, public IDocView {
    Q_OBJECT
public:
    explicit COutputFormView(CZellDoc& doc, QWidget* pParent = nullptr);

    // Called once by the frame after the views are attached.
    void OnInitialUpdate();
    void OnUpdate(IDocView* pSender) override;
    void OnCopyAll();
    // Shows or hides the note that the output was made from another source
    // or other settings than the current ones.
    void ShowCurrency();
    // Lays the text (code page 936) out into a document for the pane, on
    // any thread; the next new output shown takes it instead of laying its
    // own text out on the window's thread.
    void PrepareText(const std::string& strCp936);
    bool ShowsOutOfDate() const;

private:
    void ShowOutput();

    CZellDoc& m_doc;
    QPlainTextEdit* m_ctrlOutput;
    QLabel* m_labelStale = nullptr;
    QAction* m_pCopyAll = nullptr;
    unsigned m_nShownSerial = 0;  // the document's output serial on show
    std::unique_ptr<QTextDocument> m_pPrepared;
    std::size_t m_nPreparedSize = 0;
};
