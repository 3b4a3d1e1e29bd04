#include "shell/MainFrame.h"
#include "shell/ZellApp.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// At twice the scale (QT_SCALE_FACTOR=2, which CTest runs this under too)
// every logical pixel is two on the screen: the window's least size must fit
// 1920x1080 that way, and it starts no larger than its screen.
TEST(WindowFitTest, WindowFitsAFullHdScreenAtScaleTwo)
{
    CZellApp app;
    app.InitInstance({QStringLiteral("zell")});
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QSize least = frame.minimumSizeHint().expandedTo(frame.minimumSize());
    EXPECT_LE(least.width() * 2, 1920) << least.width();
    EXPECT_LE(least.height() * 2, 1080) << least.height();
    const QSize room = frame.screen()->availableGeometry().size().expandedTo(least);
    EXPECT_LE(frame.width(), room.width());
    EXPECT_LE(frame.height(), room.height());
}

// A window that last closed larger than the screen, and off its edge,
// starts whole within the screen's free area, its frame included.
TEST(WindowFitTest, RestoredWindowStartsWithinTheScreen)
{
    {
        CZellApp first;
        first.InitInstance({QStringLiteral("zell")});
        CMainFrame& frame = *first.MainFrame();
        const QRect screen = frame.screen()->availableGeometry();
        frame.setGeometry(screen.right() - 100, screen.bottom() - 50, screen.width() * 2, screen.height() * 2);
        frame.SaveState();
    }
    CZellApp app;
    app.InitInstance({QStringLiteral("zell")});
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect room = frame.screen()->availableGeometry();
    const QSize least = frame.minimumSizeHint().expandedTo(frame.minimumSize());
    if (least.width() > room.width() || least.height() > room.height())
        GTEST_SKIP() << "the screen is smaller than the window's least size";
    EXPECT_TRUE(room.contains(frame.frameGeometry()))
        << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " " << frame.frameGeometry().width() << "x"
        << frame.frameGeometry().height() << " in " << room.width() << "x" << room.height();
}
