/*
 * Builds the export dialog and turns its controls into the two values an export runs on:
 * Settings() for how glyphs are drawn and packed, Options() for the format and what goes with it.
 * Both are read afresh from the controls whenever needed, so the size line, the preview and the
 * writer work from the same choices. Changes lead to OnOptionChanged(), which sets what is enabled
 * and redraws the preview, while FollowFormat() keeps the file name in step with the format and
 * the C name. The format box holds just the formats that suit the document's source, in the order
 * of m_formats, so its index picks the entry. The dialog writes nothing itself: accept() asks
 * about replacing a file, calls the writer it was given and closes only on success.
 */
#include "shell/ExportDialog.h"

#include "document/DisplayTarget.h"
#include "document/GlyphFile.h"
#include "document/GlyphFileReader.h"
#include "document/PictureLevels.h"
#include "document/ReadBackGlyphs.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "shell/ExportPreview.h"
#include "shell/NoteTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>
#include <bit>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// Glyphs the preview shows.
constexpr int kPreviewGlyphs = 8;

// The length goes along because a string_view need not end in a zero byte.
QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox* MakeCombo(QWidget* pParent, const char* pszName, const QStringList& items)
{
    auto* pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QString::fromLatin1(pszName));
    pCombo->addItems(items);
    return pCombo;
}

// The first extension of a format's file filter: "C 源文件 (*.c *.h)"
// gives ".c".
QString FilterSuffix(std::string_view filter)
{
    // Static, so the pattern is compiled once. It wants a dot and a plain extension after the
    // star, so a bare "*" finds no match and the suggested name then gets no suffix.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(Utf8(filter));
    return match.hasMatch() ? match.captured(1) : QString();
}

// A file name stem: letters and digits kept, each run of others one '_'.
QString FileStem(const QString& strText)
{
    // Chinese letters count as letters here, so "宋体 16x16" gives "宋体_16x16". An underscore is no
    // letter either and falls under the same rule: "a__b" becomes "a_b".
    QString strStem;
    for (const QChar c : strText) {
        if (c.isLetterOrNumber())
            strStem += c;
        else if (!strStem.endsWith(u'_'))
            strStem += u'_';
    }
    // Only trailing underscores are dropped, a leading one stays. Text without any letter or digit
    // ends up empty, which SuggestedPath() takes as no name given.
    while (strStem.endsWith(u'_'))
        strStem.chop(1);
    return strStem;
}

// A picture goes to a format that writes one fixed cell of dots, not one
// that places glyphs by their characters (a font library's slots, a
// proportional font); its grey levels and colours only to a format that
// writes them.
bool TakesPicture(const FormatDescription& format, const PictureConversion& conversion)
{
    // The refusal check is optional. Where there is one, a non-empty answer is the reason the
    // format cannot take this picture.
    if (format.pictureRefusal != nullptr && !format.pictureRefusal(conversion).empty())
        return false;
    // Grey levels or colours need a format that writes them. A plain 1-bit picture also fits a
    // format of fixed cells, which the last line tells by its being neither proportional nor
    // arranged by a library layout.
    if (conversion.nBpp > 1 || conversion.colour != PixelColour::None)
        return format.bPictureColours;
    return format.bPictureColours || (!format.bProportional && !format.Takes(FormatOption::Layout));
}

}  // namespace

std::vector<const FormatDescription*> ExportFormatsFor(const CZellDoc& doc)
{
    // The list keeps the table's order and may come out empty, when no format writes a picture's
    // grey levels or colours. The dialog then shows a label in place of failing.
    std::vector<const FormatDescription*> formats;
    for (const FormatDescription* pFormat : OutputFormats()) {
        const bool bPicture = doc.GetSourceKind() == SourceKind::Bitmap;
        if (bPicture ? TakesPicture(*pFormat, doc.GetPictureConversion()) : !pFormat->bPictureOnly)
            formats.push_back(pFormat);
    }
    return formats;
}

