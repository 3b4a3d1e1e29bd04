/*
 * Drives the status-bar progress bar, the image toolbar, the character tree and the output pane as
 * live Qt widgets and checks what they show: geometry, text, icons, signals, paints and clipboard.
 * The progress-bar tests share a fixture whose window is already on screen, since they compare
 * real pixel positions. The tree and output tests share a document kept in a temporary directory:
 * UTF-8 literals are written as a CP936 file, the document opens it and notifies its registered
 * views, and generating output then fills the output pane. A view registered with that document is
 * a local of the test, so it is taken off the document again at the end.
 */
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "shell/HZTreeView.h"
#include "shell/OutputFormView.h"
#include "shell/OutputText.h"
#include "shell/StatusProgress.h"
#include "tests/support/TestBmp.h"
#include "widgets/ImageToolBar.h"
#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGlyphRun>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// ---- Status-bar progress bar ----------------------------------------------

class ProgressBarTest : public ::testing::Test {
protected:
    // Runs before each progress-bar test. The window must really be on screen, because the tests
    // read pane rectangles and isVisible(), neither of which means much before the first layout.
    void SetUp() override
    {
        // setStatusBar() hands the status bar to the window, which deletes it; the raw pointer
        // kept here is only for access.
        m_pStatusBar = new CStatusBar;
        m_window.setStatusBar(m_pStatusBar);
        // Qt puts permanent widgets at the right end, so pane zero doesn't get the whole width and
        // its right edge differs from that of the status bar.
        m_pStatusBar->addPermanentWidget(new QLabel(QStringLiteral("大写")));
        m_window.resize(640, 480);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Measures in the status bar's font, so the expected bar positions follow whatever font the
    // platform supplies instead of fixed pixel counts.
    int TextWidth(const QString& strText) const { return m_pStatusBar->fontMetrics().horizontalAdvance(strText); }

    QMainWindow m_window;
    CStatusBar* m_pStatusBar = nullptr;
};

// One placement to check. pszBehaviour only labels a failure; nWidthPercent is the bar's share of
// the room left to the right of the text, not of the whole pane.
struct PlaceCase {
    const char* pszBehaviour;
    const char* pszText;
    int nWidthPercent;
};

TEST_F(ProgressBarTest, BarSitsRightOfTheTextInsetByATenthOfThePaneHeight)
{
    const PlaceCase cases[] = {
        {"FullWidthReachesPaneRight", "Progress", 100},
        {"ZeroWidthEndsAtTheText", "Progress", 0},
        {"EmptyTextStartsAtPaneLeft", "", 50},
        {"ChineseTextMeasured", "完成33% ", 60},
    };
    const QRect pane = m_pStatusBar->GetItemRect(0);
    // With a very narrow pane the text could use up the room, and the width percentages would no
    // longer give different results.
    ASSERT_GT(pane.width(), 100);
    // Integer division: a pane 22 pixels high gives an inset of 2 at top and bottom, and so a bar
    // 18 high.
    const int nInset = pane.height() / 10;
    for (const PlaceCase& c : cases) {
        const QString strText = QString::fromUtf8(c.pszText);
        CProgressBar bar(m_pStatusBar, strText, c.nWidthPercent, 10, true, 0);
        // The bar starts after the text plus the width of four spaces. Empty text gets no gap
        // either, so the bar then starts at the pane's left edge.
        const int nLeft = pane.left() + (strText.isEmpty() ? 0 : TextWidth(strText) + 4 * TextWidth(" "));
        const int nFree = pane.left() + pane.width() - nLeft;
        // The unused share is what gets rounded down, not the bar. With 333 free pixels and 60
        // percent, 40 * 333 / 100 = 133 is taken off, leaving 200, whereas 333 * 60 / 100 would
        // give 199. Rewriting the formula the shorter way would shift the expectation by a pixel.
        EXPECT_EQ(bar.geometry(), QRect(nLeft, pane.top() + nInset, nFree - (100 - c.nWidthPercent) * nFree / 100,
                                        pane.height() - 2 * nInset))
            << c.pszBehaviour;
        EXPECT_TRUE(bar.isVisible()) << c.pszBehaviour;
        EXPECT_EQ(m_pStatusBar->GetPaneText(0), strText) << c.pszBehaviour;
    }
}

// Covers a bar of range 0 to 3 at full width. A new text moves the left edge only, and each step
// returns the position before the step, not after it.
TEST_F(ProgressBarTest, SetTextMovesTheBarAndStepItAdvancesIt)
{
    CProgressBar bar(m_pStatusBar, QStringLiteral("Progress"), 100, 3, true, 0);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 3);
    const int nRight = bar.geometry().right();
    const int nLeft = bar.x();

