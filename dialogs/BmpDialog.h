#pragma once

#include <QFileDialog>

#include <string>

class PreviewFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The state of the "显示预览" box, carried from one showing of the open
// dialog to the next for the life of the process.
extern bool g_bShowPreview;
// The picture choices, carried the same way: the dither's index in the
// list (0 none, 1 Floyd-Steinberg, 2 Atkinson, 3 Bayer 4x4, 4 Bayer 8x8)
// and the threshold.
extern int g_nPictureDither;
extern int g_nPictureThreshold;

// The Open command's file dialog: the standard open dialog with a panel
// below it that previews the selected picture and gives its width, height,
// colour depth and file size, and the dither and threshold it is opened with. A name typed for a file that does not
// exist is accepted; the Open command decides what to do with it.
class CBmpDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CBmpDialog(QWidget* pParent = nullptr);

    // The chosen file's full path in the file system's encoding.
    std::string GetPathName() const;
    // How a picture other than a 1-bit bitmap becomes dots, as chosen.
    int GetDither() const;
    int GetThreshold() const;

private:
    void FitFileList();
    QWidget* CreatePanel();
    void OnSelChange(const QString& strPath);
    void OnShowPreviewClicked(bool bChecked);
    void ClearPreview();

    PreviewFrame* m_pFrame;
    QLabel* m_pWidthLine;
    QLabel* m_pHeightLine;
    QLabel* m_pColourLine;
    QLabel* m_pSizeLine;
    QCheckBox* m_pShowPreview;
    QComboBox* m_pDither;
    QSpinBox* m_pThreshold;
};
