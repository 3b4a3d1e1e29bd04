#include "shell/PhrasePane.h"

#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/GlyphPreview.h"
#include "settings/ZellView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {

struct Preset {
    int nWidth;
    int nHeight;
};
constexpr Preset kPresets[] = {{128, 64}, {128, 32}, {96, 16}, {128, 128}, {240, 320}};

// A typical OLED: blue-white lit dots on a near-black glass.
const QColor kGlass(16, 20, 28);
const QColor kLit(120, 200, 255);
const QColor kUnlit(28, 34, 46);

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
        pSpin->setRange(1, 1024);
        pSpin->setValue(nValue);
        pSpin->setEnabled(false);
        return pSpin;
    };
    m_spinWidth = makeSide("phraseWidth", kPresets[0].nWidth);
    m_spinHeight = makeSide("phraseHeight", kPresets[0].nHeight);
    m_preview = new CGlyphPreview(this);
    m_preview->setObjectName(QStringLiteral("phrasePreview"));
    m_preview->SetDotStyle(3);
    m_preview->SetColors(kGlass, kLit, kUnlit);
    m_preview->SetBounds(QSize(400, 400));

    auto* pSizeRow = new QHBoxLayout;
    pSizeRow->addWidget(m_cbDisplay);
    pSizeRow->addWidget(m_spinWidth);
    pSizeRow->addWidget(m_spinHeight);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("短语"), m_editText);
    pLayout->addRow(QStringLiteral("显示屏"), pSizeRow);
    pLayout->addRow(m_preview);

    connect(m_editText, &QLineEdit::textChanged, this, &CPhrasePane::Refresh);
    connect(m_cbDisplay, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        const bool bCustom = nIndex >= static_cast<int>(std::size(kPresets));
        m_spinWidth->setEnabled(bCustom);
        m_spinHeight->setEnabled(bCustom);
        if (!bCustom) {
            m_spinWidth->setValue(kPresets[nIndex].nWidth);
            m_spinHeight->setValue(kPresets[nIndex].nHeight);
        }
        Refresh();
    });
    connect(m_spinWidth, &QSpinBox::valueChanged, this, &CPhrasePane::Refresh);
    connect(m_spinHeight, &QSpinBox::valueChanged, this, &CPhrasePane::Refresh);
}

Cell CPhrasePane::DisplaySize() const
{
    return {m_spinWidth->value(), m_spinHeight->value()};
}

void CPhrasePane::Refresh()
{
    m_picture = PreviewPhrase(m_doc, Utf8ToCp936(m_editText->text().toStdString()), m_form.FormSettings(),
                              DisplaySize());
    m_preview->SetRows(m_picture.size.nHeight);
    m_preview->SetColumns(m_picture.size.nWidth);
    m_preview->FitToMatrix();
    m_preview->SetMatrix(m_picture.dots.data());
}
