// 设置 > 后备字体: the faces picked there draw what the font lacks, in
// Output as in zell-cli --fallback, and the status bar says so.
#include "shell/FallbackDialog.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "shell/MainFrame.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/TestFiles.h"
#include "widgets/StatusBar.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// 丂 is a GBK character AR PL SungtiL GB, the default face, lacks;
// WenQuanYi Zen Hei, listed by its Chinese name, has it.
const std::string kText = "永丂和";
// Used to find the face in the list and, as UTF-8, as the --fallback argument.
const QString kZenHei = QStringLiteral("文泉驿正黑");

// The document and the dialog hold face names in code page 936, so a Qt string must be converted
// before it is compared with them.
std::string Cp936(const QString& name)
{
    return Utf8ToCp936(name.toStdString());
}

// Opens a three-character text of which the default face lacks one, so a fallback has exactly one
// glyph to supply.
class FallbackDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        frame = std::make_unique<CMainFrame>(doc);
        frame->OnInitialUpdate();
        frame->show();
        WriteFile(dir / "text.txt", kText);
        frame->OpenPath(QString::fromStdString((dir / "text.txt").string()));
    }
    void TearDown() override { frame.reset(); }

    // Runs zell-cli on the same text file. Empty args are fine and give the output without a
    // fallback; stderr is dropped so that its messages do not clutter the test log.
    std::string CliBytes(const std::string& args) const
    {
        const fs::path out = dir / "cli.h";
        const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' '" + (dir / "text.txt").string() + "' " + args +
                                " -o '" + out.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(out);
    }

    // Runs 设置 > 后备字体 with a handler that acts on the dialog.
    void ChooseFallbacks(const std::function<void(CFallbackDialog&)>& act)
    {
        auto* pAction = frame->findChild<QAction*>(QStringLiteral("actionFallbacks"));
        ASSERT_NE(pAction, nullptr);
        // The handler gets the dialog while trigger() has it open, so act() must end by accepting
        // or rejecting it.
        const QStringList seen = RunWithModals([&] { pAction->trigger(); }, {[&](QWidget* pModal) {
                                                   auto* pDialog = qobject_cast<CFallbackDialog*>(pModal);
                                                   ASSERT_NE(pDialog, nullptr);
                                                   act(*pDialog);
                                               }});
        EXPECT_EQ(seen, QStringList{QStringLiteral("fallbackDialog")});
    }

    // Adds a face as a user does, by selecting it and pressing the add button. A failed ASSERT
    // returns from Pick() alone, not from the calling test.
    static void Pick(CFallbackDialog& dialog, const QString& face)
    {
        auto* pFaces = dialog.findChild<QListWidget*>(QStringLiteral("faceList"));
        // An exact match, so that a longer name containing this one cannot be picked instead.
        const QList<QListWidgetItem*> found = pFaces->findItems(face, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << face.toStdString();
        // Must come before the click, since the add button works on the current item.
        pFaces->setCurrentItem(found.front());
        dialog.findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    }

    static void Accept(CFallbackDialog& dialog)
    {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(QDialogButtonBox::Ok)->click();
    }

    TestDir dir{"zell-fallback-dialog"};
    CZellDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(FallbackDialogTest, PickedFallbackDrawsInOutputAsZellCliDoes)
{
    frame->OnGlyphOutput();
    // Output writes to the working file, and the next Output replaces it, so the bytes are kept
    // here for the later comparison.
    const std::string alone = Slurp(doc.GetWorkingFile());
    ASSERT_EQ(alone, CliBytes(""));
    // The count is 1 because 丂 is the one character of the three that the face lacks.
    EXPECT_NE(frame->StatusBar()->GetPaneText(0).indexOf(QStringLiteral("1个字符在")), -1)
        << frame->StatusBar()->GetPaneText(0).toStdString();

    ChooseFallbacks([](CFallbackDialog& dialog) {
        Pick(dialog, kZenHei);
        Accept(dialog);
    });
    // Accepting the dialog stores the choice in the document, which the next Output then uses.
    ASSERT_EQ(doc.GetSettings().fallbacks, std::vector<std::string>{Cp936(kZenHei)});
    frame->OnGlyphOutput();
    const std::string drawn = Slurp(doc.GetWorkingFile());
    EXPECT_EQ(drawn, CliBytes("--fallback '" + kZenHei.toStdString() + "'"));
    EXPECT_NE(drawn, alone) << "丂 comes from the fallback";
    // The status bar gives the face's English name although it was picked by its Chinese one.
    EXPECT_TRUE(frame->StatusBar()->GetPaneText(0).endsWith(QStringLiteral("；1个字符由WenQuanYi Zen Hei绘出")))
        << frame->StatusBar()->GetPaneText(0).toStdString();

    // The dialog opens with the fallbacks chosen; cancelling keeps them.
    ChooseFallbacks([](CFallbackDialog& dialog) {
        EXPECT_EQ(dialog.Fallbacks(), std::vector<std::string>{Cp936(kZenHei)});
        dialog.reject();
    });
    EXPECT_EQ(doc.GetSettings().fallbacks.size(), 1u);
}

// Follows one list through adding, moving and removing; the document is checked after the dialog
// is accepted.
TEST_F(FallbackDialogTest, FallbacksAreOrderedAndRemoved)
{
    ChooseFallbacks([](CFallbackDialog& dialog) {
        Pick(dialog, kZenHei);
        Pick(dialog, QStringLiteral("Zell Test"));
        Pick(dialog, kZenHei);  // a face is chosen once
        // The list is Zen Hei, Zell Test at this point, and the button moves Zell Test, the
        // selected entry, to the front.
        dialog.findChild<QPushButton*>(QStringLiteral("upButton"))->click();
        EXPECT_EQ(dialog.Fallbacks(), (std::vector<std::string>{"Zell Test", Cp936(kZenHei)}));
        // The selection moved along with the entry, so this removes Zell Test and leaves Zen Hei.
        dialog.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        Accept(dialog);
    });
    EXPECT_EQ(doc.GetSettings().fallbacks, std::vector<std::string>{Cp936(kZenHei)});
}