CExportDialog::CExportDialog(const CZellDoc& doc, const GlyphSettings& formSettings, QWidget* pParent)
    : QDialog(pParent),
      m_doc(doc),
      m_formSettings(formSettings),
      m_formats(ExportFormatsFor(doc)),
      m_strFolder(QDir::currentPath())
{
    // Signals are connected after the controls have their first values, so no slot runs on a
    // half-built dialog. The two calls at the end then bring the dialog up to date: FollowFormat()
    // first, as it fills in the file name that OnOptionChanged() needs to enable the export
    // button.
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(QStringLiteral("导出"));
    CreateControls();
    OrderTabs();
    ConnectControls();
    FollowFormat();
    OnOptionChanged();
}

void CExportDialog::CreateControls()
{
    auto* pForm = new QFormLayout(this);
    QStringList formats;
    for (const FormatDescription* pFormat : m_formats)
        formats << Utf8(pFormat->label);
    m_cbFormat = MakeCombo(this, "exportFormat", formats);
    // The position of an item is its enum value: Options() converts the index straight to the
    // toolchain, and the layout box works the same way. Items must stay in the order of their
    // enum.
    m_cbToolchain = MakeCombo(this, "exportToolchain",
                              {QStringLiteral("通用 (GCC/ARM)"), QStringLiteral("AVR (PROGMEM)"),
                               QStringLiteral("SDCC (__code)"), QStringLiteral("Keil C51 (code)")});
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("exportName"));
    // Shown while the field is empty. It is not the field's text, so Options() still passes an
    // empty name on.
    m_editName->setPlaceholderText(QString::fromStdString(DefaultCName(m_formSettings.cell)));
    m_editName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")), m_editName));
    m_cbLayout = MakeCombo(this, "exportLayout", {QStringLiteral("GB2312"), QStringLiteral("GBK")});
    // Each item is 1 << index bits a dot, which Options() computes and FollowFormat() reverses. An
    // item added or moved has to keep to that.
    m_cbBpp = MakeCombo(this, "exportBpp",
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
    m_checkCompress = new QCheckBox(QStringLiteral("压缩字形"), this);
    m_checkCompress->setObjectName(QStringLiteral("exportCompress"));
    m_checkGlyphCell = new QCheckBox(
        QStringLiteral("按取模范围%1*%2裁剪字形").arg(m_formSettings.cell.nWidth).arg(m_formSettings.cell.nHeight),
        this);
    m_checkGlyphCell->setObjectName(QStringLiteral("exportGlyphCell"));
    QStringList orders;
    // Named as the form names them: "横向取模，高位在左".
    for (int n = 0; n < kPackedScanOrderCount; ++n)
        orders << QString::fromStdString(Cp936ToUtf8(ScanOrderTitle(static_cast<ScanOrder>(n))))
                      .replace(u' ', QStringLiteral("，"));
    m_cbScanOrder = MakeCombo(this, "exportScanOrder", orders);
    // The form's order is the starting point; the list index is the ScanOrder value itself.
    m_cbScanOrder->setCurrentIndex(ToInt(m_formSettings.scanOrder));
    m_checkInvert = new QCheckBox(QString::fromStdString(Cp936ToUtf8(InvertTitle())), this);
    m_checkInvert->setObjectName(QStringLiteral("exportInvert"));
    m_checkInvert->setChecked(m_formSettings.bInvert);
    m_cbTarget = MakeCombo(this, "exportTarget", {QStringLiteral("(不指定)")});
    // Displays start at item 1, after the entry for none, so item n stands for DisplayTargets()[n
    // - 1]. SelectedTarget() takes the one off again.
    for (const DisplayTarget& target : DisplayTargets()) {
        m_cbTarget->addItem(Utf8(target.strLabel));
        m_cbTarget->setItemData(m_cbTarget->count() - 1, Utf8(target.strName), Qt::ToolTipRole);
    }
    m_pSourceChoices = new QWidget(this);
    m_pSourceChoices->setObjectName(QStringLiteral("exportSourceChoices"));
    auto* pSourceRow = new QHBoxLayout(m_pSourceChoices);
    pSourceRow->setContentsMargins(0, 0, 0, 0);
    m_checkAscii = new QCheckBox(QStringLiteral("包括ASCII字符(半角)"), m_pSourceChoices);
    m_checkAscii->setObjectName(QStringLiteral("exportAscii"));
    pSourceRow->addWidget(m_checkAscii);
    m_checkFit = new QCheckBox(QStringLiteral("整体适配取模范围"), m_pSourceChoices);
    m_checkFit->setObjectName(QStringLiteral("exportFit"));
    m_checkFit->setChecked(m_formSettings.bFit);
    pSourceRow->addWidget(m_checkFit);
    m_checkMonospace = new QCheckBox(QStringLiteral("等宽"), m_pSourceChoices);
    m_checkMonospace->setObjectName(QStringLiteral("exportMonospace"));
    pSourceRow->addWidget(m_checkMonospace);
    m_pPreview = new CExportPreview(this);
    m_pPreview->setObjectName(QStringLiteral("exportPreview"));

    // Made without a parent: the form layout takes it over when the row is added below.
    auto* pFileRow = new QHBoxLayout;
    m_editFile = new QLineEdit(this);
    m_editFile->setObjectName(QStringLiteral("exportFile"));
    auto* pBrowse = new QPushButton(QStringLiteral("浏览..."), this);
    pBrowse->setObjectName(QStringLiteral("exportBrowse"));
    connect(pBrowse, &QPushButton::clicked, this, &CExportDialog::OnBrowse);
    pFileRow->addWidget(m_editFile);
    pFileRow->addWidget(pBrowse);

    m_labelNoFormat = new QLabel(QStringLiteral("没有能写入图片灰度或颜色的格式；请在图片设置中选择黑白"), this);
    m_labelNoFormat->setObjectName(QStringLiteral("exportNoFormat"));
    m_labelNoFormat->setWordWrap(true);
    m_labelNoFormat->hide();
    // Stays hidden until a write fails. Failure() goes by this hidden state, and the text can be
    // selected so that the message can be copied.
    m_labelFailure = new QLabel(this);
    m_labelFailure->setObjectName(QStringLiteral("exportFailure"));
    m_labelFailure->setWordWrap(true);
    m_labelFailure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelFailure->hide();

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_btnExport = pButtons->addButton(QStringLiteral("导出"), QDialogButtonBox::AcceptRole);
    m_btnExport->setObjectName(QStringLiteral("exportButton"));
    // accept() is virtual, so naming the base class's function still runs CExportDialog::accept(),
    // which writes the file before the dialog closes.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    pForm->addRow(QStringLiteral("格式"), m_cbFormat);
    pForm->addRow(QStringLiteral("编译器"), m_cbToolchain);
    pForm->addRow(QStringLiteral("名称"), m_editName);
    pForm->addRow(QStringLiteral("字库排列"), m_cbLayout);
    pForm->addRow(QStringLiteral("灰度位数"), m_cbBpp);
    pForm->addRow(QString(), m_checkCompress);
    pForm->addRow(QString(), m_checkGlyphCell);
    pForm->addRow(QStringLiteral("显示控制器"), m_cbTarget);
    pForm->addRow(QStringLiteral("方向设置"), m_cbScanOrder);
    pForm->addRow(QString(), m_checkInvert);
    pForm->addRow(m_pSourceChoices);
    pForm->addRow(QStringLiteral("预览"), m_pPreview);
    m_labelSizes = new QLabel(this);
    m_labelSizes->setObjectName(QStringLiteral("exportSizes"));
    pForm->addRow(QStringLiteral("大小"), m_labelSizes);
    pForm->addRow(QStringLiteral("文件名"), pFileRow);
    pForm->addRow(m_labelNoFormat);
    pForm->addRow(m_labelFailure);
    pForm->addRow(pButtons);
}

