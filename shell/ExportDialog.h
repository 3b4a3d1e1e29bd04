#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphSettings.h"

#include <QDialog>

#include <functional>
#include <vector>

struct DisplayTarget;
struct FormatDescription;
class CExportPreview;
class CZellDoc;
class QCheckBox;
class QLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;
class QPushButton;
class QWidget;

// The formats Export offers for the document's source, in the table's
// order: every one for a text, those that take a picture (its grey levels
// or colours, when the conversion makes them) for a picture.
std::vector<const FormatDescription*> ExportFormatsFor(const CZellDoc& doc);

// 导出: the format and its choices, the scan order and polarity (or a
// display controller that presets them), a preview of the first glyphs as
// that display shows their bytes (for a proportional format, as a line the
// way its library draws it), and the file to write. The form's
// settings give the font and the cell. 导出 hands the choices to a writer
// and closes only once it wrote them; a failure stays shown in the dialog.
class CExportDialog : public QDialog {
    Q_OBJECT
public:
    CExportDialog(const CZellDoc& doc, const GlyphSettings& formSettings, QWidget* pParent = nullptr);

    GlyphSettings Settings() const;
    ExportOptions Options() const;
    QString FilePath() const;
    // The display chosen, or null for none.
    const DisplayTarget* SelectedTarget() const;

    // Writes the file; returns the failure to show, empty once written.
    using Writer = std::function<QString(const CExportDialog&)>;
    void SetWriter(Writer writer) { m_writer = std::move(writer); }
    // The choices of the last export written, and storing them.
    void RestoreChoices(const QSettings& store);
    void SaveChoices(QSettings& store) const;
    // The failure shown, empty for none.
    QString Failure() const;
    // The folder the suggested file name goes in.
    void SetFolder(const QString& strFolder);

    void accept() override;

private:
    void CreateControls();
    // Tab moves through the controls as they stand, top to bottom.
    void OrderTabs();
    void ConnectControls();
    void OnTargetChanged();
    void OnBrowse();
    // The file field follows the format: a suggested name is suggested
    // again, a name of one's own keeps its stem with the new extension.
    void FollowFormat();
    QString SuggestedPath() const;
    // True when an existing file may be replaced (asked first).
    bool MayReplace(const QString& strPath);
    // Enables what the format uses and redraws the preview.
    void OnOptionChanged();
    void ShowPreview();
    // The source's first characters in the chosen proportional format, as
    // its reader gives back the written bytes.
    std::vector<DecodedGlyph> ProportionalLine() const;
    bool IsPicture() const;
    // The source is a picture taken as colours, which have no polarity.
    bool TakesColours() const;
    const CZellDoc& m_doc;
    GlyphSettings m_formSettings;
    std::vector<const FormatDescription*> m_formats;  // the ones the source goes to
    QComboBox* m_cbFormat = nullptr;
    QComboBox* m_cbToolchain = nullptr;
    QLineEdit* m_editName = nullptr;
    QComboBox* m_cbLayout = nullptr;
    QComboBox* m_cbBpp = nullptr;
    QCheckBox* m_checkCompress = nullptr;
    // A proportional format's glyphs drawn in the form's cell, not whole.
    QCheckBox* m_checkGlyphCell = nullptr;
    QComboBox* m_cbScanOrder = nullptr;
    QCheckBox* m_checkInvert = nullptr;
    QComboBox* m_cbTarget = nullptr;
    // Where choices about which characters the source gives go.
    QWidget* m_pSourceChoices = nullptr;
    QCheckBox* m_checkAscii = nullptr;      // the text's ASCII as half-width glyphs
    QCheckBox* m_checkMonospace = nullptr;  // every glyph the advance of the widest
    QCheckBox* m_checkFit = nullptr;        // one placement for the set's ink
    QLabel* m_labelSizes = nullptr;         // what the export will write
    CExportPreview* m_pPreview = nullptr;
    QLineEdit* m_editFile = nullptr;
    QPushButton* m_btnExport = nullptr;
    QLabel* m_labelFailure = nullptr;
    QLabel* m_labelNoFormat = nullptr;  // no format takes the picture as converted
    Writer m_writer;
    QString m_strFolder;
    QString m_strSuggested;  // the file field's text while it is the suggestion
    QString m_strSuffix;     // the extension of the format last followed
};