    EXPECT_TRUE(bar.SetText(QStringLiteral("完成100% ")));
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("完成100% "));
    // The four-space gap is part of both positions and cancels out, leaving just the difference
    // between the two text widths.
    EXPECT_EQ(bar.x() - nLeft, TextWidth(QStringLiteral("完成100% ")) - TextWidth(QStringLiteral("Progress")));
    EXPECT_EQ(bar.geometry().right(), nRight);

    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 1);
    EXPECT_EQ(bar.value(), 2);
    // Past the upper end the bar starts over rather than sticking.
    bar.StepIt();
    // The unchecked step before this one took the bar from 2 to 3. This one returns 3 and, as 4
    // would be past the maximum, leaves the bar at 1.
    EXPECT_EQ(bar.StepIt(), 3);
    EXPECT_EQ(bar.value(), 1);
}

TEST_F(ProgressBarTest, BarFollowsThePaneWhenTheWindowIsResized)
{
    CProgressBar bar(m_pStatusBar, QStringLiteral("Progress"), 100, 3, true, 0);
    m_window.resize(900, 480);
    // A window system may apply a resize later, so wait until the status bar has really grown; the
    // events handled next let pending layout work reach the bar before it is measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pStatusBar->width() > 800; }));
    QCoreApplication::processEvents();
    const QRect pane = m_pStatusBar->GetItemRect(0);
    EXPECT_EQ(bar.geometry().right(), pane.right());
}

// pszBefore is the pane's text before the bar exists, pszAfter the one expected once the bar has
// been destroyed.
struct RestoreCase {
    const char* pszBehaviour;
    int nPane;
    const char* pszBefore;
    const char* pszAfter;
};

TEST_F(ProgressBarTest, GoingRestoresIdleTextInPaneZeroAndSavedTextElsewhere)
{
    const RestoreCase cases[] = {
        {"PaneZeroGetsIdleText", 0, "别的提示", "就绪"},
        {"OtherPaneGetsItsOwnText", 1, "大写", "大写"},
    };
    for (const RestoreCase& c : cases) {
        // Pane zero gets a text other than the idle one, so that putting back the saved text would
        // fail the first case.
        m_pStatusBar->SetPaneText(c.nPane, QString::fromUtf8(c.pszBefore));
        {
            // The inner scope matters: the bar's destructor is what restores the pane, so the
            // checks on the restored text have to come after the closing brace.
            CProgressBar bar(m_pStatusBar, QStringLiteral("Progress"), 100, 5, true, c.nPane);
            bar.SetText(QStringLiteral("完成20% "));
            EXPECT_EQ(m_pStatusBar->GetPaneText(c.nPane), QStringLiteral("完成20% ")) << c.pszBehaviour;
        }
        EXPECT_EQ(m_pStatusBar->GetPaneText(c.nPane), QString::fromUtf8(c.pszAfter)) << c.pszBehaviour;
        // The next case needs a status bar without a leftover bar, as a second one would take its
        // place beside it.
        EXPECT_EQ(m_pStatusBar->findChild<CProgressBar*>(), nullptr) << c.pszBehaviour;
    }
}

// While the status bar is hidden, steps still count but the pane text is left alone. Destroying
// the bar writes the idle text all the same, so the earlier text isn't kept beyond the bar's life.
TEST_F(ProgressBarTest, HiddenStatusBarKeepsItsTextUntilTheBarGoes)
{
    m_pStatusBar->SetPaneText(0, QStringLiteral("别的提示"));
    m_pStatusBar->hide();
    {
        CProgressBar bar(m_pStatusBar, QStringLiteral("Progress"), 100, 5, true, 0);
        bar.SetText(QStringLiteral("完成40% "));
        EXPECT_EQ(bar.StepIt(), 0);
        EXPECT_EQ(bar.value(), 1);
        EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("别的提示"));
    }
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("就绪"));
}

// A default-constructed bar belongs to no pane. Its operations report false or 0, and so does a
// failed Create(), which must leave the object in this same state.
TEST_F(ProgressBarTest, WithoutABarEveryOperationDoesNothing)
{
    CProgressBar none;
    EXPECT_FALSE(none.SetText(QStringLiteral("x")));
    EXPECT_FALSE(none.SetRange(0, 5, 1));
    EXPECT_EQ(none.StepIt(), 0);
    EXPECT_EQ(none.SetStep(2), 0);
    // One below the minimum is how QProgressBar reports that no value has been set, so the
    // StepIt() and SetStep() calls above have not moved it.
    EXPECT_EQ(none.value(), none.minimum() - 1);

    // Create() refuses a null status bar and, in the next call, a pane index that doesn't exist.
    EXPECT_FALSE(none.Create(nullptr, QStringLiteral("x"), 100, 5, true, 0));
    EXPECT_FALSE(none.Create(m_pStatusBar, QStringLiteral("x"), 100, 5, true, 7));
    m_pStatusBar->SetPaneText(0, QStringLiteral("别的提示"));
    // Clearing must not write the idle text when there was no bar, or it would wipe out a prompt
    // that belongs to someone else.
    none.Clear();
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("别的提示"));
}

