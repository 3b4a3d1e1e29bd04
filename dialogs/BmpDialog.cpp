/*
 * Builds the open dialog from Qt's own widget-drawn file dialog by adding a panel as an extra row
 * of its grid. Selecting a file runs OnSelChange, which decodes it by content and fills the frame
 * and the text lines, or empties them through ClearPreview. The checkbox, dither and threshold are
 * restored from globals at construction and written back as soon as the user changes them, so the
 * next dialog starts with them even after a cancel.
 */
#include "dialogs/BmpDialog.h"

#include "dialogs/PreviewFrame.h"
#include "widgets/DialogUnits.h"
#include "widgets/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QSpinBox>
#include <QTreeView>
#include <QtEndian>

#include <algorithm>
#include <iterator>

bool g_bShowPreview = true;
int g_nPictureDither = 0;
int g_nPictureThreshold = 128;

namespace {

// The panel is laid out in dialog units of an 11 pt template font.
QRect Dlu(int x, int y, int w, int h)
{
    return DialogRect(x, y, w, h, kSong11pt);
}

// Bits per pixel as the file stores them: the loaded image does not tell,
// since 4-bit pictures load as 8-bit ones and 24-bit ones as 32-bit ones.
int ReadBitCount(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // 30 bytes reach just past the 16-bit count at offset 28. A shorter file, or one without the
    // BM mark, gives 0, for which ColourText returns no text.
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(header.constData());
    // The old 12-byte core header keeps the count 4 bytes earlier.
    const bool bCore = qFromLittleEndian<quint32>(p + 14) == 12;
    return qFromLittleEndian<quint16>(p + (bCore ? 24 : 28));
}

QString ColourText(int nBitCount)
{
    switch (nBitCount) {
    case 1:
        return QStringLiteral("色彩: 2 ");
    case 4:
        return QStringLiteral("色彩: 16");
    case 8:
        return QStringLiteral("色彩: 256");
    case 16:
        return QStringLiteral("色彩: 65,536");
    case 24:
        return QStringLiteral("色彩: 16 M");
    default:
        return QString();
    }
}

QString SizeText(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (!info.isFile())
        return QString();
    // Sizes under 10240 show in bytes, larger ones in whole Kb rounded down: 10239 gives "10239
    // bytes", 11263 gives "10 Kb".
    const qint64 nSize = info.size();
    return nSize < 10240 ? QStringLiteral("大小: %1 bytes").arg(nSize)
                         : QStringLiteral("大小: %1 Kb").arg(nSize / 1024);
}

}  // namespace

CBmpDialog::CBmpDialog(QWidget* pParent) : QFileDialog(pParent)
{
    setObjectName(QStringLiteral("bmpDialog"));
    // The grid, side bar and file list reached below belong to Qt's own dialog, so the native one
    // must be turned off before they are looked up.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::AnyFile);
    FitFileList();
    // Only the last parenthesised part is the pattern list and is hidden,
    // so each entry reads as its display text.
    setNameFilters({QStringLiteral("图片文件 (*.png *.jpg *.gif *.bmp) 文本文件(*.txt *.c) "
                                   "(*.png *.jpg *.jpeg *.gif *.bmp *.c *.txt)"),
                    QStringLiteral("所有文件 (*.*) (*)")});

    auto* pGrid = qobject_cast<QGridLayout*>(layout());
    pGrid->addWidget(CreatePanel(), pGrid->rowCount(), 0, 1, pGrid->columnCount());

    // Restored before the signals are connected, so putting the old values back runs no handler.
    m_pShowPreview->setChecked(g_bShowPreview);
    m_pDither->setCurrentIndex(g_nPictureDither);
    m_pThreshold->setValue(g_nPictureThreshold);
    connect(m_pDither, &QComboBox::currentIndexChanged, this, [](int nIndex) { g_nPictureDither = nIndex; });
    connect(m_pThreshold, &QSpinBox::valueChanged, this, [](int nValue) { g_nPictureThreshold = nValue; });
    connect(this, &QFileDialog::currentChanged, this, &CBmpDialog::OnSelChange);
    connect(m_pShowPreview, &QCheckBox::clicked, this, &CBmpDialog::OnShowPreviewClicked);
}

