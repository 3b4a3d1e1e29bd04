/*
 * Lets the user choose how a picture is converted to dots or pixels, and keeps those choices in
 * step with the document. A change in a control reaches OnChanged, at once for lists and check
 * boxes and after a short typing pause for numbers and colour text; it builds a PictureConversion
 * from the controls and hands it to the document. OnUpdate goes the other way and shows the
 * document's conversion with signals blocked, so showing does not count as a change. The static
 * tables tie each list's index to its value, its stored key and its label. SaveChoices and
 * RestoreChoices carry the controls through QSettings.
 */
#include "settings/PicturePanel.h"

#include "document/GlyphSettings.h"
#include "document/PixelColour.h"
#include "document/ZellDoc.h"
#include "widgets/DialogUnits.h"
#include "widgets/Placement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kFieldHeight = 14;
// A typed number waits this long for the next key before it applies.
constexpr int kTypingPauseMs = 150;

// One entry of the depth list. Entries with a colour format all have nBpp 1, so the colour must be
// checked before nBpp is used to tell entries apart.
struct Depth {
    int nBpp;
    PixelColour colour;
    const char* pszLabel;
};
// The combo box is filled in this order and its index is used to look up the entry, so both must
// stay aligned. The first entry is also the fallback when nothing is selected or no entry matches.
constexpr Depth kDepths[] = {
    {1, PixelColour::None, "黑白 1位"}, {2, PixelColour::None, "灰度 2位"}, {4, PixelColour::None, "灰度 4位"},
    {8, PixelColour::None, "灰度 8位"}, {1, PixelColour::Rgb565, "RGB565"}, {1, PixelColour::Bgr565, "BGR565"},
    {1, PixelColour::Rgb332, "RGB332"}, {1, PixelColour::Rgb888, "RGB888"}, {1, PixelColour::Argb8888, "ARGB8888"},
};

// A value of the panel's lists, its name in the settings file and its label.
template <class Value>
struct Named {
    Value value;
    // Written to the settings and compared on restore; after a renamed key, a stored choice no
    // longer matches and is ignored.
    const char* pszKey;
    const char* pszLabel;
};
constexpr Named<Dither> kDithers[] = {
    {Dither::None, "none", "不抖动"},           {Dither::FloydSteinberg, "floyd-steinberg", "Floyd-Steinberg"},
    {Dither::Atkinson, "atkinson", "Atkinson"}, {Dither::Bayer4, "bayer4", "Bayer 4×4"},
    {Dither::Bayer8, "bayer8", "Bayer 8×8"},
};
constexpr Named<ResizeMode> kModes[] = {
    {ResizeMode::Fit, "fit", "适应"},
    {ResizeMode::Fill, "fill", "填满"},
    {ResizeMode::Stretch, "stretch", "拉伸"},
};

