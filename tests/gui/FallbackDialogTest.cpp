// 设置 > 后备字体: the faces picked there draw what the font lacks, in
// Output as in zell-cli --fallback, and the status bar says so; a range
// face draws its code points first, in Export as in zell-cli --range-face.
#include "shell/FallbackDialog.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/ExportDialog.h"
#include "shell/MainFrame.h"
#include "tests/gui/FormatBox.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/TestFiles.h"
#include "widgets/StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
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

    static void Select(CFallbackDialog& dialog, const QString& face)
    {
        auto* pFaces = dialog.findChild<QListWidget*>(QStringLiteral("faceList"));
        const QList<QListWidgetItem*> found = pFaces->findItems(face, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << face.toStdString();
        pFaces->setCurrentItem(found.front());
    }

    static void Pick(CFallbackDialog& dialog, const QString& face)
    {
        Select(dialog, face);
        dialog.findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    }

    // Types ranges for the face selected and adds them; the problem shown,
    // empty when they were taken.
    static QString AddRange(CFallbackDialog& dialog, const QString& ranges)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("rangeText"))->setText(ranges);
        dialog.findChild<QPushButton*>(QStringLiteral("addRangeButton"))->click();
        const auto* pProblem = dialog.findChild<QLabel*>(QStringLiteral("rangeProblem"));
        return pProblem->isHidden() ? QString() : pProblem->text();
    }

    // Export of the text in the format --format names, through the dialog.
    std::string Exported(const char* pszFormat)
    {
        const fs::path out = dir / "window.out";
        CExportDialog dialog(doc, frame->Form()->FormSettings(), frame.get());
        EXPECT_TRUE(ChooseFormat(*dialog.findChild<QComboBox*>(QStringLiteral("exportFormat")), pszFormat));
        dialog.findChild<QLineEdit*>(QStringLiteral("exportFile"))->setText(QString::fromStdString(out.string()));
        frame->ExportWith(dialog);
        return Slurp(out);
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

// Ranges are typed as zell-cli --range-face takes them and refused, with
// the form they take, when they do not read; the range face then draws its
// code points in Export as zell-cli draws them with the same --range-face.
TEST_F(FallbackDialogTest, RangeFaceDrawsItsCodePointsInExportAsZellCliDoes)
{
    const std::string alone = Exported("u8g2");
    ASSERT_EQ(alone, CliBytes("--format u8g2"));
    ChooseFallbacks([](CFallbackDialog& dialog) {
        Select(dialog, kZenHei);
        for (const QString& bad : {QStringLiteral("0x6C38-0x6C00"), QStringLiteral("0xD800"), QStringLiteral("永"),
                                   QStringLiteral("0x6C38,"), QStringLiteral("0x6C38=x"), QStringLiteral("0x110000")}) {
            const QString problem = AddRange(dialog, bad);
            EXPECT_TRUE(problem.contains(QStringLiteral("“") + bad + QStringLiteral("”无效"))) << problem.toStdString();
            EXPECT_TRUE(dialog.RangeFaces().empty()) << bad.toStdString();
        }
        EXPECT_EQ(AddRange(dialog, QStringLiteral("U+6C38,0x41-0x42")), QString());
        Accept(dialog);
    });
    const std::vector<RangeFace> expected{{U"AB\u6C38", Cp936(kZenHei)}};
    ASSERT_EQ(doc.GetSettings().rangeFaces, expected);
    EXPECT_TRUE(doc.GetSettings().fallbacks.empty());
    const std::string drawn = Exported("u8g2");
    EXPECT_EQ(drawn, CliBytes("--format u8g2 --range-face '0x41-0x42,U+6C38=" + kZenHei.toStdString() + "'"));
    EXPECT_NE(drawn, alone) << "永 comes from the range face";

    // The dialog opens with the range faces set; one removed is gone.
    ChooseFallbacks([&](CFallbackDialog& dialog) {
        EXPECT_EQ(dialog.RangeFaces(), expected);
        dialog.findChild<QListWidget*>(QStringLiteral("rangeFaceList"))->setCurrentRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("removeRangeButton"))->click();
        Accept(dialog);
    });
    EXPECT_TRUE(doc.GetSettings().rangeFaces.empty());
    EXPECT_EQ(Exported("u8g2"), alone);

    // A font file draws a range too; a file that is no font is refused.
    const std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    const QStringList seen = RunWithModals(
        [&] { frame->findChild<QAction*>(QStringLiteral("actionFallbacks"))->trigger(); },
        {[&](QWidget* pModal) {
             auto& dialog = *qobject_cast<CFallbackDialog*>(pModal);
             auto* pAddFile = dialog.findChild<QPushButton*>(QStringLiteral("addRangeFileButton"));
             dialog.findChild<QLineEdit*>(QStringLiteral("rangeText"))->setText(QStringLiteral("U+6C38"));
             pAddFile->click();
             EXPECT_TRUE(dialog.RangeFaces().empty());
             EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("rangeProblem"))->text().contains(u"text.txt"));
             pAddFile->click();
             EXPECT_EQ(dialog.RangeFaces(), (std::vector<RangeFace>{{U"\u6C38", fontFile}}));
             Accept(dialog);
         },
         ChooseFile(QString::fromStdString((dir / "text.txt").string())),
         ChooseFile(QString::fromStdString(fontFile))});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("fallbackDialog"), QStringLiteral("rangeFontFileDialog"),
                                 QStringLiteral("rangeFontFileDialog")}));
    EXPECT_EQ(Exported("u8g2"), CliBytes("--format u8g2 --range-face 'U+6C38=" + fontFile + "'"));
    EXPECT_EQ(Exported("u8g2"), drawn) << "the file holds the face named before";
}

// Range faces count among the fallbacks' limit: with it reached, neither a
// fallback nor a range can be added.
TEST(FallbackLimitTest, RangeFacesCountAmongTheFallbacks)
{
    const QStringList faces{QStringLiteral("Zell Test")};
    const std::vector<std::string> chosen(kMaxFallbacks - 1, "Zell Test");
    for (const bool bFull : {false, true}) {
        const std::vector<RangeFace> rangeFaces(bFull ? 1 : 0, RangeFace{U"A", "Zell Test"});
        CFallbackDialog dialog(faces, chosen, rangeFaces);
        dialog.findChild<QListWidget*>(QStringLiteral("faceList"))->setCurrentRow(0);
        dialog.findChild<QLineEdit*>(QStringLiteral("rangeText"))->setText(QStringLiteral("0x42"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("addButton"))->isEnabled(), !bFull);
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("addRangeButton"))->isEnabled(), !bFull);
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("addRangeFileButton"))->isEnabled(), !bFull);
        dialog.findChild<QPushButton*>(QStringLiteral("addRangeButton"))->click();
        EXPECT_EQ(dialog.RangeFaces().size(), 1u);
    }
}