TEST_F(ProgressBarTest, StatusProgressShowsARunInPaneZero)
{
    // The Output button's prompt is still up when the run starts.
    m_pStatusBar->showMessage(QStringLiteral("生成字模数据"));
    CStatusProgress progress(m_pStatusBar);
    progress.Begin("Progress", 4);
    // QStatusBar hides its ordinary widgets while a temporary message is up, so a visible pane
    // shows that Begin() took the message away.
    EXPECT_TRUE(m_pStatusBar->GetPane(0)->isVisible());
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("Progress"));
    auto* pBar = m_pStatusBar->findChild<CProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->maximum(), 4);
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_EQ(pBar->geometry().right(), m_pStatusBar->GetItemRect(0).right());

    progress.SetText("完成25% ");
    progress.StepIt();
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("完成25% "));
    EXPECT_EQ(pBar->value(), 1);

    progress.End();
    // No event loop runs between End() and this lookup, so the bar has to be deleted by End()
    // itself; a deferred deletion would still be found here. pBar is dangling from now on.
    EXPECT_EQ(m_pStatusBar->findChild<CProgressBar*>(), nullptr);
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("就绪"));
}

// Counts the paint events a widget gets and notes the pane text at each.
// Paints that lie within pSkip (a child) only redraw behind that child.
class PaintCounter : public QObject {
public:
    // The filter sees an event before the widget handles it. pSkip must be a direct child of
    // pWidget, because its geometry is compared with paint rectangles in pWidget's coordinates.
    PaintCounter(QWidget* pWidget, const QLabel* pPane, const QWidget* pSkip = nullptr) : m_pPane(pPane), m_pSkip(pSkip)
    {
        pWidget->installEventFilter(this);
    }

    int m_nPaints = 0;
    QStringList m_texts;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        // A paint is skipped only if it lies wholly within the child. For a child at x 100 to 299,
        // a repaint of x 150 to 160 in its height is left out, while one of the full status bar
        // counts.
        if (pEvent->type() == QEvent::Paint &&
            !(m_pSkip && m_pSkip->geometry().contains(static_cast<QPaintEvent*>(pEvent)->rect()))) {
            ++m_nPaints;
            // Repeats in a row are stored once, so paints showing 0%, 0%, 1% give two entries. The
            // text is the one the label holds as the paint arrives.
            if (m_texts.isEmpty() || m_texts.last() != m_pPane->text())
                m_texts.append(m_pPane->text());
        }
        // Returning false lets the event go on to the widget; returning true would suppress the
        // very painting being measured.
        return false;
    }

private:
    const QLabel* m_pPane;
    const QWidget* m_pSkip;
};

TEST_F(ProgressBarTest, ARunPaintsOnlyWhatChangesAndEachChangeAtOnce)
{
    // A run steps once a character and sets its text every time, as the
    // document does; the text changes 100 times.
    constexpr int nChars = 3000;
    CStatusProgress progress(m_pStatusBar);
    progress.Begin("Progress", nChars);
    auto* pBar = m_pStatusBar->findChild<CProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_NE(pBar, nullptr);
    // Installed after Begin(), so that the paint of the starting text is not counted and the first
    // entry in m_texts can be the one for 0%.
    PaintCounter statusPaints(m_pStatusBar, m_pStatusBar->GetPane(0), pBar);
    PaintCounter barPaints(pBar, m_pStatusBar->GetPane(0));
    int nBarWidthPainted = 0;
    for (int c = 0; c < nChars; ++c) {
        // With 3000 characters each percentage lasts for 30 of them: characters 0 to 29 give 0,
        // character 30 gives 1 and character 2999 gives 99. That makes 100 different texts for
        // 3000 calls.
        progress.SetText("完成" + std::to_string(c * 100 / nChars) + "% ");
        progress.StepIt();
        // Painted while the loop holds the thread: no event loop runs here.
        const int nFilled = pBar->width() * (c + 1) / nChars;
        // nFilled is the filled width in whole pixels. On a bar 400 wide it stays 0 up to c = 6
        // (2800 / 3000) and becomes 1 at c = 7 (3200 / 3000), so most steps change nothing on
        // screen.
        if (nFilled != nBarWidthPainted) {
            EXPECT_GT(barPaints.m_nPaints, 0) << "character " << c;
            nBarWidthPainted = nFilled;
        }
    }
    // The upper limit allows five extra paints for causes outside the loop. Together with the
    // lower limit it rules out both a paint per character and changes merged into one paint.
    EXPECT_LE(statusPaints.m_nPaints, 100 + 5);
    EXPECT_GE(statusPaints.m_nPaints, 100);
    // The bar is painted with the status bar and once a pixel it grows.
    EXPECT_LE(barPaints.m_nPaints, statusPaints.m_nPaints + pBar->width() + 5);
    // Fatal on purpose: the loop below indexes 100 entries.
    ASSERT_EQ(statusPaints.m_texts.size(), 100);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(statusPaints.m_texts[n], QStringLiteral("完成%1% ").arg(n));

    progress.End();
    EXPECT_EQ(m_pStatusBar->GetPaneText(0), QStringLiteral("就绪"));
    // The idle text must have been painted by the time End() returns, as no event loop has run
    // since.
    EXPECT_EQ(statusPaints.m_texts.last(), QStringLiteral("就绪"));
}