void CBmpDialog::FitFileList()
{
    // Wide enough that the side bar's names and the size, type and date
    // columns show whole.
    resize(780, 520);
    // These are the names Qt gives its inner widgets; if one is not found, its default widths
    // stay.
    if (auto* pSidebar = findChild<QWidget*>(QStringLiteral("sidebar")))
        pSidebar->setMinimumWidth(130);
    if (auto* pList = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all columns, which would otherwise set the name column back to
        // the width of its contents.
        pList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// Creates the controls whose values the constructor then restores, so it must run first. The panel
// is their parent and deletes them with itself.
QWidget* CBmpDialog::CreatePanel()
{
    auto* pPanel = new QWidget(this);
    pPanel->setObjectName(QStringLiteral("bmpPanel"));
    pPanel->setFont(QFont(QStringLiteral("宋体"), 11));
    pPanel->setFixedSize(Dlu(0, 0, 239, 122).size());
    Place(new QLabel(QStringLiteral("预览"), pPanel), Dlu(8, 2, 68, 8), "previewLabel");
    m_pFrame = Place(new PreviewFrame(pPanel), Dlu(2, 12, 135, 104), "previewFrame");
    m_pWidthLine = Place(new QLabel(pPanel), Dlu(143, 41, 86, 9), "widthLine");
    m_pHeightLine = Place(new QLabel(pPanel), Dlu(143, 57, 86, 9), "heightLine");
    m_pColourLine = Place(new QLabel(pPanel), Dlu(143, 73, 86, 9), "colourLine");
    m_pSizeLine = Place(new QLabel(pPanel), Dlu(143, 89, 86, 9), "sizeLine");
    m_pShowPreview = Place(new QCheckBox(QStringLiteral("显示预览"), pPanel), Dlu(143, 8, 86, 13), "showPreviewCheck");
    m_pDither = Place(new QComboBox(pPanel), Dlu(143, 104, 46, 13), "ditherCombo");
    // The position in this list is what GetDither returns and the global keeps, so a new order
    // would change what a choice means.
    m_pDither->addItems({QStringLiteral("不抖动"), QStringLiteral("Floyd-Steinberg"), QStringLiteral("Atkinson"),
                         QStringLiteral("Bayer 4×4"), QStringLiteral("Bayer 8×8")});
    m_pDither->setToolTip(QStringLiteral("图片（单色位图除外）变为点阵的抖动方式"));
    m_pThreshold = Place(new QSpinBox(pPanel), Dlu(192, 104, 44, 13), "thresholdSpin");
    // A spin box starts with the range 0 to 99, so without this a restored 128 would be cut to 99.
    m_pThreshold->setRange(0, 255);
    m_pThreshold->setPrefix(QStringLiteral("阈值 "));
    m_pThreshold->setToolTip(QStringLiteral("阈值：亮度低于它的点为亮点（墨）"));
    return pPanel;
}

std::string CBmpDialog::GetPathName() const
{
    return QFile::encodeName(selectedFiles().value(0)).toStdString();
}

int CBmpDialog::GetDither() const
{
    return m_pDither->currentIndex();
}

int CBmpDialog::GetThreshold() const
{
    return m_pThreshold->value();
}

void CBmpDialog::OnSelChange(const QString& strPath)
{
    if (!m_pShowPreview->isChecked())
        return;
    // The pictures the document opens are previewed, told by their
    // content as the document tells them, whatever the file's name says.
    QImage image;
    if (QFileInfo(strPath).isFile()) {
        QImageReader reader(strPath);
        reader.setDecideFormatFromContent(true);
        // These are Qt's format names, so a .jpg picture is matched as "jpeg". For content no
        // reader knows, format() is empty and the image stays null.
        static const QByteArray kOpened[] = {"bmp", "png", "jpeg", "gif"};
        if (std::find(std::begin(kOpened), std::end(kOpened), reader.format()) != std::end(kOpened))
            image = reader.read();
    }
    m_pFrame->SetPicture(image);
    // Folders, missing files and pictures that fail to decode also end here, with a blank panel.
    if (image.isNull()) {
        ClearPreview();
        return;
    }
    m_pWidthLine->setText(QStringLiteral("宽度: %1 像素").arg(image.width()));
    m_pHeightLine->setText(QStringLiteral("高度: %1 像素").arg(image.height()));
    // Blank for PNG, JPEG and GIF, whose depth ReadBitCount does not read.
    m_pColourLine->setText(ColourText(ReadBitCount(strPath)));
    m_pSizeLine->setText(SizeText(strPath));
}

void CBmpDialog::OnShowPreviewClicked(bool bChecked)
{
    g_bShowPreview = bChecked;
    // Selections made while the box was off were skipped, so the current one is loaded now.
    if (bChecked)
        OnSelChange(selectedFiles().value(0));
    else
        ClearPreview();
}

void CBmpDialog::ClearPreview()
{
    m_pFrame->SetPicture(QImage());
    for (QLabel* pLine : {m_pWidthLine, m_pHeightLine, m_pColourLine, m_pSizeLine})
        pLine->clear();
}