// A depth as the settings file names it: "1", "2", "4", "8" or the colour's name.
QString DepthKey(const Depth& depth)
{
    if (depth.colour == PixelColour::None)
        return QString::number(depth.nBpp);
    const std::string_view name = PixelColourName(depth.colour);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Index of the first matching entry, or -1; callers either test for -1 or turn it into 0.
template <class Table, class Match>
int IndexWhere(const Table& table, Match match)
{
    const auto it = std::find_if(std::begin(table), std::end(table), match);
    return it == std::end(table) ? -1 : static_cast<int>(it - std::begin(table));
}

template <class Value, std::size_t N>
int IndexOfKey(const Named<Value> (&table)[N], const QString& strKey)
{
    return IndexWhere(table, [&](const Named<Value>& n) { return strKey == QLatin1String(n.pszKey); });
}

template <class Value, std::size_t N>
int IndexOfValue(const Named<Value> (&table)[N], Value value)
{
    // An unknown value falls back to the first entry, unlike IndexOfKey, which reports -1 so that
    // a restore can keep the current choice.
    return std::max(IndexWhere(table, [&](const Named<Value>& n) { return n.value == value; }), 0);
}

template <class Value, std::size_t N>
QComboBox* MakeCombo(QWidget* pParent, const Named<Value> (&table)[N], const QRect& rect, const char* pszName)
{
    // Items are added in table order, so the combo's current index can be used directly as an
    // index into the table.
    auto* pCombo = Place(new QComboBox(pParent), rect, pszName);
    for (const Named<Value>& n : table)
        pCombo->addItem(QString::fromUtf8(n.pszLabel));
    return pCombo;
}

void AddLabel(QWidget* pParent, const QString& strText, const QRect& rect)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setGeometry(rect);
    pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ColourText(std::uint32_t nColour)
{
    // Masking drops the alpha byte and the width of 6 keeps leading zeros: 0xFF0000A0 becomes
    // "#0000A0".
    return QStringLiteral("#%1").arg(nColour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// "#RRGGBB" or "RRGGBB"; false for anything else.
bool ParseColour(const QString& strText, std::uint32_t& nColour)
{
    static const QRegularExpression pattern(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = pattern.match(strText.trimmed());
    // nColour is left untouched when the text does not match, so a caller can preset its fallback.
    if (match.hasMatch())
        nColour = match.captured(1).toUInt(nullptr, 16);
    return match.hasMatch();
}

// A stored number within [nMin, nMax]; false for anything else.
bool StoredInt(const QVariant& value, int nMin, int nMax, int& n)
{
    bool bOk = false;
    // Going through text handles values stored as strings as well as numbers; a missing key gives
    // an empty text, which fails to parse and leaves n unchanged.
    const int nValue = value.toString().toInt(&bOk);
    if (bOk && nValue >= nMin && nValue <= nMax)
        n = nValue;
    return bOk && nValue >= nMin && nValue <= nMax;
}

// A stored true or false; anything else keeps bValue.
void StoredBool(const QVariant& value, bool& bValue)
{
    const QString strText = value.toString().toLower();
    if (strText == QLatin1String("true") || strText == QLatin1String("false"))
        bValue = strText == QLatin1String("true");
}

}  // namespace

// The controls get their starting values before ConnectControls runs, so setting up the panel does
// not send a conversion to the document. EnableForDepth then has to be called by hand for the
// initial state.
CPicturePanel::CPicturePanel(CZellDoc& doc, QWidget* pParent) : QWidget(pParent), m_doc(doc)
{
    setObjectName(QStringLiteral("picturePanel"));
    auto* pFrame = new QGroupBox(QStringLiteral("图片设置"), this);
    pFrame->setGeometry(DialogRect(0, 0, 217, 118));
    pFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    pFrame->setFocusPolicy(Qt::NoFocus);
    CreateDepthRow();
    CreateDotRows();
    CreateSizeRow();
    CreateBackgroundRow();
    // The frame is a sibling of the controls, not their parent, so it is put at the bottom of the
    // stack to stay behind them.
    pFrame->lower();
    m_typed.setSingleShot(true);
    m_typed.setInterval(kTypingPauseMs);
    ConnectControls();
    EnableForDepth();
}

void CPicturePanel::CreateDepthRow()
{
    AddLabel(this, QStringLiteral("颜色"), DialogRect(9, 17, 20, 8));
    m_cbDepth = Place(new QComboBox(this), DialogRect(34, 14, 64, kFieldHeight), "pictureDepth");
    for (const Depth& depth : kDepths)
        m_cbDepth->addItem(QString::fromUtf8(depth.pszLabel));
    m_cbDepth->setToolTip(QStringLiteral("图片取为黑白点阵、亮度的灰度级，或按显示屏的颜色格式取每个像素"));
    m_checkSwap = Place(new QCheckBox(QStringLiteral("高字节在前"), this), DialogRect(106, 16, 70, 10),
                        "pictureSwapBytes");
    m_checkSwap->setToolTip(QStringLiteral("16位像素先存高字节，SPI显示屏多按此顺序接收"));
}

void CPicturePanel::CreateDotRows()
{
    AddLabel(this, QStringLiteral("阈值"), DialogRect(9, 35, 20, 8));
    m_spinThreshold = Place(new QSpinBox(this), DialogRect(34, 32, 40, kFieldHeight), "pictureThreshold");
    m_spinThreshold->setRange(0, 255);
    // Taken from a default PictureConversion, so the panel starts with the same value that
    // Conversion falls back to.
    m_spinThreshold->setValue(PictureConversion{}.nThreshold);
    m_spinThreshold->setToolTip(QStringLiteral("亮度低于阈值的点为亮点（墨）"));
    m_checkAuto = Place(new QCheckBox(QStringLiteral("自动"), this), DialogRect(80, 34, 40, 10),
                        "pictureAutoThreshold");
    m_checkAuto->setToolTip(QStringLiteral("按图片的亮度分布自动取阈值（大津法）"));
    AddLabel(this, QStringLiteral("抖动"), DialogRect(9, 53, 20, 8));
    m_cbDither = MakeCombo(this, kDithers, DialogRect(34, 50, 64, kFieldHeight), "pictureDither");
}

void CPicturePanel::CreateSizeRow()
{
    AddLabel(this, QStringLiteral("尺寸"), DialogRect(9, 71, 20, 8));
    const auto makeSide = [this](int x, const char* pszName) {
        auto* pSpin = Place(new QSpinBox(this), DialogRect(x, 68, 36, kFieldHeight), pszName);
        // 0 is the minimum, and a spin box shows its special text at the minimum, so 0 reads as
        // the picture's own size.
        pSpin->setRange(0, kMaxCellSide);
        pSpin->setSpecialValueText(QStringLiteral("原"));
        pSpin->setToolTip(QStringLiteral("缩放到的宽和高（1到%1点）；“原”为图片本身的尺寸").arg(kMaxCellSide));
        return pSpin;
    };
    m_spinWidth = makeSide(34, "pictureWidth");
    AddLabel(this, QStringLiteral("*"), DialogRect(72, 71, 6, 8));
    m_spinHeight = makeSide(78, "pictureHeight");
    m_cbResizeMode = MakeCombo(this, kModes, DialogRect(120, 68, 40, kFieldHeight), "pictureResizeMode");
    m_cbResizeMode->setToolTip(
        QStringLiteral("适应：整幅放入，余处为背景色；填满：裁去多出的部分；拉伸：不保持宽高比"));
}

void CPicturePanel::CreateBackgroundRow()
{
    AddLabel(this, QStringLiteral("背景"), DialogRect(9, 89, 20, 8));
    m_editBackground = Place(new QLineEdit(ColourText(PictureConversion{}.nBackground), this),
                             DialogRect(34, 86, 40, kFieldHeight), "pictureBackground");
    // The validator must let unfinished input through while typing, so it accepts 0 to 6 digits;
    // ParseColour is the stricter check for exactly 6.
    m_editBackground->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), m_editBackground));
    m_editBackground->setToolTip(QStringLiteral("透明像素下的颜色，#RRGGBB"));
    auto* pChoose = Place(new QPushButton(QStringLiteral("..."), this), DialogRect(76, 86, 16, kFieldHeight),
                          "pictureChooseBackground");
    connect(pChoose, &QPushButton::clicked, this, &CPicturePanel::OnChooseBackground);
    auto* pDefaults = Place(new QPushButton(QStringLiteral("默认"), this), DialogRect(166, 86, 40, kFieldHeight),
                            "pictureDefaults");
    pDefaults->setToolTip(QStringLiteral("恢复默认设置；单色位图恢复按其调色板取模"));
    connect(pDefaults, &QPushButton::clicked, this, &CPicturePanel::OnDefaults);
    m_labelPalette = Place(new QLabel(QStringLiteral("单色位图按其调色板取模；改动任一项即按此处设置转换"), this),
                           DialogRect(9, 104, 200, 9), "picturePaletteNote");
    m_labelPalette->hide();
}