// ---- Toolbar ----------------------------------------------------------------

QToolButton* Button(const CImageToolBar& toolBar, const char* pszName)
{
    // Looks the button up by object name and gives null if there is none, so callers assert before
    // using it.
    return toolBar.findChild<QToolButton*>(QString::fromLatin1(pszName));
}

struct ButtonCase {
    const char* pszName;
    const char* pszStatusTip;
    const char* pszToolTip;
    void (CImageToolBar::*pSignal)();
};

// The signals that count towards the total. There are five for seven buttons, because three of the
// buttons share openRequested.
constexpr void (CImageToolBar::*kSignals[])() = {&CImageToolBar::openRequested, &CImageToolBar::saveAsRequested,
                                                 &CImageToolBar::outputRequested, &CImageToolBar::aboutRequested,
                                                 &CImageToolBar::exitRequested};

TEST(ImageToolBarTest, SevenButtonsRunTheirCommandsWithTheirPrompts)
{
    const ButtonCase cases[] = {
        {"toolOpen", "打开待取模文件", "打开", &CImageToolBar::openRequested},
        {"toolSaveAs", "保存字模数据", "另存为", &CImageToolBar::saveAsRequested},
        {"toolNote", "打开待取模文件", "打开", &CImageToolBar::openRequested},
        {"toolOutput", "生成字模数据", "输出", &CImageToolBar::outputRequested},
        {"toolWizard", "打开待取模文件", "打开", &CImageToolBar::openRequested},
        {"toolAbout", "显示程序信息，版本号和版权", "关于", &CImageToolBar::aboutRequested},
        {"toolExit", "退出Zell", "退出", &CImageToolBar::exitRequested},
    };
    CImageToolBar toolBar;
    EXPECT_EQ(toolBar.actions().size(), 7);
    for (int i = 0; i < 7; ++i) {
        const ButtonCase& c = cases[i];
        QToolButton* pButton = Button(toolBar, c.pszName);
        ASSERT_NE(pButton, nullptr) << c.pszName;
        // Ties the object name to the index taken by ButtonAction(), so the order of the table
        // above is part of the check.
        EXPECT_EQ(pButton->defaultAction(), toolBar.ButtonAction(i)) << c.pszName;
        EXPECT_EQ(pButton->toolTip(), QString::fromUtf8(c.pszToolTip)) << c.pszName;
        EXPECT_EQ(pButton->statusTip(), QString::fromUtf8(c.pszStatusTip)) << c.pszName;
        QSignalSpy wanted(&toolBar, c.pSignal);
        // wanted counts the expected signal and nAll all five. Both being 1 means that the click
        // sent the right signal once and none of the others.
        int nAll = 0;
        // Declared after nAll and therefore destroyed first, so the lambdas holding a reference to
        // nAll are disconnected while it still exists.
        QObject counter;  // its end disconnects the counting
        for (auto pSignal : kSignals)
            QObject::connect(&toolBar, pSignal, &counter, [&nAll] { ++nAll; });
        pButton->click();
        EXPECT_EQ(wanted.count(), 1) << c.pszName;
        EXPECT_EQ(nAll, 1) << c.pszName;
    }
}

