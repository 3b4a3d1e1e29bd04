/*
 * Draws a phrase as a display of a chosen size would show it. Text, display and size changes all
 * lead to Refresh, which hands the phrase, Look and DisplaySize to PreviewPhrase, keeps the result
 * in m_picture and updates the view and the label. Panel and zoom go straight to the view and
 * leave m_picture as it is, so CopyPicture takes the view's image while SavePicture writes
 * m_picture. The constructor draws nothing: the picture is first made by the first Refresh.
 */
#include "shell/PhrasePane.h"

#include "document/DisplayTarget.h"
#include "document/GlyphFile.h"
#include "document/ZellDoc.h"
#include "files/OutputFile.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/DisplayView.h"
#include "shell/ExportDialog.h"
#include "shell/NoteTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>

namespace {

struct Preset {
    int nWidth;
    int nHeight;
};
// The position here is the row in the combo box and the number SaveChoices stores, so reordering
// changes what a stored choice means. The row after the last preset is the custom one, and the
// first preset gives the starting sides.
constexpr Preset kPresets[] = {{128, 64}, {128, 32}, {96, 16}, {128, 128}, {240, 320}};

}  // namespace

CPhrasePane::CPhrasePane(CZellDoc& doc, const CZellView& form, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_form(form)
{
    setObjectName(QStringLiteral("phrasePane"));
    m_editText = new QLineEdit(QStringLiteral("你好，世界"), this);
    m_editText->setObjectName(QStringLiteral("phraseText"));
    m_cbDisplay = new QComboBox(this);
    m_cbDisplay->setObjectName(QStringLiteral("phraseDisplay"));
    for (const Preset& preset : kPresets)
        m_cbDisplay->addItem(QStringLiteral("%1x%2").arg(preset.nWidth).arg(preset.nHeight));
    m_cbDisplay->addItem(QStringLiteral("自定义"));
    auto makeSide = [this](const char* pszName, int nValue) {
        auto* pSpin = new QSpinBox(this);
        pSpin->setObjectName(QString::fromLatin1(pszName));
        // The range goes first: a new QSpinBox runs from 0 to 99 and would cut the first preset's
        // 128 to 99.
        pSpin->setRange(1, 1024);
        pSpin->setValue(nValue);
        pSpin->setEnabled(false);
        return pSpin;
    };
    m_spinWidth = makeSide("phraseWidth", kPresets[0].nWidth);
    m_spinHeight = makeSide("phraseHeight", kPresets[0].nHeight);
    m_labelLook = new QLabel(this);
    m_labelLook->setObjectName(QStringLiteral("phraseLook"));
    m_labelLook->setWordWrap(true);
    // Has no parent until setWidget below hands it to the scroll area, which then owns it. It must
    // exist before CreateViewControls, which reads its zoom and connects to it.
    m_view = new CDisplayView;
    m_view->setObjectName(QStringLiteral("phrasePreview"));
    // A large display at a high zoom scrolls.
    auto* pScroll = new QScrollArea(this);
    pScroll->setObjectName(QStringLiteral("phraseScroll"));
    pScroll->setWidget(m_view);
    pScroll->setMinimumSize(260, 140);

    auto* pSizeRow = new QHBoxLayout;
    pSizeRow->addWidget(m_cbDisplay);
    pSizeRow->addWidget(m_spinWidth);
    pSizeRow->addWidget(m_spinHeight);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("短语"), m_editText);
    pLayout->addRow(QStringLiteral("显示屏"), pSizeRow);
    auto* pViewRow = new QHBoxLayout;
    CreateViewControls(pViewRow);
    pLayout->addRow(QStringLiteral("外观"), pViewRow);
    pLayout->addRow(m_labelLook);
    pLayout->addRow(pScroll);

    connect(m_editText, &QLineEdit::textChanged, this, &CPhrasePane::Refresh);
    connect(m_cbDisplay, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        const bool bCustom = nIndex >= static_cast<int>(std::size(kPresets));
        m_spinWidth->setEnabled(bCustom);
        m_spinHeight->setEnabled(bCustom);
        if (!bCustom) {
            // A side that changes draws by its own signal, so going from 128x64 to 240x320 passes
            // through 240x64. The Refresh at the end runs whether or not a side changed.
            m_spinWidth->setValue(kPresets[nIndex].nWidth);
            m_spinHeight->setValue(kPresets[nIndex].nHeight);
        }
        Refresh();
    });
    connect(m_spinWidth, &QSpinBox::valueChanged, this, &CPhrasePane::Refresh);
    connect(m_spinHeight, &QSpinBox::valueChanged, this, &CPhrasePane::Refresh);
}

