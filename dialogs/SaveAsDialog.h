#pragma once

#include <QFileDialog>

// The Save As dialog: the four glyph data file types; a name that exists
// gets the dialog's own replace prompt, a new one is taken as it is.
class CSaveAsDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CSaveAsDialog(QWidget* pParent = nullptr);
};