TEST(ImageToolBarTest, BottomLeftColourIsTransparentEverywhere)
{
    QTemporaryDir dir;
    const QRgb key = qRgb(10, 20, 30);
    QImage strip(120, 9, QImage::Format_RGB888);
    strip.fill(qRgb(200, 0, 0));
    // The bottom-left pixel of the whole strip sets the transparent colour. The rest of the strip
    // differs from it except for one pixel placed in the second picture.
    strip.setPixel(0, 8, key);
    strip.setPixel(70, 3, key);  // inside the second picture
    strip.setPixel(71, 3, qRgb(10, 20, 31));
    const QString strPath = dir.filePath("strip.bmp");
    ASSERT_TRUE(strip.save(strPath, "BMP"));

    const QList<QImage> images = CImageToolBar::LoadImageList(strPath, 50);
    ASSERT_EQ(images.size(), 2);  // the last 20 columns hold no whole picture
    EXPECT_EQ(images[0].size(), QSize(50, 9));
    EXPECT_EQ(qAlpha(images[0].pixel(0, 8)), 0);
    // Column 70 of the strip is column 20 of the second picture (70 - 50). Its neighbour, off by
    // one in blue alone, stays opaque, so the colour match has to be exact.
    EXPECT_EQ(qAlpha(images[1].pixel(20, 3)), 0);
    EXPECT_EQ(images[1].pixel(21, 3), qRgb(10, 20, 31));
    // The second picture's own bottom-left pixel stays opaque: the key is taken once from the
    // strip, not anew from each picture.
    EXPECT_EQ(images[1].pixel(0, 8), qRgb(200, 0, 0));

    // 121 is one more than the strip's width, so not even one picture fits. That, a width of zero
    // and an unreadable file all give an empty list.
    EXPECT_TRUE(CImageToolBar::LoadImageList(strPath, 121).isEmpty());
    EXPECT_TRUE(CImageToolBar::LoadImageList(strPath, 0).isEmpty());
    EXPECT_TRUE(CImageToolBar::LoadImageList(dir.filePath("missing.bmp"), 50).isEmpty());
}

TEST(ImageToolBarTest, StripGivesEveryStateTheSameMaskedPictures)
{
    QImageReader reader(CImageToolBar::DefaultStrip());
    const QImage strip = reader.read();
    // Seven pictures of 54 columns take 378, so the last 4 columns of the 382 belong to no
    // picture.
    ASSERT_EQ(strip.size(), QSize(382, 55));
    EXPECT_EQ(strip.pixel(0, 54), qRgb(212, 208, 200));
    // The raw bytes are read because the decoded image need not have the depth stored in the file.
    QFile file(CImageToolBar::DefaultStrip());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(30).at(28), 24);  // bits per pixel as stored

    CImageToolBar toolBar;
    const QString strStrip = CImageToolBar::DefaultStrip();
    ASSERT_TRUE(toolBar.SetToolBarImages(54, strStrip, strStrip, strStrip));
    const QList<QImage> images = CImageToolBar::LoadImageList(strStrip, 54);
    ASSERT_EQ(images.size(), 7);
    const QSize size(54, 55);
    for (int i = 0; i < 7; ++i) {
        const QIcon icon = toolBar.ButtonAction(i)->icon();
        // Images in different pixel formats compare unequal in Qt, so what comes back from the
        // pixmap is converted to ARGB32 before the comparison.
        const QImage normal = icon.pixmap(size, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(normal, images[i]) << i;
        EXPECT_EQ(qAlpha(normal.pixel(0, 54)), 0) << i;
        EXPECT_EQ(icon.pixmap(size, QIcon::Active).toImage().convertToFormat(QImage::Format_ARGB32), normal) << i;
        // QIcon makes its own greyed picture for the disabled state if it is given none, so
        // equality here shows that the strip was really used for that state.
        EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32), normal) << i;
    }
    // The centre of the "about" picture is opaque ink.
    EXPECT_EQ(qAlpha(images[5].pixel(27, 20)), 255);
}

// On a dark palette the black captions take the light button text colour,
// there from the start and when the palette changes later.
TEST(ImageToolBarTest, CaptionsStayReadableOnADarkPalette)
{
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(40, 40, 40));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    const QString strStrip = CImageToolBar::DefaultStrip();
    const QList<QImage> images = CImageToolBar::LoadImageList(strStrip, 54);
    ASSERT_EQ(images.size(), 7);
    // Both orders are needed: in one the palette is already dark when the pictures are loaded, in
    // the other the finished icons have to be redone on the palette change.
    for (const bool bBefore : {true, false}) {
        CImageToolBar toolBar;
        if (bBefore)
            toolBar.setPalette(dark);
        ASSERT_TRUE(toolBar.SetToolBarImages(54, strStrip, strStrip, strStrip));
        if (!bBefore)
            toolBar.setPalette(dark);
        for (int i = 0; i < 7; ++i) {
            const QImage shown =
                toolBar.ButtonAction(i)->icon().pixmap(QSize(54, 55)).toImage().convertToFormat(QImage::Format_ARGB32);
            int nInk = 0;
            for (int y = 0; y < 55; ++y) {
                for (int x = 0; x < 54; ++x) {
                    const QRgb drawn = images[i].pixel(x, y);
                    // Only opaque, dark pixels of the loaded picture count as caption ink;
                    // transparent and lighter ones may keep their colour. Black has grey value 0
                    // and must show above 160, which the button text colour of 230 meets.
                    if (qAlpha(drawn) == 0 || qGray(drawn) >= 64)
                        continue;
                    ++nInk;
                    EXPECT_GT(qGray(shown.pixel(x, y)), 160) << i << " at " << x << "," << y;
                }
            }
            // Without this, a picture with no dark pixels would pass with nothing compared.
            EXPECT_GT(nInk, 0) << "button " << i << " has a caption";
        }
    }
}

