#include "settings/ZellView.h"

#include "document/FontFilePath.h"
#include "document/GlyphFile.h"
#include "document/PictureLevels.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/DataExchange.h"
#include "settings/FontCombo.h"
#include "settings/FontFileDialog.h"
#include "settings/GlyphPreview.h"
#include "settings/PicturePanel.h"
#include "widgets/DialogUnits.h"
#include "widgets/Placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRawFont>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// Closed combo boxes and edits stand 14 units high.
constexpr int kFieldHeight = 14;

// The fallbacks as the settings file and the form's note hold them: a font
// file's path as it is, a face's name in UTF-8.
QStringList FallbackTexts(const std::vector<std::string>& fallbacks)
{
    QStringList texts;
    for (const std::string& stored : fallbacks)
        texts.append(QString::fromStdString(IsFontFilePath(stored) ? stored : Cp936ToUtf8(stored)));
    return texts;
}

// The range faces as the settings file and the form's note hold them:
// "U+F000-U+F2FF=FACE".
QStringList RangeFaceTexts(const std::vector<RangeFace>& rangeFaces)
{
    QStringList texts;
    for (const RangeFace& rangeFace : rangeFaces)
        texts.append(QString::fromStdString(RangeFaceText(rangeFace)));
    return texts;
}

// A face that can still draw: a font file that opens, a face installed.
bool CanDrawWith(const std::string& stored)
{
    return IsFontFilePath(stored) ? CZellDoc::FontFileProblem(stored, 0).empty() : CZellDoc::FaceExists(stored);
}

const QColor kPreviewBack(165, 181, 66);
const QColor kPreviewOn(0, 0, 0);
const QColor kPreviewOff(148, 156, 66);
constexpr int kPreviewDotStyle = 3;
constexpr int kStartCell = 16;
// The least room of the preview, right of the frames and above its note.
const QRect kPreviewColumn = DialogRect(230, 21, 128, 164);
const QRect kNoteRect = DialogRect(230, 188, 128, 10);

// Frames and labels sit behind the controls they frame and take no input.
QWidget* AddFrame(QWidget* pParent, const QString& strTitle, const QRect& rect)
{
    auto* pGroup = new QGroupBox(strTitle, pParent);
    pGroup->setGeometry(rect);
    pGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    pGroup->setFocusPolicy(Qt::NoFocus);
    pGroup->lower();
    return pGroup;
}

QWidget* AddLabel(QWidget* pParent, const QString& strText, const QRect& rect)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setGeometry(rect);
    pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pLabel;
}