void CExportDialog::OrderTabs()
{
    // The controller row stands above the scan order it presets.
    QWidget* const chain[] = {m_cbFormat,      m_cbToolchain,    m_editName,       m_cbLayout,    m_cbBpp,
                              m_checkCompress, m_checkGlyphCell, m_cbTarget,       m_cbScanOrder, m_checkInvert,
                              m_checkAscii,    m_checkFit,       m_checkMonospace, m_editFile};
    // Links neighbours in pairs, 13 calls for the 14 controls. Without this Tab would follow the
    // order of creation, in which the display box comes after the scan order and polarity boxes.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void CExportDialog::ConnectControls()
{
    // Connected ahead of OnOptionChanged() on purpose of order: Qt calls slots in the order they
    // were connected, so a new format has its file name and depth settled before the enabling,
    // sizes and preview are worked out.
    connect(m_cbFormat, &QComboBox::currentIndexChanged, this, &CExportDialog::FollowFormat);
    connect(m_editName, &QLineEdit::textChanged, this, &CExportDialog::FollowFormat);
    for (QComboBox* pCombo : {m_cbFormat, m_cbToolchain, m_cbLayout, m_cbScanOrder, m_cbBpp})
        connect(pCombo, &QComboBox::currentIndexChanged, this, &CExportDialog::OnOptionChanged);
    // The display box has its own slot, since choosing a display also presets two other controls.
    connect(m_cbTarget, &QComboBox::currentIndexChanged, this, &CExportDialog::OnTargetChanged);
    connect(m_checkInvert, &QCheckBox::toggled, this, &CExportDialog::OnOptionChanged);
    for (QCheckBox* pCheck : {m_checkAscii, m_checkMonospace, m_checkFit})
        connect(pCheck, &QCheckBox::toggled, this, &CExportDialog::OnOptionChanged);
    for (QCheckBox* pCheck : {m_checkCompress, m_checkGlyphCell})
        connect(pCheck, &QCheckBox::toggled, this, &CExportDialog::OnOptionChanged);
    connect(m_editFile, &QLineEdit::textChanged, this, &CExportDialog::OnOptionChanged);
}

void CExportDialog::OnTargetChanged()
{
    // The presets are a starting point and can be changed afterwards; the preview then shows how
    // the display would read the differing bytes. Going back to no display leaves both controls as
    // they are.
    if (const DisplayTarget* pTarget = SelectedTarget()) {
        m_cbScanOrder->setCurrentIndex(ToInt(pTarget->scanOrder));
        m_checkInvert->setChecked(pTarget->bInvert);
    }
    // The setters above signal only when a value really changes. Without this call a display that
    // matches the current choices, or none, would leave the preview as it was.
    OnOptionChanged();
}

void CExportDialog::OnBrowse()
{
    // The format's own filter stands first, so the file dialog opens with it.
    const QString filter = Utf8(Options().format->fileFilter) + QStringLiteral(";;所有文件 (*)");
    // Replacing a file is asked once, as 导出 writes.
    const QString strPath = QFileDialog::getSaveFileName(
        this, QStringLiteral("导出"), m_editFile->text(), filter, nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // An empty path means the file dialog was cancelled; the name already there stays.
    if (!strPath.isEmpty())
        m_editFile->setText(strPath);
}

void CExportDialog::SetFolder(const QString& strFolder)
{
    // A folder that no longer exists is ignored, which RestoreChoices() relies on when the last
    // export's folder has gone.
    if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir())
        return;
    m_strFolder = strFolder;
    // Only a path that is still the suggestion moves to the new folder; one typed or browsed for
    // is left alone. Field and m_strSuggested are set together, as their equality is what marks a
    // path as untouched.
    if (m_editFile->text() == m_strSuggested)
        m_editFile->setText(m_strSuggested = SuggestedPath());
}

QString CExportDialog::SuggestedPath() const
{
    // The C name when one is given, else the face and the cell.
    QString strStem = Options().format->Takes(FormatOption::Name) ? FileStem(m_editName->text()) : QString();
    // Also reached when the format takes a name but the field is empty. The face 宋体 with a 16 by
    // 16 cell gives "宋体_16x16", and a C format then makes it "宋体_16x16.c".
    if (strStem.isEmpty())
        strStem = FileStem(QStringLiteral("%1 %2x%3")
                               .arg(QString::fromStdString(Cp936ToUtf8(m_formSettings.strFaceName)))
                               .arg(m_formSettings.cell.nWidth)
                               .arg(m_formSettings.cell.nHeight));
    return QDir(m_strFolder).filePath(strStem + FilterSuffix(Options().format->fileFilter));
}

void CExportDialog::FollowFormat()
{
    // A path still equal to the suggestion is suggested anew, as on the first call, when both are
    // empty. A path of the user's own keeps its name and changes just its suffix, and only if it
    // ends in the former format's: going from ".c" to ".h", "font.c" becomes "font.h" but
    // "font.txt" stays.
    const QString strSuffix = FilterSuffix(Options().format->fileFilter);
    const QString strText = m_editFile->text();
    if (strText == m_strSuggested) {
        m_editFile->setText(m_strSuggested = SuggestedPath());
    } else if (!m_strSuffix.isEmpty() && strText.endsWith(m_strSuffix, Qt::CaseInsensitive)) {
        m_editFile->setText(strText.left(strText.size() - m_strSuffix.size()) + strSuffix);
    }
    // Stored last, because the comparison above needs the suffix of the format that was chosen
    // before.
    m_strSuffix = strSuffix;
    // A format drawn grey unless told otherwise starts at its own depth.
    if (const int nBpp = Options().format->nDefaultBpp; nBpp != 1)
        m_cbBpp->setCurrentIndex(std::bit_width(static_cast<unsigned>(nBpp)) - 1);
}

bool CExportDialog::MayReplace(const QString& strPath)
{
    const QFileInfo info(strPath);
    // A new file needs no question. For an existing one only a clear Yes goes on, and No is the
    // default button, so Enter alone replaces nothing.
    if (!info.exists())
        return true;
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("%1 已存在。\n要替换它吗？").arg(info.absoluteFilePath()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("replacePrompt"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void CExportDialog::OnOptionChanged()
{
    // The options are a temporary, but their format points to an entry outside them, so the
    // reference outlives this line.
    const FormatDescription& format = *Options().format;
    // Disabling a control leaves its value in place, so the choice is there again when a format
    // that takes it comes back. Options() therefore has to mask ticks such as monospace by itself.
    m_cbToolchain->setEnabled(format.Takes(FormatOption::Toolchain));
    m_editName->setEnabled(format.Takes(FormatOption::Name));
    m_cbLayout->setEnabled(format.Takes(FormatOption::Layout));
    m_checkAscii->setEnabled(format.Takes(FormatOption::Ascii));
    m_checkMonospace->setEnabled(format.Takes(FormatOption::Monospace));
    m_cbBpp->setEnabled(format.Takes(FormatOption::Bpp) && !IsPicture());
    if (IsPicture() && format.bPictureColours) {
        // The depth of a picture is chosen elsewhere and this box merely shows it. Blocked,
        // because the change would otherwise signal and run this method again from within.
        const QSignalBlocker blocker(m_cbBpp);
        m_cbBpp->setCurrentIndex(std::bit_width(static_cast<unsigned>(Options().nBpp)) - 1);
    }
    m_checkCompress->setEnabled(format.Takes(FormatOption::Compress));
    // A font for a display library stores its bitmaps the library's way.
    const bool bOwnOrder = WritesProportional(Options());
    // Only a format that keeps each glyph's own box can keep it whole.
    m_checkGlyphCell->setEnabled(bOwnOrder);
    m_checkGlyphCell->setToolTip(
        bOwnOrder ? QStringLiteral("不勾选时每个字形完整存放，大小即其墨迹；勾选时每个字形画在取模范围之内，"
                                   "按对齐方式放置，范围外的墨迹被截去")
                  : QStringLiteral("%1总按取模范围存放字形").arg(Utf8(format.label)));
    const QString strWhy = bOwnOrder ? QStringLiteral("%1按其库自己的方式存放点阵，不用此项").arg(Utf8(format.label))
                                     : QString();
    // Formats that pack their own way switch off all three controls and say why in the tooltip.
    // The one exception is the scan order, for such a format that follows it.
    for (QWidget* pControl : std::initializer_list<QWidget*>{m_cbTarget, m_cbScanOrder, m_checkInvert}) {
        const bool bTaken = !bOwnOrder || (pControl == m_cbScanOrder && format.bFollowsScanOrder);
        pControl->setEnabled(bTaken);
        pControl->setToolTip(bTaken ? QString() : strWhy);
    }
    // Has to come after the loop, which would otherwise enable the polarity box again.
    if (TakesColours()) {
        m_checkInvert->setEnabled(false);
        m_checkInvert->setToolTip(QStringLiteral("颜色没有阴码阳码之分"));
    }
    // A picture's grey levels or colours that no format writes leave
    // nothing to export.
    m_labelNoFormat->setVisible(m_formats.empty());
    // Needs a file name as well as a format: with an empty list Options() falls back to the
    // default format, which the document's picture does not suit.
    m_btnExport->setEnabled(!m_editFile->text().isEmpty() && !m_formats.empty());
    const DataSizes sizes = m_doc.PlanSizes(Settings(), Options());
    m_labelSizes->setText(sizes.bCounted ? QStringLiteral("将写入") + SizesText(sizes)
                                         : QStringLiteral("将写入的字节数在写完后才知道"));
    ShowPreview();
}

void CExportDialog::ShowPreview()
{
    // The bytes as written, read the way the chosen display reads them: its
    // own order and polarity, or without a display the ones chosen here.
    // A picture's grey levels or colours as the display shows them.
    if (IsPicture() && AsksForPixels(m_doc.GetPictureConversion())) {
        // The image only wraps the view's buffer, which goes away at the return, so copy() gives
        // the preview dots of its own. A line is four bytes a dot: 64 bytes for a width of 16.
        const PictureView view = m_doc.GetPictureView(Settings());
        m_pPreview->SetPicture(
            QImage(view.rgba.data(), view.nWidth, view.nHeight, 4 * view.nWidth, QImage::Format_RGBA8888).copy());
        return;
    }
    if (WritesProportional(Options())) {
        m_pPreview->SetLine(ProportionalLine());
        return;
    }
    // Packs the first glyphs with the order and polarity chosen here, then decodes those bytes
    // again. With no display both sides agree and the glyphs look right; with one, its own order
    // and polarity replace the hints, so a mismatch shows as the garbled picture it would give.
    // The cell comes from the packed result, so that decoding splits the bytes as packing laid
    // them out.
    const GlyphSettings settings = Settings();
    const PackedGlyphs packed = m_doc.PackFirstGlyphs(settings, kPreviewGlyphs);
    DecodeHints hints{FindFormat("bin"), packed.cell, settings.scanOrder, settings.bInvert, LibraryLayout::Gb2312};
    if (const DisplayTarget* pTarget = SelectedTarget()) {
        hints.scanOrder = pTarget->scanOrder;
        hints.bInvert = pTarget->bInvert;
    }
    std::vector<std::vector<std::uint8_t>> glyphs;
    // The decoded result is a temporary kept for the length of the loop and used nowhere else, so
    // its dots are moved out, not copied.
    for (DecodedGlyph& glyph : DecodeGlyphFile(packed.strBytes, hints).glyphs)
        glyphs.push_back(std::move(glyph.dots));
    m_pPreview->SetGlyphs(packed.cell, std::move(glyphs));
}

std::vector<DecodedGlyph> CExportDialog::ProportionalLine() const
{
    // A picture has no characters to set in a line, so the preview gets an empty one.
    if (m_doc.GetSourceKind() != SourceKind::Text)
        return {};
    // Some ASCII beside the other characters, to show both advances.
    const std::string ascii = m_doc.GetAsciiList().substr(0, kPreviewGlyphs / 2);
    // ASCII takes up to half of the eight places and the others fill the rest: four ASCII
    // characters leave four, two leave six, none leaves all eight, as far as the document has that
    // many.
    const int nChars = std::min(kPreviewGlyphs - static_cast<int>(ascii.size()), m_doc.GetCharCount());
    // The character list holds two bytes a character, hence twice the count.
    const std::string phrase = std::string(reinterpret_cast<const char*>(m_doc.GetCharList().data()),
                                           static_cast<std::size_t>(2 * nChars)) +
                               ascii;
    // A run of their own writes them into memory as Export would, leaving
    // the document's settings alone.
    return ReadBackGlyphs(phrase, Settings(), Options());
}

bool CExportDialog::IsPicture() const
{
    return m_doc.GetSourceKind() == SourceKind::Bitmap;
}

bool CExportDialog::TakesColours() const
{
    // The conversion counts only while a picture is the source, so colours set for one do not
    // affect a text.
    return IsPicture() && m_doc.GetPictureConversion().colour != PixelColour::None;
}

const DisplayTarget* CExportDialog::SelectedTarget() const
{
    // Item 0 names no display.
    const int nTarget = m_cbTarget->currentIndex() - 1;
    // No selection at all gives -2 here and so also means no display.
    return nTarget >= 0 ? &DisplayTargets()[static_cast<std::size_t>(nTarget)] : nullptr;
}

GlyphSettings CExportDialog::Settings() const
{
    // Starts from a copy of the form's settings, so font, size and alignment pass through
    // unchanged and the form itself is not touched.
    GlyphSettings settings = m_formSettings;
    FromInt<kPackedScanOrderCount>(m_cbScanOrder->currentIndex(), settings.scanOrder);
    settings.bInvert = m_checkInvert->isChecked();
    settings.bFit = m_checkFit->isChecked();
    // The disabled polarity box may still be ticked, so its value is overruled here.
    if (TakesColours())
        settings.bInvert = false;
    return settings;
}

ExportOptions CExportDialog::Options() const
{
    ExportOptions options;
    const int nFormat = m_cbFormat->currentIndex();
    // The fallback covers an empty format list, where the index is -1. It keeps the format pointer
    // from being null, which the other methods count on when they use it unchecked.
    options.format = nFormat >= 0 && nFormat < std::ssize(m_formats) ? m_formats[static_cast<std::size_t>(nFormat)]
                                                                     : &DefaultFormat();
    FromInt<kToolchainCount>(m_cbToolchain->currentIndex(), options.toolchain);
    // Items 0 to 3 give 1, 2, 4 and 8; without a selection the clamp gives 1.
    options.nBpp = 1 << std::clamp(m_cbBpp->currentIndex(), 0, 3);
    // A picture's grey levels are chosen beside it, as --bpp gives them.
    if (IsPicture() && options.format->bPictureColours)
        options.nBpp = m_doc.GetPictureConversion().nBpp;
    options.bCompress = m_checkCompress->isChecked();
    FromInt<kLibraryLayoutCount>(m_cbLayout->currentIndex(), options.layout);
    options.strName = m_editName->text().toStdString();
    options.bAscii = m_checkAscii->isChecked();
    // Takes the whole set of options, the tick included, so it runs after format, depth and layout
    // are filled in. The glyph cell below likewise needs the format first.
    options.bAscii = WritesAscii(options);
    options.bMonospace = m_checkMonospace->isChecked() && options.format->Takes(FormatOption::Monospace);
    options.bGlyphCell = m_checkGlyphCell->isChecked() && WritesProportional(options);
    return options;
}

QString CExportDialog::FilePath() const
{
    return m_editFile->text();
}

QString CExportDialog::Failure() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen and would lose the message.
    return m_labelFailure->isHidden() ? QString() : m_labelFailure->text();
}

void CExportDialog::accept()
{
    // Refusing to replace the file returns to the dialog with nothing written.
    if (!MayReplace(FilePath()))
        return;
    // The writer gets the dialog to read the choices from and returns the problem, empty for
    // success. With no writer set the dialog simply closes as accepted.
    const QString strFailure = m_writer ? m_writer(*this) : QString();
    m_labelFailure->setText(strFailure);
    m_labelFailure->setVisible(!strFailure.isEmpty());
    // After a failure the dialog stays open with its message, so the choices can be changed and
    // the export tried again.
    if (strFailure.isEmpty())
        QDialog::accept();
}

void CExportDialog::RestoreChoices(const QSettings& store)
{
    // The format by name, so a table that grew keeps the choice.
    const QString strFormat = store.value(QStringLiteral("export/format")).toString();
    // A stored format that this document does not offer, such as a text format when a picture is
    // now the source, matches nothing and leaves the current one chosen.
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        if (Utf8(m_formats[i]->name) == strFormat)
            m_cbFormat->setCurrentIndex(static_cast<int>(i));
    }
    const auto index = [&store](QComboBox* pCombo, const char* pszKey) {
        // A missing key falls back to the current item. An index outside the box is ignored: in
        // the depth box with its four items, 3 is the last one taken.
        const int n = store.value(QLatin1String(pszKey), pCombo->currentIndex()).toInt();
        if (n >= 0 && n < pCombo->count())
            pCombo->setCurrentIndex(n);
    };
    const auto check = [&store](QCheckBox* pCheck, const char* pszKey) {
        pCheck->setChecked(store.value(QLatin1String(pszKey), pCheck->isChecked()).toBool());
    };
    index(m_cbToolchain, "export/toolchain");
    index(m_cbLayout, "export/layout");
    index(m_cbBpp, "export/bpp");
    {
        // The display, without the scan order and polarity it presets.
        const QSignalBlocker blocker(m_cbTarget);
        index(m_cbTarget, "export/target");
    }
    check(m_checkCompress, "export/compress");
    check(m_checkGlyphCell, "export/glyphCell");
    check(m_checkAscii, "export/ascii");
    check(m_checkMonospace, "export/monospace");
    // Restored before the folder below, so that the path suggested there already carries the name.
    m_editName->setText(store.value(QStringLiteral("export/name"), m_editName->text()).toString());
    // The scan order and polarity stay the form's.
    m_cbScanOrder->setCurrentIndex(ToInt(m_formSettings.scanOrder));
    // Set from the form and not from the store, which holds neither of the two.
    m_checkInvert->setChecked(m_formSettings.bInvert);
    // The folder of the last file written; its name is suggested afresh.
    const QString strLast = store.value(QStringLiteral("export/file")).toString();
    // Checked first, because an empty path would resolve to the current directory and replace a
    // folder set earlier.
    if (!strLast.isEmpty())
        SetFolder(QFileInfo(strLast).absolutePath());
}

void CExportDialog::SaveChoices(QSettings& store) const
{
    // The keys must match those in RestoreChoices(). The format goes in by name, the other boxes
    // by index.
    store.setValue(QStringLiteral("export/format"), Utf8(Options().format->name));
    store.setValue(QStringLiteral("export/toolchain"), m_cbToolchain->currentIndex());
    store.setValue(QStringLiteral("export/layout"), m_cbLayout->currentIndex());
    store.setValue(QStringLiteral("export/bpp"), m_cbBpp->currentIndex());
    store.setValue(QStringLiteral("export/target"), m_cbTarget->currentIndex());
    // Stores the ticks as the controls hold them, not as Options() masks them, so a choice the
    // current format does not take is still there next time.
    store.setValue(QStringLiteral("export/compress"), m_checkCompress->isChecked());
    store.setValue(QStringLiteral("export/glyphCell"), m_checkGlyphCell->isChecked());
    store.setValue(QStringLiteral("export/ascii"), m_checkAscii->isChecked());
    store.setValue(QStringLiteral("export/monospace"), m_checkMonospace->isChecked());
    store.setValue(QStringLiteral("export/name"), m_editName->text());
    store.setValue(QStringLiteral("export/file"), m_editFile->text());
}
