#pragma once

#include "document/PhrasePreview.h"

#include <QWidget>

class CDisplayView;
class CZellDoc;
class CZellView;
class QComboBox;
class QLineEdit;
class QSpinBox;

// A phrase drawn on a virtual display as the form's settings would write
// it: the text box, the display size (presets or custom) and the display
// itself with its zoom and panel; the picture copies to the clipboard and
// saves as the PNG zell-cli --preview writes.
class CPhrasePane : public QWidget {
    Q_OBJECT
public:
    CPhrasePane(CZellDoc& doc, const CZellView& form, QWidget* pParent = nullptr);

    // Draws the phrase anew with the form's settings.
    void Refresh();
    const DisplayPicture& Picture() const { return m_picture; }
    Cell DisplaySize() const;
    CDisplayView* View() const { return m_view; }
    // The picture, one pixel a dot, black where lit; the failure, with the
    // reason, or empty once written.
    QString SavePicture(const QString& strPath) const;
    // The picture as shown, panel and zoom, onto the clipboard.
    void CopyPicture() const;

private:
    void CreateViewControls(QLayout* pRow);
    void OnSave();
    CZellDoc& m_doc;
    const CZellView& m_form;
    QLineEdit* m_editText = nullptr;
    QComboBox* m_cbDisplay = nullptr;
    QSpinBox* m_spinWidth = nullptr;
    QSpinBox* m_spinHeight = nullptr;
    CDisplayView* m_view = nullptr;
    DisplayPicture m_picture;
};
