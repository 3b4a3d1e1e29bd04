/*
 * Draws a matrix of dots, magnified or shrunk, from a private copy of its values. Callers set the
 * dot style, rows and columns first, then hand over the dots with SetMatrix or SetColours, which
 * read exactly columns x rows entries. FitToMatrix resizes the widget from Scale, and paintEvent
 * asks Scale again to choose between three ways of drawing: a smoothed image, plain squares or the
 * dot bitmap. DotColour serves the first two, while the bitmap path recolours its image through
 * MappedDotBitmap.
 */
#include "settings/GlyphPreview.h"

#include "widgets/LevelShade.h"
#include "widgets/Resources.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

CGlyphPreview::CGlyphPreview(QWidget* pParent) : QFrame(pParent)
{
    InitSettingsResources();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kEdge);
    // The background is painted with the dots, never erased beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CGlyphPreview::SetDotStyle(int nStyle)
{
    struct Style {
        int nSide;
        const char* pszBitmap;
    };
    const Style style = nStyle == 0   ? Style{12, ":/dots/dot132.bmp"}
                        : nStyle == 2 ? Style{6, ":/dots/dot130.bmp"}
                        : nStyle == 3 ? Style{3, ":/dots/dot131.bmp"}
                                      : Style{21, ":/dots/dot133.bmp"};
    m_strDotBitmap = QString::fromLatin1(style.pszBitmap);
    m_nDotWidth = style.nSide;
    m_nDotHeight = style.nSide;
}

void CGlyphPreview::SetRows(int nRows)
{
    m_nRows = std::max(nRows, 0);
}

void CGlyphPreview::SetColumns(int nColumns)
{
    m_nColumns = std::max(nColumns, 0);
}

void CGlyphPreview::SetColors(const QColor& clrBack, const QColor& clrOn, const QColor& clrOff)
{
    m_clrBack = clrBack;
    m_clrOn = clrOn;
    m_clrOff = clrOff;
    update();
}

void CGlyphPreview::SetZoom(int nZoom)
{
    // 0 is kept as a mode, not a size: the zoom then follows the bounds whenever they change.
    m_nZoom = nZoom <= 0 ? 0 : std::min(nZoom, kMaxZoom);
}

void CGlyphPreview::StepZoom(int nSteps)
{
    // Steps count from what is on screen, so in fit mode they start at the fitted zoom. With a fit
    // of 5, one step down gives 4, and one step up from there reaches 5 and is stored as 0,
    // returning to fit mode.
    const int nFit = FitZoom();
    const int nNow = m_nZoom == 0 ? std::max(nFit, 1) : m_nZoom;
    const int nNext = std::max(nNow + nSteps, 1);
    SetZoom(nNext >= nFit ? 0 : nNext);
}

int CGlyphPreview::FitZoom() const
{
    const int nWidth = m_nDotWidth * m_nColumns;
    const int nHeight = m_nDotHeight * m_nRows;
    if (m_bounds.isEmpty() || nWidth <= 0 || nHeight <= 0)
        return kMaxZoom;
    // Whole division, so only full steps count: 16 x 16 dots of side 21 need 336 pixels, and
    // bounds of 700 leave 696 inside the edges, giving 2. Bounds smaller than the edges would go
    // negative, hence the clamp to 0.
    const int nFit = std::min((m_bounds.width() - 2 * kEdge) / nWidth, (m_bounds.height() - 2 * kEdge) / nHeight);
    return std::clamp(nFit, 0, kMaxZoom);
}

double CGlyphPreview::Scale() const
{
    const double natWidth = m_nDotWidth * m_nColumns;
    const double natHeight = m_nDotHeight * m_nRows;
    // Without bounds or without a matrix there is nothing to fit, so fit mode means one step and a
    // set zoom is taken as it is.
    if (m_bounds.isEmpty() || natWidth <= 0 || natHeight <= 0)
        return m_nZoom == 0 ? 1 : m_nZoom;
    const int nFit = FitZoom();
    if (nFit >= 1)
        return m_nZoom == 0 ? nFit : std::min(m_nZoom, nFit);
    // Too large for one step: scaled down into the bounds.
    return std::min((m_bounds.width() - 2 * kEdge) / natWidth, (m_bounds.height() - 2 * kEdge) / natHeight);
}

