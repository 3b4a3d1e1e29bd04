#pragma once

#include "document/PhrasePreview.h"

#include <QWidget>

class CGlyphPreview;
class CZellDoc;
class CZellView;
class QComboBox;
class QLineEdit;
class QSpinBox;

// A phrase drawn on a virtual display as the form's settings would write
// it: the text box, the display size (presets or custom) and the display
// itself, lit dots on an OLED's dark ground.
class CPhrasePane : public QWidget {
    Q_OBJECT
public:
    CPhrasePane(CZellDoc& doc, const CZellView& form, QWidget* pParent = nullptr);

    // Draws the phrase anew with the form's settings.
    void Refresh();
    const DisplayPicture& Picture() const { return m_picture; }
    Cell DisplaySize() const;

private:
    CZellDoc& m_doc;
    const CZellView& m_form;
    QLineEdit* m_editText = nullptr;
    QComboBox* m_cbDisplay = nullptr;
    QSpinBox* m_spinWidth = nullptr;
    QSpinBox* m_spinHeight = nullptr;
    CGlyphPreview* m_preview = nullptr;
    DisplayPicture m_picture;
};
