#pragma once

#include "document/PhrasePreview.h"

#include <QWidget>

#include <optional>

class CDisplayView;
class CZellDoc;
class CZellView;
class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;
class QSpinBox;

// A phrase drawn on a virtual display as the last Export's choices would
// write it (format, controller, scan order, polarity), or the form's
// settings before any; the font and the cell are always the form's. The
// text box, the display size (presets or custom), a line naming what it
// draws as, and the display itself with its zoom and panel; the picture
// copies to the clipboard and saves as the PNG zell-cli --preview writes.
class CPhrasePane : public QWidget {
    Q_OBJECT
public:
    CPhrasePane(CZellDoc& doc, const CZellView& form, QWidget* pParent = nullptr);

    // Draws the phrase anew with the form's settings.
    void Refresh();
    // Takes the Export choices the store remembers, if it holds any, and
    // draws the phrase anew.
    void TakeExportChoices(const QSettings& store);
    // The phrase, the display, its look and zoom as stored between runs,
    // and taking them back with the Export choices.
    void SaveChoices(QSettings& store) const;
    void RestoreChoices(const QSettings& store);
    // What it draws with now.
    PhraseLook Look() const;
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
    QString LookText() const;
    CZellDoc& m_doc;
    const CZellView& m_form;
    QLineEdit* m_editText = nullptr;
    QComboBox* m_cbDisplay = nullptr;
    QSpinBox* m_spinWidth = nullptr;
    QSpinBox* m_spinHeight = nullptr;
    QLabel* m_labelLook = nullptr;
    QComboBox* m_cbPanel = nullptr;
    QSpinBox* m_spinZoom = nullptr;
    CDisplayView* m_view = nullptr;
    DisplayPicture m_picture;
    // The last Export's choices; the form's settings only give the font.
    std::optional<PhraseLook> m_exported;
};