void CGlyphPreview::FitToMatrix()
{
    const double scale = Scale();
    // Rounded up so that a fractional scale does not cut off the last row or column of pixels.
    resize(static_cast<int>(std::ceil(m_nDotWidth * m_nColumns * scale)) + 2 * kEdge,
           static_cast<int>(std::ceil(m_nDotHeight * m_nRows * scale)) + 2 * kEdge);
    raise();
}

// Reads columns x rows bytes from pDots, so both sizes must be set before the call and the buffer
// must hold that many. Dropping the colours returns the drawing to levels.
int CGlyphPreview::SetMatrix(const std::uint8_t* pDots)
{
    const std::size_t nCount = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    m_colours.clear();
    if (pDots)
        m_dots.assign(pDots, pDots + nCount);
    else
        m_dots.assign(nCount, 0);
    update();
    return static_cast<int>(nCount);
}

void CGlyphPreview::SetColours(std::vector<QRgb> colours)
{
    const std::size_t nCount = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    // A short list is filled up with opaque unlit dots and a long one is cut, so DotColour can
    // index every dot.
    colours.resize(nCount, m_clrOff.rgb());
    const QRgb off = m_clrOff.rgb();
    for (QRgb& colour : colours) {
        // Laid over the unlit colour, each channel rounded.
        const int a = qAlpha(colour);
        // Adding 127 before dividing by 255 rounds to nearest: a channel of 255 with alpha 128
        // over 0 gives 32767 / 255 = 128. Alpha 255 keeps the colour and alpha 0 leaves the unlit
        // one.
        const auto over = [a](int c, int under) { return (c * a + under * (255 - a) + 127) / 255; };
        colour = qRgb(over(qRed(colour), qRed(off)), over(qGreen(colour), qGreen(off)),
                      over(qBlue(colour), qBlue(off)));
    }
    m_colours = std::move(colours);
    // paintEvent checks the size of m_dots before it draws, so it must be filled here too,
    // although the colours decide what is shown.
    m_dots.assign(nCount, 1);
    update();
}

void CGlyphPreview::SetBpp(int nBpp)
{
    m_nBpp = std::clamp(nBpp, 1, 8);
    update();
}

// Recolours by exact match: red becomes the lit colour, light grey the unlit one and black the
// background, and other pixels stay as they are. A bitmap that cannot be loaded gives a null
// image, which paintEvent checks for.
QImage CGlyphPreview::MappedDotBitmap(const QColor& clrOn) const
{
    QImage image(m_strDotBitmap);
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb lightGrey = qRgb(192, 192, 192);
    const QRgb red = qRgb(255, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte is forced to opaque because qRgb builds opaque values and the
            // comparison covers all 32 bits.
            const QRgb pixel = pLine[x] | 0xFF000000u;
            if (pixel == red)
                pLine[x] = clrOn.rgb();
            else if (pixel == lightGrey)
                pLine[x] = m_clrOff.rgb();
            else if (pixel == black)
                pLine[x] = m_clrBack.rgb();
        }
    }
    return image;
}