TEST(ImageToolBarTest, FailedStripKeepsWhatEarlierStatesGot)
{
    CImageToolBar toolBar;
    const QSize size(54, 55);
    // The icon as it is before a strip has been loaded, used as the reference for "unchanged".
    const QImage grey = toolBar.ButtonAction(0)->icon().pixmap(size).toImage();
    EXPECT_FALSE(
        toolBar.SetToolBarImages(54, QStringLiteral(":/missing.bmp"), CImageToolBar::DefaultStrip(), QString()));
    EXPECT_EQ(toolBar.ButtonAction(0)->icon().pixmap(size).toImage(), grey);

    const QString strStrip = CImageToolBar::DefaultStrip();
    // The call isn't all or nothing: the first strip is applied and stays, although the second
    // fails and the result is false.
    EXPECT_FALSE(toolBar.SetToolBarImages(54, strStrip, QStringLiteral(":/missing.bmp"), strStrip));
    EXPECT_NE(toolBar.ButtonAction(0)->icon().pixmap(size).toImage(), grey);

    EXPECT_TRUE(toolBar.SetToolBarImages(54, strStrip, strStrip, QString()));
}

// ---- Character tree and output view -------------------------------------------

// Counts the updates it receives; the sender is never among them.
class CountingView : public IDocView {
public:
    void OnUpdate(IDocView*) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

// Fixture with a document and its files. m_dir is declared before m_doc and so outlives it; the
// directory is removed only after the document has gone.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_doc.SetWorkingFile(m_dir.filePath("temp.txt").toStdString());
    }

    std::string WriteFile(const char* pszName, const QByteArray& bytes)
    {
        const QString strPath = m_dir.filePath(QString::fromLatin1(pszName));
        QFile file(strPath);
        // EXPECT rather than ASSERT, as gtest's fatal checks work only in functions returning
        // void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(strPath).toStdString();
    }

    // Rewrites the same chars.txt on each call. A failed assertion in here ends only this helper,
    // not the test that called it.
    void OpenText(const char* pszUtf8)
    {
        const std::string strPath = WriteFile("chars.txt", QByteArray::fromStdString(Utf8ToCp936(pszUtf8)));
        ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());
    }

    static QStringList Children(const QTreeWidgetItem* pItem)
    {
        QStringList texts;
        for (int i = 0; i < pItem->childCount(); ++i)
            texts << pItem->child(i)->text(0);
        return texts;
    }

    QTemporaryDir m_dir;
    CZellDoc m_doc;
};

TEST_F(ViewTest, TreeListsTheCharactersCollapsedUnderTheRoot)
{
    CHZTreeView tree(m_doc);
    m_doc.AddView(&tree);
    OpenText("永字八法 abc 永");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem* pRoot = tree.topLevelItem(0);
    EXPECT_EQ(pRoot->text(0), QStringLiteral("字模序列"));
    // Latin letters and spaces are left out and the repeated 永 appears once. The order is that of
    // the CP936 codes: B0CB, B7A8, D3C0, D7D6.
    EXPECT_EQ(Children(pRoot), QStringList({"八", "法", "永", "字"}));  // code order
    EXPECT_FALSE(pRoot->isExpanded());

    // A file without Chinese characters still leaves the root item, with the children of the
    // previous file gone.
    OpenText("abc");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    m_doc.RemoveView(&tree);
}

TEST_F(ViewTest, TreeShowsABitmapAsOneItemWithItsSize)
{
    CHZTreeView tree(m_doc);
    m_doc.AddView(&tree);
    OpenText("永字");
    const std::string strPath = WriteFile("pic.bmp", TestBmp{48, 16, 1}.Bytes());
    ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("位图48*16"));
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    m_doc.RemoveView(&tree);
}

