#pragma once

#include "document/DocView.h"
#include "document/GlyphSettings.h"
#include "document/RangeFace.h"

#include <QString>
#include <QWidget>

#include <vector>

class CFontCombo;
class CGlyphPreview;
class CPicturePanel;
class CZellDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRect;
class QSettings;
class QSpinBox;

// The settings form: font name, size, weight and effects, cell size, scan
// order and alignment. It keeps the document's settings and font current,
// shows the reference character's measured size and previews the current
// character (or the bitmap source) magnified. Output runs with its
// settings.
class CZellView : public QWidget, public IDocView {
    Q_OBJECT
public:
    explicit CZellView(CZellDoc& doc, QWidget* pParent = nullptr);
    ~CZellView() override;

    // Called once by the frame after the views are attached.
    void OnInitialUpdate();
    void OnUpdate(IDocView* pSender) override;

    // The choices as the last transfer left them, for the document.
    GlyphSettings FormSettings() const;
    // The faces (code page 936) that draw what the font lacks, in order,
    // and those that draw ranges of code points first (none unless given);
    // applied at once and named in the form while there are any.
    void SetFallbacks(std::vector<std::string> fallbacks, std::vector<RangeFace> rangeFaces = {});
    // The scan order and polarity, as Export chose them; an order the form
    // has no button for checks none. Applied at once.
    void SetScanOrder(ScanOrder order, bool bInvert);
    // The form's choices as stored between runs, and taking them back; a
    // face or font file no longer there leaves the one shown, a fallback
    // face no longer there is dropped.
    void SaveChoices(QSettings& store) const;
    void RestoreChoices(const QSettings& store);
    // Draws with a font file, as the font box's file entry does; the
    // problem with the file, empty once it draws.
    QString UseFontFile(const QString& path);
    // Zooms the preview in (positive) or out by nSteps whole steps; it
    // starts as large as its room takes, which grows with the form.
    void ZoomPreview(int nSteps);
    CGlyphPreview* Preview() const { return m_preview; }
    // Bits a dot the preview draws a text source's character with: 1, or
    // 2, 4 or 8 for grey levels.
    int PreviewBpp() const;
    CPicturePanel* PicturePanel() const { return m_picturePanel; }

signals:
    // A short note for the status bar, as when a typed size was corrected.
    void statusMessage(const QString& strText);
    // The settings reached the document.
    void settingsApplied();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void CreateCellControls();
    void CreateFontNameAndSize();
    void CreateScanOrderControls();
    void CreateFontOptions();
    void CreateAlignControls();
    void ConnectControls();
    QButtonGroup* CreateRadioGroup(const char* const* ppszTexts, const QRect* pRects, const char* pszName);

    // Moves every value between the controls and the members; bSave reads
    // the controls.
    void UpdateData(bool bSave);
    // The one place that copies the form into the document and the preview.
    void ApplySettings();
    void RenderPreview();
    // A picture shows its own choices where a text's font choices stand.
    void ShowSourceControls();
    // The source is a picture taken as colours, which have no polarity.
    bool TakesColours() const;
    void ShowBitmapSize();
    void ShowBitmapPreview();
    void ShowPictureView();

    void OnSelchangeFontName();
    // Asks for a font file; true when one that draws was chosen.
    bool ChooseFontFile();
    // Makes the file the face shown and drawn with; it is known to draw.
    void ShowFontFile(const QString& path);
    void OnOptionChanged();
    void OnSelchangeFontSize(int nIndex);
    void OnKillfocusFontSize();
    void TakeFontSize(const QString& strSize);
    void OnIncludeVertical();
    void ShowFallbacks();

    CZellDoc& m_doc;

    QSpinBox* m_spinHeight = nullptr;
    QSpinBox* m_spinWidth = nullptr;
    QComboBox* m_cbSize = nullptr;
    CFontCombo* m_cbFont = nullptr;
    CGlyphPreview* m_preview = nullptr;
    QComboBox* m_cbPreviewBpp = nullptr;
    QCheckBox* m_checkIncludeAt = nullptr;
    QCheckBox* m_checkStrikeOut = nullptr;
    QCheckBox* m_checkUnderline = nullptr;
    QCheckBox* m_checkFit = nullptr;     // one placement for the set's ink
    QCheckBox* m_checkInvert = nullptr;  // lit dots as 0 bits
    QComboBox* m_cbWeight = nullptr;
    QLineEdit* m_editDefaultSize = nullptr;
    QLabel* m_labelNoGlyph = nullptr;
    QLabel* m_labelFallbacks = nullptr;  // the fallback faces, while there are any
    QButtonGroup* m_groupScanOrder = nullptr;
    QButtonGroup* m_groupAlign = nullptr;
    CPicturePanel* m_picturePanel = nullptr;
    std::vector<QWidget*> m_textOnly;  // hidden while a picture is the source

    bool m_bIncludeAt = false;
    // The choices the controls hold, but for the face name and the size,
    // which are kept as shown; the cell fields start from 0.
    GlyphSettings m_settings{.cell = {0, 0}};
    QString m_strSize = QStringLiteral("16");
    QString m_strDefaultSize;
    int m_nMeasuredWidth = 0;
    int m_nMeasuredHeight = 0;
    int m_nPreviewWidth = 0;
    int m_nPreviewHeight = 0;
    int m_nPreviewBppIndex = 0;  // the bits a dot the preview draws with: 1 << index
    bool m_bInitialized = false;
    bool m_bBitmapCell = false;  // the cell fields show a bitmap source's size
    QString m_strFaceName;
    QString m_strFontFile;  // the font file drawn with instead of the face named; empty for none
    int m_nFaceItem = -1;   // the font box's item chosen last, to go back to
};
