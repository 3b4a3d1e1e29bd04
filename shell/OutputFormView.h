#pragma once

#include "document/DocView.h"

#include "shell/OutputText.h"

#include <QWidget>

#include <memory>
#include <string>

class CZellDoc;
class QAction;
class QLabel;

// The bottom pane: the text of the last glyph data file, read-only, in a
// text control that fills the pane and reads from the working file only the
// lines in view. Its context menu copies the whole text.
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
    // Opens the file (code page 936) and finds its lines, on any thread;
    // the next new output shown takes it when it is still the working file
    // instead of doing that on the window's thread.
    void PrepareText(const std::string& strPath);
    bool ShowsOutOfDate() const;

private:
    void ShowOutput();
    void ShowCopyRefused(qint64 nBytes);

    CZellDoc& m_doc;
    COutputText* m_ctrlOutput;
    QLabel* m_labelStale = nullptr;
    QLabel* m_labelCopy = nullptr;
    QAction* m_pCopyAll = nullptr;
    unsigned m_nShownSerial = 0;  // the document's output serial on show
    std::unique_ptr<COutputTextFile> m_pPrepared;
};