void CPicturePanel::ConnectControls()
{
    for (QComboBox* pCombo : {m_cbDepth, m_cbDither, m_cbResizeMode})
        connect(pCombo, &QComboBox::currentIndexChanged, this, &CPicturePanel::OnChanged);
    for (QCheckBox* pCheck : {m_checkSwap, m_checkAuto})
        connect(pCheck, &QCheckBox::toggled, this, &CPicturePanel::OnChanged);
    // Each further change restarts the single-shot timer, so typing 128 quickly applies once, not
    // for 1, 12 and 128.
    connect(m_spinThreshold, &QSpinBox::valueChanged, this, [this] { m_typed.start(); });
    connect(m_spinWidth, &QSpinBox::valueChanged, this,
            [this] { OnSizeTyped(m_spinWidth, m_spinHeight, m_doc.GetBitmapSize().nHeight); });
    connect(m_spinHeight, &QSpinBox::valueChanged, this,
            [this] { OnSizeTyped(m_spinHeight, m_spinWidth, m_doc.GetBitmapSize().nWidth); });
    // textEdited fires for the user's typing but not for setText, so colours written by the panel
    // itself do not start the timer.
    connect(m_editBackground, &QLineEdit::textEdited, this, [this] {
        std::uint32_t nColour = 0;
        if (ParseColour(m_editBackground->text(), nColour))
            m_typed.start();
    });
    connect(&m_typed, &QTimer::timeout, this, &CPicturePanel::OnChanged);
}