void CPhrasePane::CreateViewControls(QLayout* pRow)
{
    m_cbPanel = new QComboBox(this);
    m_cbPanel->setObjectName(QStringLiteral("phrasePanel"));
    for (const DisplayPanel& panel : DisplayPanels())
        m_cbPanel->addItem(QString::fromUtf8(panel.pszName));
    connect(m_cbPanel, &QComboBox::currentIndexChanged, this,
            [this](int n) { m_view->SetPanel(DisplayPanels()[static_cast<std::size_t>(std::max(n, 0))]); });
    m_spinZoom = new QSpinBox(this);
    m_spinZoom->setObjectName(QStringLiteral("phraseZoom"));
    m_spinZoom->setRange(1, CDisplayView::kMaxZoom);
    m_spinZoom->setSuffix(QStringLiteral("x"));
    m_spinZoom->setValue(m_view->Zoom());
    connect(m_spinZoom, &QSpinBox::valueChanged, m_view, &CDisplayView::SetZoom);
    auto* pCopy = new QPushButton(QStringLiteral("复制图片"), this);
    pCopy->setObjectName(QStringLiteral("phraseCopy"));
    connect(pCopy, &QPushButton::clicked, this, &CPhrasePane::CopyPicture);
    auto* pSave = new QPushButton(QStringLiteral("保存PNG..."), this);
    pSave->setObjectName(QStringLiteral("phraseSave"));
    connect(pSave, &QPushButton::clicked, this, &CPhrasePane::OnSave);
    for (QWidget* p : std::initializer_list<QWidget*>{m_cbPanel, m_spinZoom, pCopy, pSave})
        pRow->addWidget(p);
}

void CPhrasePane::CopyPicture() const
{
    QApplication::clipboard()->setImage(m_view->Image());
}

QString CPhrasePane::SavePicture(const QString& strPath) const
{
    OutputFile file(OutputFile::kRefuseSpecial, m_doc.InputFiles(Look().settings));
    const Outcome written = WritePhrasePicture(file, QFile::encodeName(strPath).toStdString(), m_picture, 1);
    if (written.Ok())
        return QString();
    // Both texts go into one arg call, so a path that contains %2 stays as it is instead of being
    // taken for a placeholder.
    return QStringLiteral("图片无法保存到 %1：\n%2").arg(strPath, WriteFailureReason(written));
}

void CPhrasePane::OnSave()
{
    const QString strPath = QFileDialog::getSaveFileName(this, QStringLiteral("保存PNG"), QString(),
                                                         QStringLiteral("PNG 图片 (*.png)"), nullptr,
                                                         QFileDialog::DontUseNativeDialog);
    if (strPath.isEmpty())
        return;
    const QString strFailure = SavePicture(strPath);
    if (!strFailure.isEmpty())
        QMessageBox::warning(this, QStringLiteral("保存PNG"), strFailure);
}

Cell CPhrasePane::DisplaySize() const
{
    return {m_spinWidth->value(), m_spinHeight->value()};
}

void CPhrasePane::SaveChoices(QSettings& store) const
{
    store.beginGroup(QStringLiteral("phrase"));
    store.setValue(QStringLiteral("text"), m_editText->text());
    store.setValue(QStringLiteral("display"), m_cbDisplay->currentIndex());
    store.setValue(QStringLiteral("width"), m_spinWidth->value());
    store.setValue(QStringLiteral("height"), m_spinHeight->value());
    store.setValue(QStringLiteral("panel"), m_cbPanel->currentIndex());
    store.setValue(QStringLiteral("zoom"), m_spinZoom->value());
    store.endGroup();
}

