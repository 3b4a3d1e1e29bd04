#pragma once

#include <QFileDialog>

// The Save As dialog: the four glyph data file types, and a confirmation
// for a name that does not exist yet (create it?) as well as for one that
// does (replace it?).
class CSaveAsDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CSaveAsDialog(QWidget* pParent = nullptr);

public slots:
    void accept() override;
};