// Keeps both sides zero or both non-zero. For a picture 300 dots high, typing a width of 100 while
// the height is 0 sets the height to 300; clearing the width to 0 clears the height as well. The
// blocker keeps the other box from calling back into this method.
void CPicturePanel::OnSizeTyped(QSpinBox* pTyped, QSpinBox* pOther, int nOwnSide)
{
    // Resizing takes both sides: the first side given starts the other at
    // the picture's own, and the own size is both at 0.
    const QSignalBlocker blocker(pOther);
    if (pTyped->value() == 0)
        pOther->setValue(0);
    else if (pOther->value() == 0)
        pOther->setValue(std::clamp(nOwnSide, 1, kMaxCellSide));
    m_typed.start();
}

std::uint32_t CPicturePanel::Background() const
{
    // Text that is not a complete colour, such as "#12", yields the default background.
    std::uint32_t nColour = PictureConversion{}.nBackground;
    ParseColour(m_editBackground->text(), nColour);
    return nColour;
}

// Builds the conversion from the controls alone. Settings the chosen depth does not use stay at
// their defaults, so the value left in a disabled threshold box, for instance, has no effect on
// the result.
PictureConversion CPicturePanel::Conversion() const
{
    PictureConversion conversion;
    // An empty selection has index -1; clamping it picks the first depth instead of reading before
    // the table.
    const Depth& depth = kDepths[std::clamp(m_cbDepth->currentIndex(), 0, static_cast<int>(std::size(kDepths)) - 1)];
    conversion.nBpp = depth.nBpp;
    conversion.colour = depth.colour;
    const bool bColour = depth.colour != PixelColour::None;
    if (!bColour && depth.nBpp == 1) {
        conversion.nThreshold = m_spinThreshold->value();
        conversion.bAutoThreshold = m_checkAuto->isChecked();
    }
    if (!bColour)
        conversion.dither = kDithers[std::max(m_cbDither->currentIndex(), 0)].value;
    // A size is passed on only when both sides are given; otherwise the default size fields stand.
    if (m_spinWidth->value() > 0 && m_spinHeight->value() > 0) {
        conversion.nResizeWidth = m_spinWidth->value();
        conversion.nResizeHeight = m_spinHeight->value();
    }
    conversion.resizeMode = kModes[std::max(m_cbResizeMode->currentIndex(), 0)].value;
    conversion.nBackground = Background();
    conversion.bSwapBytes = PixelBits(depth.colour) == 16 && m_checkSwap->isChecked();
    return conversion;
}

