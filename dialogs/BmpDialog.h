#pragma once

#include <QFileDialog>

#include <string>

class PreviewFrame;
class QCheckBox;
class QLabel;

// The state of the "显示预览" box, carried from one showing of the open
// dialog to the next for the life of the process.
extern bool g_bShowPreview;

// The Open command's file dialog: the standard open dialog with a panel
// below it that previews the selected bitmap and gives its width, height,
// colour depth and file size. A name typed for a file that does not exist
// is accepted; the Open command decides what to do with it.
class CBmpDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CBmpDialog(QWidget* pParent = nullptr);

    // The chosen file's full path in the file system's encoding.
    std::string GetPathName() const;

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
};
