#pragma once

#include "document/DocView.h"

#include <QWidget>

class CZellDoc;
class QPlainTextEdit;

// The bottom pane: the text of the last glyph data file, read-only, in a
// text control that fills the pane.
class COutputFormView : public QWidget, public IDocView {
    Q_OBJECT
public:
    explicit COutputFormView(CZellDoc& doc, QWidget* pParent = nullptr);

    // Called once by the frame after the views are attached.
    void OnInitialUpdate();
    void OnUpdate(IDocView* pSender) override;

private:
    void ShowOutput();

    CZellDoc& m_doc;
    QPlainTextEdit* m_ctrlOutput;
    unsigned m_nShownSerial = 0;  // the document's output serial on show
};