void CPhrasePane::RestoreChoices(const QSettings& store)
{
    // Spells the group out because beginGroup is not const and the store is; the keys match those
    // SaveChoices writes, such as phrase/width. A missing key gives the value the control has now.
    const auto value = [&store](const char* pszKey, const QVariant& fallback) {
        return store.value(QStringLiteral("phrase/") + QLatin1String(pszKey), fallback);
    };
    const auto index = [&value](QComboBox* pCombo, const char* pszKey) {
        const int n = value(pszKey, pCombo->currentIndex()).toInt();
        // A stored row outside the list is ignored and the present one kept; the spin boxes clip
        // theirs instead, a side of 5000 to 1024.
        if (n >= 0 && n < pCombo->count())
            pCombo->setCurrentIndex(n);
    };
    m_editText->setText(value("text", m_editText->text()).toString());
    // Goes before the sides, because the change handler enables them for the custom row and the
    // check below relies on that.
    index(m_cbDisplay, "display");
    // A preset sets the sides; a custom display keeps its own.
    if (m_spinWidth->isEnabled()) {
        m_spinWidth->setValue(value("width", m_spinWidth->value()).toInt());
        m_spinHeight->setValue(value("height", m_spinHeight->value()).toInt());
    }
    index(m_cbPanel, "panel");
    m_spinZoom->setValue(value("zoom", m_spinZoom->value()).toInt());
    // Also draws, so the last picture has every restored value even where no control changed and
    // no signal came.
    TakeExportChoices(store);
}

void CPhrasePane::TakeExportChoices(const QSettings& store)
{
    // Without this key m_exported stays as it was, and the phrase is still redrawn.
    if (store.contains(QStringLiteral("export/format"))) {
        // The dialog reads its own choices, so the two never disagree.
        CExportDialog dialog(m_doc, m_form.FormSettings());
        dialog.RestoreChoices(store);
        // The dialog is never shown and is gone after this block, while the look keeps its target
        // pointer, so the target must outlive the dialog.
        m_exported = PhraseLook{dialog.Settings(), dialog.Options(), dialog.SelectedTarget()};
    }
    Refresh();
}

PhraseLook CPhrasePane::Look() const
{
    // Starts from the form's settings at each call and takes just the scan order and inversion
    // from the exported ones. Copying all of m_exported->settings would hold the font and cell at
    // what they were when the export choices were read.
    PhraseLook look{m_form.FormSettings(), ExportOptions(), nullptr};
    if (m_exported) {
        look.options = m_exported->options;
        look.target = m_exported->target;
        look.settings.scanOrder = m_exported->settings.scanOrder;
        look.settings.bInvert = m_exported->settings.bInvert;
    }
    return look;
}

QString CPhrasePane::LookText() const
{
    if (!m_exported)
        return QStringLiteral("按设置的取模方式显示");
    const std::string_view label = m_exported->options.format->label;
    const QString strFormat = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    // Asked before the target, so a proportional export that also has a target is named by its
    // layout.
    if (WritesProportional(m_exported->options))
        return QStringLiteral("按导出格式“%1”显示：字框与步进排列").arg(strFormat);
    if (m_exported->target) {
        const std::string_view target = m_exported->target->strLabel;
        return QStringLiteral("按导出格式“%1”显示：%2")
            .arg(strFormat, QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())));
    }
    return QStringLiteral("按导出格式“%1”显示：%2%3")
        .arg(strFormat, QString::fromStdString(Cp936ToUtf8(ScanOrderTitle(m_exported->settings.scanOrder))),
             m_exported->settings.bInvert ? QStringLiteral("，取反") : QString());
}

void CPhrasePane::Refresh()
{
    // toStdString gives UTF-8, so the text is converted to code page 936 before it goes to
    // PreviewPhrase.
    m_picture = PreviewPhrase(m_doc, Utf8ToCp936(m_editText->text().toStdString()), Look(), DisplaySize());
    m_view->SetPicture(m_picture);
    m_labelLook->setText(LookText());
}
