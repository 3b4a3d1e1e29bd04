/*
 * Builds a toolbar whose buttons start grey and later take their pictures from image strips.
 * SetToolBarImages has LoadImageList cut and mask each strip, stores the pictures by icon mode,
 * and lets ApplyImages turn them into icons. The stored pictures stay as cut, so a palette change
 * can recolour the captions afresh. Position is the only link between picture and button: the
 * first picture goes to the first button added, and so on.
 */
#include "widgets/ImageToolBar.h"

#include "widgets/Resources.h"

#include <QAction>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>

namespace {

const QColor kButtonGrey(212, 208, 200);

// The prompt before "\n" goes to the status bar, the part after it is the
// tooltip.
void SetPrompt(QAction* pAction, const QString& strPrompt)
{
    // Without a line break indexOf gives -1, and left(-1) and mid(0) both return the whole text.
    const qsizetype nBreak = strPrompt.indexOf(QLatin1Char('\n'));
    pAction->setStatusTip(strPrompt.left(nBreak));
    pAction->setToolTip(strPrompt.mid(nBreak + 1));
}

QImage MaskColour(QImage image, QRgb transparent)
{
    // The conversion gives every pixel an alpha channel and 32 bits, which the QRgb access to the
    // scan lines relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((pLine[x] & RGB_MASK) == (transparent & RGB_MASK))
                pLine[x] = 0;
        }
    }
    return image;
}

// The caption's near-black pixels in the colour given, when that is light;
// the rest as drawn.
QImage InkIn(QImage image, const QColor& ink)
{
    // The default black ink has grey 0 and returns here, leaving the picture untouched.
    if (qGray(ink.rgb()) < 128)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Masked pixels are 0, so their grey is 0 too; without the alpha test the transparent
            // background would be painted as ink.
            if (qAlpha(pLine[x]) != 0 && qGray(pLine[x]) < 64)
                pLine[x] = ink.rgb();
        }
    }
    return image;
}

}  // namespace

CImageToolBar::CImageToolBar(QWidget* pParent) : QToolBar(pParent)
{
    InitShellResources();
    setObjectName(QStringLiteral("toolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kButtonWidth, kButtonHeight));
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    AddButton(QStringLiteral("打开待取模文件\n打开"), "toolOpen", &CImageToolBar::openRequested);
    AddButton(QStringLiteral("保存字模数据\n另存为"), "toolSaveAs", &CImageToolBar::saveAsRequested);
    AddButton(QStringLiteral("打开待取模文件\n打开"), "toolNote", &CImageToolBar::openRequested);
    AddButton(QStringLiteral("生成字模数据\n输出"), "toolOutput", &CImageToolBar::outputRequested);
    AddButton(QStringLiteral("打开待取模文件\n打开"), "toolWizard", &CImageToolBar::openRequested);
    AddButton(QStringLiteral("显示程序信息，版本号和版权\n关于"), "toolAbout", &CImageToolBar::aboutRequested);
    AddButton(QStringLiteral("退出Zell\n退出"), "toolExit", &CImageToolBar::exitRequested);
}

QString CImageToolBar::DefaultStrip()
{
    return QStringLiteral(":/toolbar/toolbar141.bmp");
}

void CImageToolBar::AddButton(const QString& strPrompt, const char* pszName, void (CImageToolBar::*pSignal)())
{
    // Plain grey until the strip's pictures are in place.
    QPixmap grey(kButtonWidth, kButtonHeight);
    grey.fill(kButtonGrey);
    QAction* pAction = addAction(QIcon(grey), QString());
    SetPrompt(pAction, strPrompt);
    connect(pAction, &QAction::triggered, this, pSignal);
    widgetForAction(pAction)->setObjectName(QString::fromLatin1(pszName));
    m_buttons.append(pAction);
}

QAction* CImageToolBar::ButtonAction(int nIndex) const
{
    // An index outside the list gives a null pointer.
    return m_buttons.value(nIndex);
}

bool CImageToolBar::SetToolBarImages(int nButtonWidth, const QString& strNormal, const QString& strHot,
                                     const QString& strDisabled)
{
    const std::pair<QIcon::Mode, QString> strips[] = {
        {QIcon::Normal, strNormal}, {QIcon::Active, strHot}, {QIcon::Disabled, strDisabled}};
    bool bAll = true;
    for (const auto& [mode, strPath] : strips) {
        // Disabled is the last entry, so leaving the loop here skips no other state, and the
        // result stays true.
        if (mode == QIcon::Disabled && strPath.isEmpty())
            break;
        QList<QImage> images = LoadImageList(strPath, nButtonWidth);
        if (images.isEmpty()) {
            bAll = false;
            break;
        }
        // Dropping the mode's earlier entry first keeps one set of pictures per mode. A strip that
        // failed to load never gets here, so the old set survives.
        m_images.removeIf([m = mode](const auto& entry) { return entry.first == m; });
        m_images.append({mode, std::move(images)});
    }
    ApplyImages();
    return bAll;
}

void CImageToolBar::ApplyImages()
{
    // With no strip loaded yet, a palette change must not replace the grey placeholders with empty
    // icons.
    if (m_images.isEmpty())
        return;
    const QColor ink = palette().color(QPalette::ButtonText);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QIcon icon;
        for (const auto& [mode, images] : m_images) {
            // A strip with fewer pictures than buttons adds nothing for this mode to the later
            // buttons.
            if (i < images.size())
                icon.addPixmap(QPixmap::fromImage(InkIn(images[i], ink)), mode);
        }
        m_buttons[i]->setIcon(icon);
    }
}

void CImageToolBar::changeEvent(QEvent* pEvent)
{
    QToolBar::changeEvent(pEvent);
    if (pEvent->type() == QEvent::PaletteChange)
        ApplyImages();
}

QList<QImage> CImageToolBar::LoadImageList(const QString& strPath, int nButtonWidth)
{
    QList<QImage> images;
    const QImage strip = QImageReader(strPath).read();
    // A width of 0 would never advance the cutting loop below.
    if (strip.isNull() || nButtonWidth <= 0)
        return images;
    const QRgb transparent = strip.pixel(0, strip.height() - 1);
    const QImage masked = MaskColour(strip, transparent);
    // A strip 400 columns wide cut at 54 gives 7 pictures, the last starting at 324, and leaves 22
    // columns over.
    for (int x = 0; x + nButtonWidth <= masked.width(); x += nButtonWidth)
        images.append(masked.copy(x, 0, nButtonWidth, masked.height()));
    return images;
}