TEST_F(ViewTest, SelectionSetsTheCurrentCharacterAndUpdatesOnlyTheOthers)
{
    CountingView other;
    CHZTreeView tree(m_doc);
    m_doc.AddView(&other);
    m_doc.AddView(&tree);
    OpenText("永字");
    ASSERT_EQ(other.m_nUpdates, 1);
    QTreeWidgetItem* pRoot = tree.topLevelItem(0);
    pRoot->setExpanded(true);
    // Index 1 is 字, since 永 (D3C0) sorts before it (D7D6).
    QTreeWidgetItem* pChar = pRoot->child(1);

    // The tree passes itself as the sender, so the other view is updated and the tree is not.
    // Rebuilding on its own selection would destroy the item just chosen.
    tree.setCurrentItem(pChar);
    EXPECT_EQ(m_doc.GetCurChar(), Utf8ToCp936("字"));
    EXPECT_EQ(other.m_nUpdates, 2);
    // Not rebuilt: the same items, still expanded.
    EXPECT_EQ(tree.topLevelItem(0), pRoot);
    EXPECT_EQ(pRoot->child(1), pChar);
    EXPECT_TRUE(pRoot->isExpanded());

    tree.setCurrentItem(pRoot);
    EXPECT_EQ(m_doc.GetCurChar(), Utf8ToCp936("字模序列"));

    // A rebuild deselects without touching the current character.
    m_doc.UpdateAllViews(nullptr);
    EXPECT_EQ(m_doc.GetCurChar(), Utf8ToCp936("字模序列"));
    // One update from opening the file, two from the selections and one from UpdateAllViews(); the
    // rebuild's deselection adds none.
    EXPECT_EQ(other.m_nUpdates, 4);
    m_doc.RemoveView(&tree);
    m_doc.RemoveView(&other);
}

TEST_F(ViewTest, SelectionPassesAnEntryThatIsNoCharacterUnchanged)
{
    CHZTreeView tree(m_doc);
    // Two bytes per entry. 0x0A can't be a trail byte in CP936, so the first pair has no character
    // that could be converted back to it: the document must receive the stored bytes, not the
    // item's text.
    const unsigned char entries[] = {0x81, 0x0A, 0xD3, 0xC0};
    tree.FillCharacters(entries, 2);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    EXPECT_EQ(m_doc.GetCurChar(), std::string("\x81\n"));
    tree.setCurrentItem(tree.topLevelItem(0)->child(1));
    EXPECT_EQ(m_doc.GetCurChar(), Utf8ToCp936("永"));

    QTreeWidgetItem* pRoot = tree.FillCharacters(entries, 0);
    EXPECT_EQ(pRoot, tree.topLevelItem(0));
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
}

TEST_F(ViewTest, OutputViewShowsTheOutputReadOnlyFillingItsPane)
{
    COutputFormView view(m_doc);
    m_doc.AddView(&view);
    auto* pText = view.findChild<COutputText*>(QStringLiteral("outputText"));
    ASSERT_NE(pText, nullptr);
    view.OnInitialUpdate();
    EXPECT_TRUE(pText->Text().isEmpty());

    // 丂 and 亐 have trail bytes in the ASCII range, € is one byte.
    OpenText("永丂亐€");
    ASSERT_TRUE(m_doc.Generate(GlyphSettings{}).Ok());
    ASSERT_NE(m_doc.GetOutput().find("\r\n"), std::string::npos);
    // The output is CP936 with CRLF line ends, the pane shows Unicode with plain line feeds, so
    // the expectation is converted the same way.
    const QString expected = QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())).remove(QLatin1Char('\r'));
    // The entries are numbered in code order, not file order: 永 comes first in the file but gets
    // hz2.
    for (const QString& entry : {QStringLiteral("hz0[]=\t\t\t\t//丂\n"), QStringLiteral("hz1[]=\t\t\t\t//亐\n"),
                                 QStringLiteral("hz2[]=\t\t\t\t//永\n")})
        EXPECT_TRUE(expected.contains(entry)) << expected.toStdString();
    EXPECT_EQ(pText->Text(), expected);
    QTest::keyClicks(pText, QStringLiteral("abc"));
    QTest::keyClick(pText, Qt::Key_Delete);
    EXPECT_EQ(pText->Text(), expected) << "read-only";

    view.resize(500, 260);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(pText->geometry(), view.rect());
    m_doc.RemoveView(&view);
}

