// The magnified preview in the window: it fills its room in whole steps,
// zooms from the 查看 menu, and shows a character of the source it is given.
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/GlyphPreview.h"
#include "settings/ZellView.h"
#include "shell/HZTreeView.h"
#include "shell/MainFrame.h"
#include "tests/gui/FrameTest.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class PreviewPanelTest : public FrameTest {
protected:
    PreviewPanelTest() : FrameTest("zell-preview-panel") {}

    CGlyphPreview* Preview() const { return m_pFrame->Form()->Preview(); }
    void Trigger(const char* pszAction) const
    {
        auto* pAction = m_pFrame->findChild<QAction*>(QString::fromLatin1(pszAction));
        ASSERT_NE(pAction, nullptr) << pszAction;
        pAction->trigger();
    }
    // The whole steps of the dot bitmap the preview's room takes.
    int FitSteps() const
    {
        const QSize room = Preview()->Bounds() - QSize(4, 4);
        return std::min(room.width() / (3 * Preview()->Columns()), room.height() / (3 * Preview()->Rows()));
    }
};

}  // namespace

TEST_F(PreviewPanelTest, FillsItsRoomAndGrowsWithTheWindow)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    const int nSmall = FitSteps();
    ASSERT_GE(nSmall, 2);
    EXPECT_EQ(Preview()->Scale(), nSmall);
    EXPECT_EQ(Preview()->width(), 3 * nSmall * Preview()->Columns() + 4);

    m_pFrame->resize(m_pFrame->width() + 400, m_pFrame->height() + 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FitSteps() > nSmall; }, 2000)) << "the room grows with the window";
    EXPECT_EQ(Preview()->Scale(), FitSteps());
    EXPECT_EQ(Preview()->width(), 3 * FitSteps() * Preview()->Columns() + 4);
}

// Zoomed in, each dot is a square in a one-pixel grid of the background.
TEST_F(PreviewPanelTest, DotsAreSquaresInAOnePixelGrid)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    const int nSide = 3 * static_cast<int>(Preview()->Scale());
    ASSERT_GE(nSide, 4);
    const QImage image = Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int nLit = 0;
    for (int r = 0; r < Preview()->Rows(); ++r) {
        for (int c = 0; c < Preview()->Columns(); ++c) {
            const bool bLit = Preview()->Dots()[static_cast<std::size_t>(r * Preview()->Columns() + c)] != 0;
            const int x = 2 + c * nSide;
            const int y = 2 + r * nSide;
            const QColor inside = image.pixelColor(x + nSide / 2, y + nSide / 2);
            EXPECT_EQ(image.pixelColor(x, y + nSide / 2), image.pixelColor(2, 2)) << r << "," << c << " grid";
            EXPECT_EQ(image.pixelColor(x + nSide - 1, y + nSide - 1), inside) << r << "," << c << " square";
            nLit += bLit;
            if (bLit) {
                EXPECT_NE(inside, image.pixelColor(2, 2)) << r << "," << c;
            }
        }
    }
    EXPECT_GT(nLit, 0);
}

TEST_F(PreviewPanelTest, ViewMenuZoomsOutAndBackToTheFullRoom)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    const double full = Preview()->Scale();
    Trigger("actionZoomOut");
    EXPECT_EQ(Preview()->Scale(), full - 1);
    Trigger("actionZoomOut");
    EXPECT_EQ(Preview()->Scale(), full - 2);
    Trigger("actionZoomIn");
    Trigger("actionZoomIn");
    Trigger("actionZoomIn");
    EXPECT_EQ(Preview()->Scale(), full) << "never past the room";
    EXPECT_EQ(Preview()->width(), 3 * static_cast<int>(full) * Preview()->Columns() + 4);
}

// A character chosen in one source gives way to the first of the next
// source that lacks it.
TEST_F(PreviewPanelTest, FollowsTheSourceWhenItChanges)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    QTreeWidgetItem* pRoot = m_pFrame->Tree()->topLevelItem(0);
    ASSERT_GT(pRoot->childCount(), 3);
    m_pFrame->Tree()->setCurrentItem(pRoot->child(3));
    const std::string chosen = m_doc.GetCurChar();
    WriteFile(m_dir / "other.txt", "永和");
    m_pFrame->OpenPath(QString::fromStdString((m_dir / "other.txt").string()));
    ASSERT_NE(chosen, Utf8ToCp936("永"));
    ASSERT_NE(chosen, Utf8ToCp936("和"));
    // The list is in code order: 和 comes first.
    EXPECT_EQ(m_doc.GetCurChar(), Utf8ToCp936("和"));
    EXPECT_EQ(Preview()->Dots(), m_doc.RenderGlyph(Utf8ToCp936("和"), m_pFrame->Form()->FormSettings()).dots);
}