// Writes a conversion into the controls without triggering OnChanged. As the blocked signals
// cannot update the enabled states either, EnableForDepth is called at the end.
void CPicturePanel::Show(const PictureConversion& conversion)
{
    const auto blockers = BlockControls();
    // A colour format is matched by its colour alone, while the black-and-white and grey depths
    // share PixelColour::None and need nBpp as well.
    const int nDepth = IndexWhere(kDepths, [&](const Depth& d) {
        return d.colour == conversion.colour && (d.colour != PixelColour::None || d.nBpp == conversion.nBpp);
    });
    m_cbDepth->setCurrentIndex(std::max(nDepth, 0));
    // What the depth leaves unused the controls keep.
    if (conversion.colour == PixelColour::None && conversion.nBpp == 1) {
        m_spinThreshold->setValue(conversion.nThreshold);
        m_checkAuto->setChecked(conversion.bAutoThreshold);
    }
    if (conversion.colour == PixelColour::None)
        m_cbDither->setCurrentIndex(IndexOfValue(kDithers, conversion.dither));
    if (PixelBits(conversion.colour) == 16)
        m_checkSwap->setChecked(conversion.bSwapBytes);
    // Each side is shown only if the other is set, so a conversion of 100 x 0 appears as 0 x 0,
    // the own size.
    m_spinWidth->setValue(conversion.nResizeHeight > 0 ? conversion.nResizeWidth : 0);
    m_spinHeight->setValue(conversion.nResizeWidth > 0 ? conversion.nResizeHeight : 0);
    m_cbResizeMode->setCurrentIndex(IndexOfValue(kModes, conversion.resizeMode));
    // Comparing colours instead of texts leaves equivalent input such as "ff0000" as the user
    // typed it.
    if (Background() != conversion.nBackground)
        m_editBackground->setText(ColourText(conversion.nBackground));
    EnableForDepth();
}

// Blocks every widget below the panel for as long as the returned vector lives. The caller must
// keep it in a variable, since a discarded result would unblock them at once. The typing timer is
// not a widget and is not affected.
std::vector<std::unique_ptr<QSignalBlocker>> CPicturePanel::BlockControls()
{
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // QSignalBlocker cannot be copied, so each one is held by a pointer that the vector owns.
    for (QWidget* pControl : findChildren<QWidget*>())
        blockers.push_back(std::make_unique<QSignalBlocker>(pControl));
    return blockers;
}

void CPicturePanel::EnableForDepth()
{
    const Depth& depth = kDepths[std::max(m_cbDepth->currentIndex(), 0)];
    const bool bDots = depth.colour == PixelColour::None && depth.nBpp == 1;
    // An automatic threshold makes the typed one irrelevant, so the number is open only for black
    // and white with the automatic box off.
    m_spinThreshold->setEnabled(bDots && !m_checkAuto->isChecked());
    m_checkAuto->setEnabled(bDots);
    m_cbDither->setEnabled(depth.colour == PixelColour::None);
    m_checkSwap->setEnabled(PixelBits(depth.colour) == 16);
}

void CPicturePanel::OnUpdate()
{
    // A number being typed is not overwritten by what it has not reached yet.
    if (!m_typed.isActive())
        Show(m_doc.GetPictureConversion());
    m_labelPalette->setVisible(m_doc.GetBitmapBitCount() == 1);
}

void CPicturePanel::OnChanged()
{
    // Stopped first, so a change already waiting is included here and not applied a second time,
    // and so an OnUpdate that follows no longer takes the panel for one being typed in.
    m_typed.stop();
    EnableForDepth();
    m_doc.SetPictureConversion(Conversion());
}

// Applies typed input without waiting for the pause to end; it does nothing when no input is
// waiting. Call it before relying on the document's conversion, which can otherwise lag behind the
// controls.
void CPicturePanel::ApplyPending()
{
    if (m_typed.isActive())
        OnChanged();
}

void CPicturePanel::OnChooseBackground()
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(Background()), this, QStringLiteral("背景颜色"));
    // A cancelled colour dialog returns an invalid colour, and the background stays as it was.
    if (!chosen.isValid())
        return;
    m_editBackground->setText(ColourText(chosen.rgb()));
    // Called directly because setText does not fire the signal that starts the timer.
    OnChanged();
}