TEST_F(ViewTest, OutputViewKeepsItsTextUntilTheOutputChanges)
{
    COutputFormView view(m_doc);
    m_doc.AddView(&view);
    auto* pText = view.findChild<COutputText*>(QStringLiteral("outputText"));
    // Reads the document's output anew on each call, so the same check serves before and after the
    // second run.
    auto shownOutput = [this] {
        return QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())).remove(QLatin1Char('\r'));
    };
    OpenText("你好");
    ASSERT_TRUE(m_doc.Generate(GlyphSettings{}).Ok());
    view.OnInitialUpdate();
    ASSERT_EQ(pText->Text(), shownOutput());
    pText->SetSelection(2, 8);
    // Created after the first text is in place, so only later changes are counted.
    const QSignalSpy changes(pText, &COutputText::textChanged);

    // Updates that leave the output alone, as a tree click sends them.
    m_doc.UpdateAllViews(nullptr);
    m_doc.SetCurChar(Utf8ToCp936("啊"), nullptr);
    EXPECT_EQ(changes.count(), 0);
    // The selection is between places in the file.
    EXPECT_EQ(pText->SelectedText(),
              QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput().substr(2, 6))).remove(QLatin1Char('\r')));

    OpenText("永");
    ASSERT_TRUE(m_doc.Generate(GlyphSettings{}).Ok());
    EXPECT_GT(changes.count(), 0);
    EXPECT_EQ(pText->Text(), shownOutput());
    EXPECT_TRUE(pText->SelectedText().isEmpty());
    m_doc.RemoveView(&view);
}

// The pane reads the file it shows: a run that replaces the working file
// leaves the text shown as it was until the run is finished, which shows
// the new file; a copy too large for the clipboard says so in the pane.
TEST_F(ViewTest, OutputViewReadsTheWorkingFileItShows)
{
    COutputFormView view(m_doc);
    m_doc.AddView(&view);
    auto* pText = view.findChild<COutputText*>(QStringLiteral("outputText"));
    const auto* pNote = view.findChild<QLabel*>(QStringLiteral("outputCopyNote"));
    ASSERT_NE(pNote, nullptr);
    view.OnInitialUpdate();
    OpenText("你好");
    ASSERT_TRUE(m_doc.Generate(GlyphSettings{}).Ok());
    const QString first = pText->Text();
    ASSERT_TRUE(first.contains(QStringLiteral("//你")));

    OpenText("永");
    // The stages of a run are called one by one here, which lets the pane be checked after the
    // file has been replaced but before the run is finished.
    ASSERT_TRUE(m_doc.PrepareGenerate(GlyphSettings{}).Ok());
    ASSERT_TRUE(m_doc.WriteWorkingFile().Ok());
    view.PrepareText(m_doc.GetWorkingFile());
    EXPECT_EQ(pText->Text(), first) << "the file shown, though replaced";
    EXPECT_TRUE(m_doc.FinishGenerate(Outcome::Success({})).Ok());
    const QString second = QString::fromStdString(Cp936ToUtf8(m_doc.GetOutput())).remove(QLatin1Char('\r'));
    EXPECT_TRUE(second.contains(QStringLiteral("//永")));
    EXPECT_EQ(pText->Text(), second);

    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // One below the size must refuse the copy and leave the clipboard as it was; a limit equal to
    // the size, set further down, must let it through.
    pText->SetCopyLimit(pText->Size() - 1);
    view.OnCopyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // isHidden() looks at the note's own flag. The view is never shown in this test, so
    // isVisible() would be false in either case.
    EXPECT_FALSE(pNote->isHidden());
    EXPECT_TRUE(pNote->text().contains(QStringLiteral("另存为"))) << pNote->text().toStdString();
    pText->SetCopyLimit(pText->Size());
    view.OnCopyAll();
    EXPECT_EQ(QApplication::clipboard()->text(), second);
    EXPECT_TRUE(pNote->isHidden()) << "a copy that went through takes the note away";
    m_doc.RemoveView(&view);
}

TEST_F(ViewTest, OutputViewDrawsLatinAndHanziInOneMonospacedFace)
{
    COutputFormView view(m_doc);
    const auto* pText = view.findChild<COutputText*>(QStringLiteral("outputText"));
    // One glyph run is one face: nothing falls back to another font.
    QTextLayout layout(QStringLiteral("/* 字模: 永 */ 0x01,0xFE,"), pText->font());
    // Glyph runs exist only for lines created between beginLayout() and endLayout().
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().rawFont().familyName(), QStringLiteral("WenQuanYi Zen Hei Mono"));
    const QFontMetrics metrics(pText->font());
    // Both strings have five characters, so equal widths show that digits, letters, punctuation
    // and spaces advance alike. A hanzi must take exactly two such cells, or columns after Chinese
    // text would not line up.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("0x01,")), metrics.horizontalAdvance(QStringLiteral("/* @ ")));
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("永")), 2 * metrics.horizontalAdvance(QLatin1Char('0')));
}

}  // namespace
