#pragma once

#include "document/PictureConversion.h"

#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class CZellDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;
class QSpinBox;

// 图片设置: how the document's picture becomes dots, grey levels or
// colours — depth, threshold (or Otsu's), dither, resize and its mode,
// the background under transparent pixels, byte order of 16-bit pixels.
// Every change goes to the document at once (typed numbers after a short
// pause), whose views then show the new picture. A choice the depth does
// not use is disabled and kept for when it is used again; the document is
// given its default instead, as the command line has it when not given.
class CPicturePanel : public QWidget {
    Q_OBJECT
public:
    explicit CPicturePanel(CZellDoc& doc, QWidget* pParent = nullptr);

    // Shows the document's conversion.
    void OnUpdate();
    // The conversion the controls give the document.
    PictureConversion Conversion() const;
    // The choices as stored between runs, and taking them back (each value
    // that is not one the controls offer is ignored); applied at once.
    void SaveChoices(QSettings& store) const;
    void RestoreChoices(const QSettings& store);
    // Applies a typed number still waiting for its pause.
    void ApplyPending();

private:
    void CreateDepthRow();
    void CreateDotRows();
    void CreateSizeRow();
    void CreateBackgroundRow();
    void ConnectControls();
    void Show(const PictureConversion& conversion);
    // Transfers into the controls are no user's change.
    std::vector<std::unique_ptr<QSignalBlocker>> BlockControls();
    void EnableForDepth();
    void OnChanged();
    // Both sides are the picture's own size (0) or both a size of their own.
    void OnSizeTyped(QSpinBox* pTyped, QSpinBox* pOther, int nOwnSide);
    void OnChooseBackground();
    void OnDefaults();
    std::uint32_t Background() const;

    CZellDoc& m_doc;
    QComboBox* m_cbDepth = nullptr;
    QCheckBox* m_checkSwap = nullptr;
    QSpinBox* m_spinThreshold = nullptr;
    QCheckBox* m_checkAuto = nullptr;
    QComboBox* m_cbDither = nullptr;
    QSpinBox* m_spinWidth = nullptr;
    QSpinBox* m_spinHeight = nullptr;
    QComboBox* m_cbResizeMode = nullptr;
    QLineEdit* m_editBackground = nullptr;
    QLabel* m_labelPalette = nullptr;  // a 1-bit bitmap taken by its palette
    QTimer m_typed;                    // the pause after a typed number
};