void CPicturePanel::OnDefaults()
{
    {
        // Show writes the swap box only for 16-bit colours, so it is reset separately. The blocker
        // stops the toggle from sending a half-reset conversion to the document.
        const QSignalBlocker blocker(m_checkSwap);
        m_checkSwap->setChecked(false);
    }
    Show(PictureConversion{});
    OnChanged();
}

// Stores what the controls hold, not the result of Conversion, which drops values the depth does
// not use. A threshold set for black and white is thus kept while a colour format is selected.
void CPicturePanel::SaveChoices(QSettings& store) const
{
    store.beginGroup(QStringLiteral("picture"));
    store.setValue(QStringLiteral("depth"), DepthKey(kDepths[std::max(m_cbDepth->currentIndex(), 0)]));
    store.setValue(QStringLiteral("threshold"), m_spinThreshold->value());
    store.setValue(QStringLiteral("autoThreshold"), m_checkAuto->isChecked());
    store.setValue(QStringLiteral("dither"), QLatin1String(kDithers[std::max(m_cbDither->currentIndex(), 0)].pszKey));
    store.setValue(QStringLiteral("width"), m_spinWidth->value());
    store.setValue(QStringLiteral("height"), m_spinHeight->value());
    store.setValue(QStringLiteral("resizeMode"),
                   QLatin1String(kModes[std::max(m_cbResizeMode->currentIndex(), 0)].pszKey));
    store.setValue(QStringLiteral("background"), ColourText(Background()));
    store.setValue(QStringLiteral("swapBytes"), m_checkSwap->isChecked());
    store.endGroup();
}

// Takes each stored value only if it is valid and otherwise keeps what the control shows, so
// missing or damaged entries do no more than leave the current setting. All signals are blocked
// meanwhile, and the document gets a single update at the end.
void CPicturePanel::RestoreChoices(const QSettings& store)
{
    const auto blockers = BlockControls();
    // The full key path is used because beginGroup changes the QSettings object, which is const
    // here.
    const auto value = [&store](const char* pszKey) {
        return store.value(QStringLiteral("picture/") + QLatin1String(pszKey));
    };
    const QString strDepth = value("depth").toString();
    if (const int n = IndexWhere(kDepths, [&](const Depth& d) { return DepthKey(d) == strDepth; }); n >= 0)
        m_cbDepth->setCurrentIndex(n);
    int nThreshold = 0;
    if (StoredInt(value("threshold"), 0, 255, nThreshold))
        m_spinThreshold->setValue(nThreshold);
    bool bAuto = m_checkAuto->isChecked();
    StoredBool(value("autoThreshold"), bAuto);
    m_checkAuto->setChecked(bAuto);
    if (const int n = IndexOfKey(kDithers, value("dither").toString()); n >= 0)
        m_cbDither->setCurrentIndex(n);
    // A stored pair such as 100 and 0 is dropped entirely, because setting it with signals blocked
    // would bypass the pairing done in OnSizeTyped.
    int nWidth = 0;
    int nHeight = 0;
    // A size stands only whole: both sides given, or both the own size.
    if (StoredInt(value("width"), 0, kMaxCellSide, nWidth) && StoredInt(value("height"), 0, kMaxCellSide, nHeight) &&
        (nWidth == 0) == (nHeight == 0)) {
        m_spinWidth->setValue(nWidth);
        m_spinHeight->setValue(nHeight);
    }
    if (const int n = IndexOfKey(kModes, value("resizeMode").toString()); n >= 0)
        m_cbResizeMode->setCurrentIndex(n);
    std::uint32_t nColour = 0;
    if (ParseColour(value("background").toString(), nColour))
        m_editBackground->setText(ColourText(nColour));
    // Preset with the current state, because StoredBool leaves its argument alone unless the text
    // is "true" or "false".
    bool bSwap = m_checkSwap->isChecked();
    StoredBool(value("swapBytes"), bSwap);
    m_checkSwap->setChecked(bSwap);
    // The blocked controls have reported nothing, so this call is what updates the enabled states
    // and passes the restored choices to the document.
    OnChanged();
}