void CGlyphPreview::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect client = contentsRect();
    painter.setClipRect(client.intersected(pEvent->rect()));
    painter.fillRect(client, m_clrBack);

    // SetRows and SetColumns take effect at once while the dots wait for the next SetMatrix; until
    // then a grown matrix would be read past the end of m_dots.
    if (m_dots.size() < static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows) || m_dots.empty())
        return;
    const double scale = Scale();
    // Below one step, dots have no room for a grid: the image of one pixel a dot is stretched over
    // the target rectangle, and smoothing blends neighbouring dots.
    if (scale < 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(client.left(), client.top(), m_nDotWidth * m_nColumns * scale, m_nDotHeight * m_nRows * scale),
            DotImage());
        return;
    }
    // Dots of their own colours are squares at every step.
    if (const int nZoom = static_cast<int>(scale); nZoom > 1 || !m_colours.empty()) {
        PaintSquares(painter, client, m_nDotWidth * nZoom);
        return;
    }
    // One step: the dot bitmap as it is.
    const QImage dots = MappedDotBitmap(m_clrOn);
    if (dots.isNull() || m_nDotWidth <= 0 || m_nDotHeight <= 0)
        return;
    painter.translate(client.topLeft());
    // Only the dots inside the exposed area: a large bitmap source makes a
    // control far bigger than what is visible.
    const QRect exposed = pEvent->rect().translated(-client.topLeft());
    // For example, an exposed strip from y = 50 to 100 with dots of 21 pixels covers rows 2 to 4.
    // The limits keep the loops inside the matrix when the exposed area reaches past it.
    const int nFirstRow = std::max(exposed.top() / m_nDotHeight, 0);
    const int nLastRow = std::min(exposed.bottom() / m_nDotHeight, m_nRows - 1);
    const int nFirstColumn = std::max(exposed.left() / m_nDotWidth, 0);
    const int nLastColumn = std::min(exposed.right() / m_nDotWidth, m_nColumns - 1);
    // A grey level's lit image, made the first time the level is painted.
    const unsigned nMax = (1u << m_nBpp) - 1;
    // Lives for one paint only, so a later change of colours or bit depth cannot leave an outdated
    // image behind. References into a std::map stay valid as levels are added.
    std::map<unsigned, QImage> greys;
    const auto imageOf = [&](unsigned nLevel) -> const QImage& {
        // Level 0 uses the unlit half of the common image and the top level its lit half, so
        // neither needs an image of its own.
        if (m_nBpp == 1 || nLevel == 0 || nLevel >= nMax)
            return dots;
        auto [it, bNew] = greys.try_emplace(nLevel);
        if (bNew)
            it->second = MappedDotBitmap(LevelShade(m_clrOff, m_clrOn, nLevel, nMax));
        return it->second;
    };
    for (int r = nFirstRow; r <= nLastRow; ++r) {
        for (int c = nFirstColumn; c <= nLastColumn; ++c) {
            const unsigned nLevel = m_dots[static_cast<std::size_t>(r) * m_nColumns + c];
            // The bitmap holds the two pictures side by side: the unlit dot starts at x = 0, the
            // lit one at x = m_nDotWidth.
            const int nImage = nLevel ? 1 : 0;
            painter.drawImage(c * m_nDotWidth, r * m_nDotHeight, imageOf(nLevel), nImage * m_nDotWidth, 0, m_nDotWidth,
                              m_nDotHeight);
        }
    }
}

void CGlyphPreview::PaintSquares(QPainter& painter, const QRect& client, int nSide) const
{
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c)
            painter.fillRect(client.left() + c * nSide + 1, client.top() + r * nSide + 1, nSide - 1, nSide - 1,
                             QColor(DotColour(static_cast<std::size_t>(r) * m_nColumns + c)));
    }
}

QRgb CGlyphPreview::DotColour(std::size_t nIndex) const
{
    if (!m_colours.empty())
        return m_colours[nIndex];
    // With 2 bits the top level is 3, so levels 1 and 2 are mixed by LevelShade while 0 and 3 take
    // the set colours unchanged.
    const unsigned nMax = (1u << m_nBpp) - 1;
    const unsigned nLevel = m_dots[nIndex];
    return nLevel == 0                     ? m_clrOff.rgb()
           : m_nBpp == 1 || nLevel >= nMax ? m_clrOn.rgb()
                                           : LevelShade(m_clrOff, m_clrOn, nLevel, nMax).rgb();
}

QImage CGlyphPreview::DotImage() const
{
    QImage image(m_nColumns, m_nRows, QImage::Format_RGB32);
    for (int r = 0; r < m_nRows; ++r) {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int c = 0; c < m_nColumns; ++c)
            pLine[c] = DotColour(static_cast<std::size_t>(r) * m_nColumns + c);
    }
    return image;
}