// The face a font draws hanzi in, after fontconfig's aliases and fallbacks.
QString HanziFace(const QFont& font)
{
    // Lays out a single hanzi and asks the resulting glyph run which font it really uses. With no
    // run at all, the family that was asked for is the answer.
    QTextLayout layout(QStringLiteral("包"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? font.family() : runs.first().rawFont().familyName();
}

QString SizeText(int cx, int cy)
{
    // Width comes first: 16 and 18 give "16*18".
    return QStringLiteral("%1*%2").arg(cx).arg(cy);
}

int ClampCell(int n)
{
    // 0 and negative sides become 1, so a cell has at least one dot in each direction.
    return std::clamp(n, 1, kMaxCellSide);
}

// A path as the file system takes it.
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

CZellView::CZellView(CZellDoc& doc, QWidget* pParent) : QWidget(pParent), m_doc(doc)
{
    setObjectName(QStringLiteral("settingsForm"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(DialogRect(0, 0, 365, 206).size());
    // Controls in tab order.
    CreateCellControls();
    CreateFontNameAndSize();
    CreateScanOrderControls();
    CreateFontOptions();
    CreateAlignControls();
    // A picture's choices stand where the font's are, which it does not use.
    m_picturePanel = Place(new CPicturePanel(m_doc, this), DialogRect(7, 7, 217, 115), "picturePanel");
    m_picturePanel->hide();
    ConnectControls();
    // The frame scrolls the form once its pane cuts into a control.
    setMinimumSize(childrenRect().bottomRight().x() + 1, childrenRect().bottomRight().y() + 1);
}

// The base class deletes the child widgets after this class's members are gone, so their
// connections are cut here. The search is recursive, which matters because editingFinished comes
// from the line edit inside the size box, not from a direct child of the form.
CZellView::~CZellView()
{
    // Closing the window takes the focus out of the size box while the
    // children still live; its slot must not run on a half-destroyed form.
    for (QObject* pChild : findChildren<QObject*>())
        pChild->disconnect(this);
}

void CZellView::CreateCellControls()
{
    auto makeCellField = [this](const QRect& rect, const char* pszName) {
        auto* pSpin = Place(new QSpinBox(this), rect, pszName);
        pSpin->setRange(1, kMaxCellSide);
        return pSpin;
    };
    m_spinWidth = makeCellField(DialogRect(145, 47, 31, kFieldHeight), "cellWidth");
    m_spinHeight = makeCellField(DialogRect(185, 47, 31, kFieldHeight), "cellHeight");
    m_preview = Place(new CGlyphPreview(this), DialogRect(230, 21, 108, 80), "preview");
    // However large the cell or the picture, the preview stays in the
    // column right of the frames, above its note.
    m_preview->SetBounds(kPreviewColumn.size());
    m_labelNoGlyph = Place(new QLabel(this), kNoteRect, "noGlyphNote");
    m_labelFallbacks = Place(new QLabel(this), DialogRect(120, 139, 104, 59), "fallbackNote");
    m_labelFallbacks->setWordWrap(true);
    m_labelFallbacks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelFallbacks->setToolTip(QStringLiteral("设置 > 后备字体绘出本字体所缺的字符"));
    m_labelFallbacks->hide();
    // Above the preview, which grows only right and down.
    m_textOnly.push_back(AddLabel(this, QStringLiteral("灰度"), DialogRect(231, 7, 17, 8)));
    m_cbPreviewBpp = Place(new QComboBox(this), DialogRect(250, 4, 40, kFieldHeight), "previewBpp");
    m_cbPreviewBpp->addItems(
        {QStringLiteral("1位"), QStringLiteral("2位"), QStringLiteral("4位"), QStringLiteral("8位")});
    m_cbPreviewBpp->setToolTip(QStringLiteral("预览每点的位数：1位为黑白，更多为灰度"));
    m_textOnly.insert(m_textOnly.end(), {m_spinWidth, m_spinHeight, m_cbPreviewBpp});
}

void CZellView::CreateFontNameAndSize()
{
    m_cbFont = Place(new CFontCombo(this), DialogRect(15, 34, 86, kFieldHeight), "fontName");

    m_cbSize = Place(new QComboBox(this), DialogRect(51, 57, 48, kFieldHeight), "fontSize");
    m_cbSize->setEditable(true);
    m_cbSize->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would turn a typed "8" into "80".
    m_cbSize->setCompleter(nullptr);

    m_cbSize->addItems({"12", "16", "24", "32", "40", "48", "56", "64", "72", "80", "88", "96"});
    m_textOnly.insert(m_textOnly.end(), {m_cbFont, m_cbSize});
}

void CZellView::CreateScanOrderControls()
{
    AddFrame(this, QStringLiteral("方向设置"), DialogRect(7, 132, 109, 67));
    // A text's position becomes its button's id, and that id is what UpdateData exchanges with
    // m_settings.scanOrder. Reordering the texts would therefore change what each choice selects.
    static const char* const kTexts[] = {"横向取模，高位在左", "横向取模，高位在右", "纵向取模，高位在上",
                                         "纵向取模，高位在下"};
    static const QRect kRects[] = {DialogRect(18, 148, 84, 10), DialogRect(18, 160, 84, 10),
                                   DialogRect(18, 172, 84, 10), DialogRect(18, 184, 84, 10)};
    m_groupScanOrder = CreateRadioGroup(kTexts, kRects, "scanOrder");
}

void CZellView::CreateFontOptions()
{
    m_textOnly.push_back(AddFrame(this, QStringLiteral("字体设置"), DialogRect(7, 7, 107, 113)));
    m_checkStrikeOut = Place(new QCheckBox(QStringLiteral("删除线"), this), DialogRect(14, 101, 39, 10), "strikeOut");
    m_checkUnderline = Place(new QCheckBox(QStringLiteral("下划线"), this), DialogRect(61, 102, 39, 10), "underline");
    m_cbWeight = Place(new QComboBox(this), DialogRect(51, 77, 48, kFieldHeight), "fontWeight");
    for (int i = 0; i <= 9; ++i)
        m_cbWeight->addItem(QString::number(i));
    m_editDefaultSize = Place(new QLineEdit(this), DialogRect(157, 27, 40, kFieldHeight), "measuredSize");
    m_editDefaultSize->setReadOnly(true);
    m_textOnly.insert(m_textOnly.end(), {m_checkStrikeOut, m_checkUnderline, m_cbWeight, m_editDefaultSize,
                                         AddLabel(this, QStringLiteral("点阵数"), DialogRect(18, 61, 25, 8)),
                                         AddFrame(this, QStringLiteral("尺寸设置"), DialogRect(117, 13, 107, 52)),
                                         AddLabel(this, QStringLiteral("默认"), DialogRect(126, 31, 17, 8)),
                                         AddLabel(this, QStringLiteral("取模"), DialogRect(125, 51, 17, 8)),
                                         AddLabel(this, QStringLiteral("*"), DialogRect(177, 51, 8, 8))});
}

void CZellView::CreateAlignControls()
{
    m_textOnly.push_back(AddFrame(this, QStringLiteral("对齐设置"), DialogRect(118, 69, 107, 40)));
    static const char* const kTexts[] = {"左上", "左下", "右上", "右下"};
    static const QRect kRects[] = {DialogRect(124, 81, 32, 10), DialogRect(124, 93, 32, 10),
                                   DialogRect(171, 81, 32, 10), DialogRect(171, 93, 32, 10)};
    m_groupAlign = CreateRadioGroup(kTexts, kRects, "align");
    m_checkFit = Place(new QCheckBox(QStringLiteral("整体适配取模范围"), this), DialogRect(124, 113, 96, 10), "fit");
    m_checkFit->setToolTip(QStringLiteral("按全部字形的墨迹统一放置，必要时减小字号，使每个点都在取模范围之内"));
    m_checkInvert = Place(new QCheckBox(QString::fromStdString(Cp936ToUtf8(InvertTitle())), this),
                          DialogRect(124, 125, 96, 10), "invert");
    m_checkInvert->setToolTip(QStringLiteral("字模数据取反：亮点为0；与导出的同一设置"));

    m_checkIncludeAt = Place(new QCheckBox(QStringLiteral("包括@"), this), DialogRect(49, 20, 36, 10),
                             "includeVertical");
    m_textOnly.insert(m_textOnly.end(),
                      {m_checkFit, m_checkIncludeAt, AddLabel(this, QStringLiteral("字体"), DialogRect(19, 20, 17, 8)),
                       AddLabel(this, QStringLiteral("字重"), DialogRect(22, 79, 17, 8))});
    for (QAbstractButton* pButton : m_groupAlign->buttons())
        m_textOnly.push_back(pButton);
}

// Both arrays must hold four entries, matched by position. Buttons get the ids 0 to 3 and names
// made of the prefix and the id, such as "align2"; the group and the buttons belong to the form.
QButtonGroup* CZellView::CreateRadioGroup(const char* const* ppszTexts, const QRect* pRects, const char* pszName)
{
    auto* pGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(pszName) + QByteArray::number(i);
        auto* pButton = Place(new QRadioButton(QString::fromUtf8(ppszTexts[i]), this), pRects[i], name.constData());
        pGroup->addButton(pButton, i);
    }
    return pGroup;
}

void CZellView::ConnectControls()
{
    connect(m_cbFont, &QComboBox::currentIndexChanged, this, &CZellView::OnSelchangeFontName);
    connect(m_checkStrikeOut, &QCheckBox::clicked, this, &CZellView::OnOptionChanged);
    connect(m_checkUnderline, &QCheckBox::clicked, this, &CZellView::OnOptionChanged);
    connect(m_checkFit, &QCheckBox::clicked, this, &CZellView::OnOptionChanged);
    connect(m_checkInvert, &QCheckBox::clicked, this, &CZellView::OnOptionChanged);
    connect(m_cbWeight, &QComboBox::currentIndexChanged, this, &CZellView::OnOptionChanged);
    connect(m_cbSize, &QComboBox::activated, this, &CZellView::OnSelchangeFontSize);
    connect(m_cbSize->lineEdit(), &QLineEdit::editingFinished, this, &CZellView::OnKillfocusFontSize);
    connect(m_groupScanOrder, &QButtonGroup::idClicked, this, &CZellView::OnOptionChanged);
    connect(m_groupAlign, &QButtonGroup::idClicked, this, &CZellView::OnOptionChanged);
    // Every keystroke in a cell field applies at once.
    connect(m_spinWidth, &QSpinBox::valueChanged, this, &CZellView::OnOptionChanged);
    connect(m_spinHeight, &QSpinBox::valueChanged, this, &CZellView::OnOptionChanged);
    connect(m_checkIncludeAt, &QCheckBox::clicked, this, &CZellView::OnIncludeVertical);
    connect(m_cbPreviewBpp, &QComboBox::currentIndexChanged, this, &CZellView::OnOptionChanged);
}

void CZellView::UpdateData(bool bSave)
{
    // The controls themselves are bound once, at construction.
    DataExchange::Check(bSave, m_checkStrikeOut, m_settings.bStrikeOut);
    DataExchange::Check(bSave, m_checkUnderline, m_settings.bUnderline);
    DataExchange::Check(bSave, m_checkFit, m_settings.bFit);
    DataExchange::Check(bSave, m_checkInvert, m_settings.bInvert);
    DataExchange::ComboIndex(bSave, m_cbWeight, m_settings.nWeightIndex);
    DataExchange::ComboText(bSave, m_cbSize, m_strSize);
    DataExchange::Radio(bSave, m_groupScanOrder, m_settings.scanOrder);
    DataExchange::Text(bSave, m_editDefaultSize, m_strDefaultSize);
    DataExchange::Radio(bSave, m_groupAlign, m_settings.align);
    DataExchange::Int(bSave, m_spinWidth, m_settings.cell.nWidth, 1, kMaxCellSide);
    DataExchange::Int(bSave, m_spinHeight, m_settings.cell.nHeight, 1, kMaxCellSide);
    DataExchange::Check(bSave, m_checkIncludeAt, m_bIncludeAt);
    DataExchange::ComboIndex(bSave, m_cbPreviewBpp, m_nPreviewBppIndex);
}

// Brings controls, members and preview to one starting state in a fixed order: defaults out to the
// controls, the start font and cell set, then everything read back. The flag goes up last, so that
// none of the signals raised on the way reaches the document.
void CZellView::OnInitialUpdate()
{
    UpdateData(false);
    // The first-update guard is still down: this applies nothing.
    OnUpdate(nullptr);
    // The transfer widened the fields to show the start value 0.
    m_spinWidth->setRange(1, kMaxCellSide);
    m_spinHeight->setRange(1, kMaxCellSide);

    m_preview->SetDotStyle(kPreviewDotStyle);
    m_preview->SetRows(kStartCell);
    m_preview->SetColumns(kStartCell);
    m_preview->SetColors(kPreviewBack, kPreviewOn, kPreviewOff);
    m_preview->FitToMatrix();

    const int nFace = m_cbFont->findText(QStringLiteral("宋体"), Qt::MatchStartsWith);
    if (nFace >= 0) {
        // Without the blocker the index change would run OnSelchangeFontName in the middle of the
        // setup.
        const QSignalBlocker blocker(m_cbFont);
        m_cbFont->setCurrentIndex(nFace);
    }
    // This is -1 when no item begins with that name; the name itself is kept all the same and is
    // what FormSettings passes on.
    m_nFaceItem = nFace;
    m_strFaceName = QStringLiteral("宋体");

    // The Song faces draw "@" as a blob at this size: it comes from a Latin
    // face, the hanzi still from the face that draws them in the rest of
    // the form.
    QFont fontAt = font();
    fontAt.setFamilies({QStringLiteral("DejaVu Sans"), HanziFace(font())});
    m_checkIncludeAt->setFont(fontAt);

    // Each call may raise valueChanged, but ApplySettings still returns at its guard. The read
    // that follows replaces the 0 x 0 cell in m_settings with 16 x 16.
    m_spinWidth->setValue(kStartCell);
    m_spinHeight->setValue(kStartCell);
    UpdateData(true);

    // No settings are applied yet, so the preview shows unlit dots only.
    m_nPreviewWidth = m_settings.cell.nWidth;
    m_nPreviewHeight = m_settings.cell.nHeight;
    m_preview->SetMatrix(nullptr);
    m_bInitialized = true;
}

void CZellView::OnUpdate(IDocView*)
{
    // With a text source, a size typed into the size box counts even before
    // the box loses the focus, cell included, as if it were confirmed; a
    // cell typed into the fields is kept otherwise, so the run writes the
    // cell the preview shows. A bitmap source shows its own size instead,
    // and a number typed for the picture counts before its pause is over.
    if (m_bInitialized && m_doc.GetSourceKind() == SourceKind::Bitmap)
        m_picturePanel->ApplyPending();
    if (m_bInitialized && m_doc.GetSourceKind() == SourceKind::Text && m_cbSize->currentText() != m_strSize)
        TakeFontSize(m_cbSize->currentText());
    else
        ApplySettings();
}

GlyphSettings CZellView::FormSettings() const
{
    GlyphSettings settings = m_settings;
    settings.strFaceName = Utf8ToCp936(m_strFaceName.toStdString());
    settings.strFontFile = LocalPath(m_strFontFile);
    settings.nFaceIndex = 0;
    settings.nSize = LeadingInt(m_strSize);
    // No weight selected reads as -1.
    settings.nWeightIndex = std::clamp(m_settings.nWeightIndex, 0, 9);
    // A picture's colours have no polarity.
    if (TakesColours())
        settings.bInvert = false;
    return settings;
}

bool CZellView::TakesColours() const
{
    return m_doc.GetSourceKind() == SourceKind::Bitmap && m_doc.GetPictureConversion().colour != PixelColour::None;
}

void CZellView::SetFallbacks(std::vector<std::string> fallbacks, std::vector<RangeFace> rangeFaces)
{
    m_settings.fallbacks = std::move(fallbacks);
    m_settings.rangeFaces = std::move(rangeFaces);
    ShowFallbacks();
    ApplySettings();
}

void CZellView::SetScanOrder(ScanOrder order, bool bInvert)
{
    m_settings.scanOrder = order;
    // Colours have no polarity: the choice stays for dots.
    if (!TakesColours())
        m_settings.bInvert = bInvert;
    UpdateData(false);
    ApplySettings();
}

void CZellView::ShowFallbacks()
{
    const QStringList names = FallbackTexts(m_settings.fallbacks);
    const QStringList ranges = RangeFaceTexts(m_settings.rangeFaces);
    QStringList parts;
    if (!names.isEmpty())
        parts.append(QStringLiteral("后备字体：") + names.join(QStringLiteral("、")));
    if (!ranges.isEmpty())
        parts.append(QStringLiteral("范围字体：") + ranges.join(QStringLiteral("、")));
    m_labelFallbacks->setText(parts.join(u'\n'));
    m_labelFallbacks->setVisible(!parts.isEmpty() && m_doc.GetSourceKind() != SourceKind::Bitmap);
}

int CZellView::PreviewBpp() const
{
    // Indices 0 to 3 give 1, 2, 4 and 8 bits. An index of -1, no selection, counts as 0 and gives
    // 1 bit.
    return 1 << std::clamp(m_nPreviewBppIndex, 0, 3);
}

void CZellView::ApplySettings()
{
    if (!m_bInitialized)
        return;
    UpdateData(true);
    ShowSourceControls();
    if (m_doc.GetSourceKind() == SourceKind::Bitmap) {
        // Only alignment and scan order reach the document; the font stays.
        m_picturePanel->OnUpdate();
        m_checkInvert->setEnabled(!TakesColours());
        m_doc.ApplyGlyphSettings(FormSettings());
        ShowBitmapSize();
        ShowBitmapPreview();
        emit settingsApplied();
        return;
    }
    m_checkInvert->setEnabled(true);
    if (m_bBitmapCell) {
        // The fields showed a picture's size, no choice of the user's: a
        // text source starts from the font size again.
        m_settings.cell.nWidth = LeadingInt(m_strSize);
        m_settings.cell.nHeight = m_settings.cell.nWidth;
        m_bBitmapCell = false;
    }
    m_settings.cell.nWidth = ClampCell(m_settings.cell.nWidth);
    m_settings.cell.nHeight = ClampCell(m_settings.cell.nHeight);
    m_doc.ApplyGlyphSettings(FormSettings());
    RenderPreview();
    emit settingsApplied();
}

void CZellView::ShowSourceControls()
{
    const bool bPicture = m_doc.GetSourceKind() == SourceKind::Bitmap;
    if (m_picturePanel->isVisibleTo(this) == bPicture)
        return;
    for (QWidget* pControl : m_textOnly)
        pControl->setVisible(!bPicture);
    m_picturePanel->setVisible(bPicture);
    ShowFallbacks();
}

// One rendering supplies the measured size, the cell and the dots. The preview takes its
// dimensions from the returned glyph rather than from the form, so rows and columns fit the dots
// it is given.
void CZellView::RenderPreview()
{
    const RenderedGlyph glyph = m_doc.RenderGlyph(m_doc.GetCurChar(), FormSettings(), PreviewBpp());
    m_nMeasuredWidth = glyph.cxRef;
    m_nMeasuredHeight = glyph.cyRef;
    m_nPreviewWidth = glyph.cell.nWidth;
    m_nPreviewHeight = glyph.cell.nHeight;
    m_strDefaultSize = SizeText(m_nMeasuredWidth, m_nMeasuredHeight);
    // Brings the new measured size into its read-only field, and the limited cell back into the
    // spin boxes.
    UpdateData(false);

    m_preview->SetDotStyle(kPreviewDotStyle);
    m_preview->SetRows(m_nPreviewHeight);
    m_preview->SetColumns(m_nPreviewWidth);
    // Style, rows and columns have to be set before this, since it computes the control's size
    // from them. A 24 x 24 cell at zoom 1 gives 72 x 72 pixels plus edges, or less if the bounds
    // are smaller.
    m_preview->FitToMatrix();
    // The depth is set before the dots, so that the repaint SetMatrix asks for reads them as
    // levels of the right range.
    m_preview->SetBpp(glyph.bpp);
    // The preview copies the dots, so the local glyph may go when this method returns.
    m_preview->SetMatrix(glyph.dots.data());
    // The note appears only when the font itself is usable and lacks the character; in every other
    // case the empty text removes an earlier note.
    m_labelNoGlyph->setText(
        glyph.bNoGlyph && glyph.bUsableFont
            ? QStringLiteral("“%1”在此字体中没有字形").arg(QString::fromStdString(Cp936ToUtf8(m_doc.GetCurChar())))
            : QString());
}

void CZellView::ZoomPreview(int nSteps)
{
    m_preview->StepZoom(nSteps);
    m_preview->FitToMatrix();
    m_preview->update();
}

void CZellView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // The preview takes the room the pane gives right of the frames, its
    // note below it.
    const int nGap = kNoteRect.top() - kPreviewColumn.bottom();
    const int nNoteTop = std::max(kNoteRect.top(), height() - kNoteRect.height() - nGap);
    m_labelNoGlyph->move(kNoteRect.left(), nNoteTop);
    m_preview->SetBounds(QSize(std::max(kPreviewColumn.width(), width() - kPreviewColumn.left() - nGap),
                               std::max(kPreviewColumn.height(), nNoteTop - nGap - kPreviewColumn.top())));
    m_preview->FitToMatrix();
}

// Writes the picture's size into the cell and marks it as such, so that ApplySettings can tell it
// from a cell the user chose once the source is text again.
void CZellView::ShowBitmapSize()
{
    const Cell size = m_doc.GetBitmapSize();
    m_strDefaultSize = SizeText(size.nWidth, size.nHeight);
    m_settings.cell = size;
    m_bBitmapCell = true;
    UpdateData(false);
}

void CZellView::ShowBitmapPreview()
{
    const Cell size = m_doc.GetBitmapSize();
    const std::span<const std::uint8_t> matrix = m_doc.GetBitmapMatrix();
    // An empty picture keeps what the preview shows.
    if (size.nWidth <= 0 || size.nHeight <= 0 || matrix.empty())
        return;
    m_preview->SetRows(size.nHeight);
    m_preview->SetColumns(size.nWidth);
    m_preview->FitToMatrix();
    m_preview->SetBpp(1);
    m_preview->SetMatrix(matrix.data());
    m_labelNoGlyph->clear();
    // Grey levels and colours as the display shows what is written.
    if (AsksForPixels(m_doc.GetPictureConversion()))
        ShowPictureView();
}

void CZellView::ShowPictureView()
{
    const PictureView view = m_doc.GetPictureView(FormSettings());
    const std::size_t nCount = static_cast<std::size_t>(view.nWidth) * static_cast<std::size_t>(view.nHeight);
    if (nCount == 0 || view.rgba.size() < 4 * nCount)
        return;
    std::vector<QRgb> colours(nCount);
    for (std::size_t i = 0; i < nCount; ++i)
        colours[i] = qRgba(view.rgba[4 * i], view.rgba[4 * i + 1], view.rgba[4 * i + 2], view.rgba[4 * i + 3]);
    m_preview->SetRows(view.nHeight);
    m_preview->SetColumns(view.nWidth);
    m_preview->FitToMatrix();
    m_preview->SetColours(std::move(colours));
}

// Three kinds of item arrive here: the entry that asks for a file, a file listed earlier, and an
// installed face. If no file is taken, the box goes quietly back to m_nFaceItem and nothing is
// applied.
void CZellView::OnSelchangeFontName()
{
    const int nIndex = m_cbFont->currentIndex();
    if (m_cbFont->IsFileEntry(nIndex)) {
        if (!ChooseFontFile()) {
            m_cbFont->SelectQuietly(m_nFaceItem);
            return;
        }
    } else {
        // Empty for an installed face, which also ends the use of a file chosen before. It has to
        // be set first, as the name below depends on it.
        m_strFontFile = m_cbFont->FontFile(nIndex);
        m_strFaceName = m_strFontFile.isEmpty()
                            ? m_cbFont->currentText()
                            : QString::fromStdString(CZellDoc::FontFileFamily(LocalPath(m_strFontFile), 0));
    }
    m_nFaceItem = m_cbFont->currentIndex();
    ApplySettings();
}

bool CZellView::ChooseFontFile()
{
    const QString path = AskFontFile(this, QStringLiteral("fontFileDialog"));
    if (path.isEmpty())
        return false;
    const std::string strProblem = CZellDoc::FontFileProblem(LocalPath(path), 0);
    if (!strProblem.empty()) {
        QMessageBox::warning(this, QStringLiteral("字体文件"), path + "\n" + QString::fromStdString(strProblem));
        return false;
    }
    ShowFontFile(path);
    return true;
}

// Updates name, path and box but applies nothing; each path that leads here calls ApplySettings
// afterwards.
void CZellView::ShowFontFile(const QString& path)
{
    m_strFontFile = path;
    m_strFaceName = QString::fromStdString(CZellDoc::FontFileFamily(LocalPath(path), 0));
    m_cbFont->ShowFontFile(path);
    m_nFaceItem = m_cbFont->currentIndex();
}

// The check comes first, so on a problem the font in use stays and the returned text says why.
QString CZellView::UseFontFile(const QString& path)
{
    const std::string strProblem = CZellDoc::FontFileProblem(LocalPath(path), 0);
    if (!strProblem.empty())
        return QString::fromStdString(strProblem);
    ShowFontFile(path);
    ApplySettings();
    return QString();
}

void CZellView::SaveChoices(QSettings& store) const
{
    store.beginGroup(QStringLiteral("form"));
    store.setValue(QStringLiteral("face"), m_strFaceName);
    store.setValue(QStringLiteral("fontFile"), m_strFontFile);
    store.setValue(QStringLiteral("size"), m_strSize);
    store.setValue(QStringLiteral("weight"), m_settings.nWeightIndex);
    store.setValue(QStringLiteral("underline"), m_settings.bUnderline);
    store.setValue(QStringLiteral("strikeOut"), m_settings.bStrikeOut);
    store.setValue(QStringLiteral("scanOrder"), ToInt(m_settings.scanOrder));
    store.setValue(QStringLiteral("invert"), m_settings.bInvert);
    store.setValue(QStringLiteral("align"), static_cast<int>(m_settings.align));
    store.setValue(QStringLiteral("width"), m_settings.cell.nWidth);
    store.setValue(QStringLiteral("height"), m_settings.cell.nHeight);
    store.setValue(QStringLiteral("fallbacks"), FallbackTexts(m_settings.fallbacks));
    store.setValue(QStringLiteral("rangeFaces"), RangeFaceTexts(m_settings.rangeFaces));
    store.endGroup();
    m_picturePanel->SaveChoices(store);
}

void CZellView::RestoreChoices(const QSettings& store)
{
    const auto value = [&store](const char* pszKey, const QVariant& fallback) {
        return store.value(QStringLiteral("form/") + QLatin1String(pszKey), fallback);
    };
    const QString fontFile = value("fontFile", QString()).toString();
    const int nFace = m_cbFont->findText(value("face", m_strFaceName).toString(), Qt::MatchExactly);
    if (!fontFile.isEmpty() && CZellDoc::FontFileProblem(LocalPath(fontFile), 0).empty()) {
        ShowFontFile(fontFile);
    } else if (nFace >= 0 && m_cbFont->FontFile(nFace).isEmpty() && !m_cbFont->IsFileEntry(nFace)) {
        m_cbFont->SelectQuietly(nFace);
        m_nFaceItem = nFace;
        m_strFaceName = m_cbFont->itemText(nFace);
    }
    m_strSize = value("size", m_strSize).toString();
    m_settings.nWeightIndex = std::clamp(value("weight", m_settings.nWeightIndex).toInt(), 0, 9);
    m_settings.bUnderline = value("underline", m_settings.bUnderline).toBool();
    m_settings.bStrikeOut = value("strikeOut", m_settings.bStrikeOut).toBool();
    FromInt<kPackedScanOrderCount>(value("scanOrder", ToInt(m_settings.scanOrder)).toInt(), m_settings.scanOrder);
    m_settings.bInvert = value("invert", m_settings.bInvert).toBool();
    const int nAlign = value("align", static_cast<int>(m_settings.align)).toInt();
    if (m_groupAlign->button(nAlign))
        m_settings.align = static_cast<Align>(nAlign);
    m_settings.cell.nWidth = std::clamp(value("width", m_settings.cell.nWidth).toInt(), 1, kMaxCellSide);
    m_settings.cell.nHeight = std::clamp(value("height", m_settings.cell.nHeight).toInt(), 1, kMaxCellSide);
    m_settings.fallbacks.clear();
    // A font file stays while it can be drawn with, a face while installed.
    for (const QString& name : value("fallbacks", QStringList()).toStringList()) {
        const std::string stored = IsFontFilePath(name.toStdString()) ? name.toStdString()
                                                                      : Utf8ToCp936(name.toStdString());
        if (CanDrawWith(stored))
            m_settings.fallbacks.push_back(stored);
    }
    m_settings.rangeFaces.clear();
    for (const QString& text : value("rangeFaces", QStringList()).toStringList()) {
        std::optional<RangeFace> rangeFace = ParseRangeFace(text.toStdString());
        if (rangeFace && CanDrawWith(rangeFace->second) &&
            m_settings.fallbacks.size() + m_settings.rangeFaces.size() < kMaxFallbacks)
            m_settings.rangeFaces.push_back(std::move(*rangeFace));
    }
    ShowFallbacks();
    UpdateData(false);
    ApplySettings();
    m_picturePanel->RestoreChoices(store);
}

// Serves signals with different arguments; Qt drops them, and the values are read from the
// controls instead.
void CZellView::OnOptionChanged()
{
    ApplySettings();
}

void CZellView::OnSelchangeFontSize(int nIndex)
{
    TakeFontSize(m_cbSize->itemText(nIndex));
}

void CZellView::OnKillfocusFontSize()
{
    // Opening the list moves the focus into it for as long as it is open;
    // that is not leaving the field.
    if (QApplication::activePopupWidget() == m_cbSize->view()->window())
        return;
    TakeFontSize(m_cbSize->currentText());
}

void CZellView::TakeFontSize(const QString& strSize)
{
    // The box shows the size in use, and the cell follows it: a square of
    // the size in pixels. A size that is no number of at least 1 changes
    // nothing; one beyond the largest cell becomes it. Either is said.
    const int nTyped = LeadingInt(strSize);
    if (nTyped < 1) {
        // Puts the size in use back into the box before applying; otherwise ApplySettings would
        // read the rejected text into m_strSize.
        UpdateData(false);
        ApplySettings();
        emit statusMessage(QStringLiteral("点阵数“%1”无效，须为1到%2的整数；仍为%3")
                               .arg(strSize.trimmed())
                               .arg(kMaxCellSide)
                               .arg(m_strSize));
        return;
    }
    const int nSize = ClampCell(nTyped);
    // Limiting is not the only reason for the note: text that reads as 24 but is not exactly "24"
    // once trimmed is reported too, since the box will show something else than was typed.
    if (nSize != nTyped || QString::number(nTyped) != strSize.trimmed())
        emit statusMessage(
            QStringLiteral("点阵数“%1”已改为%2（1到%3）").arg(strSize.trimmed()).arg(nSize).arg(kMaxCellSide));
    m_strSize = QString::number(nSize);
    // Size and cell change together and go to the controls before the apply: 24 gives a 24 x 24
    // cell, replacing one set by hand.
    m_settings.cell = {nSize, nSize};
    UpdateData(false);
    ApplySettings();
}

// Changes which faces are offered, not the font drawn with, so nothing is applied. The chosen item
// may stand at another index in the changed list, so it is read again for OnSelchangeFontName to
// return to.
void CZellView::OnIncludeVertical()
{
    UpdateData(true);
    m_cbFont->SetIncludeVertical(m_bIncludeAt);
    m_nFaceItem = m_cbFont->currentIndex();
}
