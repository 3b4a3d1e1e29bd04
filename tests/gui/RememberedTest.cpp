/*
 * Drives complete main windows over real files and checks two things: what a closed window hands
 * on to the next one, and what opening, picking or dropping a file does to the document. The
 * persistence tests follow one path: build a window with restoring on, change its controls, close
 * and destroy it, then build a second window over a fresh document and compare. The two windows
 * share no object, so whatever the second one knows has come through stored settings. The tests on
 * recent and dropped files stay within one window and read the outcome from the document and the
 * form.
 */
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/DisplayView.h"
#include "shell/MainFrame.h"
#include "shell/PhrasePane.h"
#include "shell/RecentFiles.h"
#include "tests/gui/ModalDriver.h"
#include "tests/support/TestFiles.h"
#include "widgets/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QSplitter>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// ZELL_SOURCE_DIR and ZELL_FIXTURES must be defined by the build as string literals, because the
// paths are formed by joining adjacent literals at compile time.
const QString kSample = QStringLiteral(ZELL_SOURCE_DIR "/examples/sample.txt");
const QString kBitmap = QStringLiteral(ZELL_SOURCE_DIR "/examples/sample.bmp");
const QString kFontFile = QStringLiteral(ZELL_FIXTURES "/fonts/zelltest-outline.ttf");

class RememberedTest : public ::testing::Test {
protected:
    // Takes the document by reference and leaves it with the caller. Each test declares its
    // document before the window, so the window is destroyed first. With bRestore false the stored
    // state is not applied, which gives a window with the defaults.
    std::unique_ptr<CMainFrame> NewFrame(CZellDoc& doc, bool bRestore)
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        auto frame = std::make_unique<CMainFrame>(doc);
        frame->OnInitialUpdate();
        if (bRestore)
            frame->RestoreState();
        return frame;
    }

    TestDir dir{"zell-remembered"};
};

// Looks a child up by type and object name. A miss is reported by name with EXPECT, since the
// ASSERT macros return without a value and cannot stand in a function that returns a pointer.
template <class T>
T* Find(const QWidget& parent, const char* pszName)
{
    T* pChild = parent.findChild<T*>(QString::fromLatin1(pszName));
    EXPECT_NE(pChild, nullptr) << pszName;
    return pChild;
}

// A drag of one file onto the window, then its drop when the window took
// the drag; whether it took it.
bool DropFile(CMainFrame& frame, const QString& strPath)
{
    // One QMimeData serves both events. It can live on the stack because sendEvent delivers
    // synchronously and takes no ownership.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(strPath)});
    const QPoint at = frame.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    // Qt delivers a drop only to a widget that accepted the drag, so a refused drag ends here and
    // counts as a refused drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    return drop.isAccepted();
}

}  // namespace

// What one window leaves at closing, the next one starts with.
TEST_F(RememberedTest, TheNextWindowStartsAsTheLastOneClosed)
{
    CZellDoc doc;
    auto frame = NewFrame(doc, true);
    frame->OpenPath(kSample);
    Find<QCheckBox>(*frame, "underline")->click();
    Find<QComboBox>(*frame, "fontWeight")->setCurrentIndex(6);
    Find<QSpinBox>(*frame, "cellWidth")->setValue(20);
    frame->Form()->UseFontFile(kFontFile);
    auto* pTop = Find<QSplitter>(*frame, "topSplitter");
    pTop->setSizes({200, 500});
    // QSplitter shares its actual width out in proportion to the sizes asked for, so they are read
    // back here instead of being taken as 200 and 500.
    const QList<int> topSizes = pTop->sizes();
    frame->resize(900, 720);
    const GlyphSettings closed = frame->Form()->FormSettings();
    ASSERT_TRUE(closed.bUnderline);
    ASSERT_EQ(closed.cell.nWidth, 20);
    // The window is closed first, so that its close handling runs, and then destroyed. After that
    // nothing of it is left in memory for the next window to pick up.
    frame->close();
    frame.reset();

    CZellDoc next;
    auto again = NewFrame(next, true);
    const GlyphSettings restored = again->Form()->FormSettings();
    EXPECT_EQ(restored.strFontFile, closed.strFontFile);
    EXPECT_EQ(restored.strFaceName, closed.strFaceName);
    EXPECT_EQ(restored.nSize, closed.nSize);
    EXPECT_EQ(restored.nWeightIndex, closed.nWeightIndex);
    EXPECT_TRUE(restored.bUnderline);
    EXPECT_EQ(restored.cell.nWidth, 20);
    EXPECT_EQ(restored.cell.nHeight, closed.cell.nHeight);
    EXPECT_EQ(Find<QSplitter>(*again, "topSplitter")->sizes(), topSizes);
    EXPECT_EQ(again->size(), QSize(900, 720));
    // A count of 1 also requires that no other recent file was stored before this test began.
    ASSERT_EQ(again->Recent()->Files().size(), 1);
    EXPECT_EQ(again->Recent()->Files().constFirst(), kSample);

    // A window made without restoring starts from the defaults.
    CZellDoc fresh;
    EXPECT_FALSE(NewFrame(fresh, false)->Form()->FormSettings().bUnderline);
}

// The fallback faces and font files and the phrase dock's choices outlive
// the window; a fallback face no longer installed is dropped, and the form
// names the faces while there are any.
TEST_F(RememberedTest, FallbacksAndThePhraseDockAreRemembered)
{
    // This face has to be installed where the test runs, since it is the one expected to survive
    // the restore. Face names are passed in code page 936, while the note on the form shows
    // Unicode text.
    const std::string zenHei = Utf8ToCp936("文泉驿正黑");
    CZellDoc doc;
    auto frame = NewFrame(doc, true);
    auto* pNote = Find<QLabel>(*frame, "fallbackNote");
    EXPECT_FALSE(pNote->isVisibleTo(frame.get()));
    const std::string fontFile = kFontFile.toStdString();
    // Both lists mix entries that must survive with one that must not: of the three fallbacks the
    // installed face and the font file come back, and of the two ranges only the one drawn with
    // the installed face.
    frame->Form()->SetFallbacks({zenHei, Utf8ToCp936("没有这个字体"), fontFile},
                                {{U"\uF000\uF001", zenHei}, {U"A", Utf8ToCp936("没有这个字体")}});
    EXPECT_TRUE(pNote->isVisibleTo(frame.get()));
    Find<QLineEdit>(*frame, "phraseText")->setText(QStringLiteral("取模"));
    Find<QComboBox>(*frame, "phraseDisplay")->setCurrentIndex(5);
    Find<QSpinBox>(*frame, "phraseWidth")->setValue(77);
    Find<QSpinBox>(*frame, "phraseHeight")->setValue(33);
    Find<QComboBox>(*frame, "phrasePanel")->setCurrentIndex(2);
    Find<QSpinBox>(*frame, "phraseZoom")->setValue(7);
    frame->close();
    frame.reset();

    CZellDoc next;
    auto again = NewFrame(next, true);
    EXPECT_EQ(again->Form()->FormSettings().fallbacks, (std::vector<std::string>{zenHei, fontFile}));
    EXPECT_EQ(again->Form()->FormSettings().rangeFaces, (std::vector<RangeFace>{{U"\uF000\uF001", zenHei}}));
    auto* pShown = Find<QLabel>(*again, "fallbackNote");
    EXPECT_TRUE(pShown->isVisibleTo(again.get()));
    EXPECT_TRUE(pShown->text().contains(QStringLiteral("文泉驿正黑"))) << pShown->text().toStdString();
    EXPECT_FALSE(pShown->text().contains(QStringLiteral("没有这个字体")));
    // The two neighbouring characters U+F000 and U+F001 appear as a single span in the note.
    EXPECT_TRUE(pShown->text().contains(QStringLiteral("U+F000-U+F001=文泉驿正黑"))) << pShown->text().toStdString();
    EXPECT_EQ(Find<QLineEdit>(*again, "phraseText")->text(), QStringLiteral("取模"));
    EXPECT_EQ(again->Phrase()->DisplaySize(), (Cell{77, 33}));
    EXPECT_EQ(Find<QComboBox>(*again, "phrasePanel")->currentIndex(), 2);
    EXPECT_EQ(again->Phrase()->View()->Zoom(), 7);

    again->Form()->SetFallbacks({});
    EXPECT_FALSE(pShown->isVisibleTo(again.get()));
    EXPECT_TRUE(CAppSettings().fileName().endsWith(QStringLiteral("/zell/zell.ini"))) << "the file the README names";
}

// 最近打开的文件 keeps the newest first, each once; picking one opens it,
// and picking one that is gone says so and drops it.
TEST_F(RememberedTest, RecentFilesOpenAndForgetTheMissing)
{
    CZellDoc doc;
    auto frame = NewFrame(doc, true);
    const fs::path gone = dir / "gone.txt";
    fs::copy_file(kSample.toStdString(), gone);
    frame->OpenPath(QString::fromStdString(gone.string()));
    frame->OpenPath(kBitmap);
    frame->OpenPath(kSample);
    frame->OpenPath(kBitmap);
    // Four opens give three entries: the second opening of the bitmap moves it to the front
    // instead of adding it again, and the file opened first ends up last.
    EXPECT_EQ(frame->Recent()->Files(), (QStringList{kBitmap, kSample, QString::fromStdString(gone.string())}));

    auto* pMenu = Find<QMenu>(*frame, "menuRecent");
    // The actions are numbered from 1, so actionRecent2 is the sample text. Opening it turns the
    // order into sample, bitmap, gone, which is why the missing file is still actionRecent3 below.
    pMenu->findChild<QAction*>(QStringLiteral("actionRecent2"))->trigger();
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text);
    EXPECT_EQ(frame->Recent()->Files().constFirst(), kSample);

    fs::remove(gone);
    // The message box is modal and holds up trigger() until it is closed, so the handler has to be
    // in place beforehand and must accept the box itself.
    const QStringList seen = RunWithModals(
        [&] { pMenu->findChild<QAction*>(QStringLiteral("actionRecent3"))->trigger(); }, {[](QWidget* pBox) {
            auto* pMessage = qobject_cast<QMessageBox*>(pBox);
            ASSERT_NE(pMessage, nullptr);
            EXPECT_TRUE(pMessage->text().contains(QStringLiteral("不存在")));
            pMessage->accept();
        }});
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(frame->Recent()->Files(), (QStringList{kSample, kBitmap}));
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text) << "the open file stays";
    EXPECT_EQ(pMenu->actions().size(), 2);
}

// A text or a picture dropped on the window opens; a font file draws; other
// files are refused at the drag.
TEST_F(RememberedTest, DroppedFilesOpenOrDraw)
{
    CZellDoc doc;
    auto frame = NewFrame(doc, false);
    EXPECT_TRUE(DropFile(*frame, kBitmap));
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Bitmap);
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("sample.bmp")));
    const QString strPng = QString::fromStdString((dir / "logo.png").string());
    ASSERT_TRUE(QImage(5, 3, QImage::Format_RGB32).save(strPng, "PNG"));
    EXPECT_TRUE(DropFile(*frame, strPng));
    EXPECT_EQ(doc.GetBitmapSize(), (Cell{5, 3}));
    EXPECT_TRUE(DropFile(*frame, kSample));
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text);
    // A font file changes the settings of both form and document but not the source, which is
    // still the text opened just before, as the kind checked after the refused drop confirms.
    EXPECT_TRUE(DropFile(*frame, kFontFile));
    EXPECT_EQ(frame->Form()->FormSettings().strFontFile, kFontFile.toStdString());
    EXPECT_EQ(doc.GetSettings().strFontFile, kFontFile.toStdString()) << "the document draws with it";
    EXPECT_FALSE(DropFile(*frame, QStringLiteral(ZELL_SOURCE_DIR "/README.md")));
    EXPECT_EQ(doc.GetSourceKind(), SourceKind::Text);
    // A source file or a folder gives its strings, as 源代码中的字符 does.
    fs::create_directories(dir / "src");
    WriteFile(dir / "src" / "ui.c", "const char* s = \"永和\";\n");
    WriteFile(dir / "ui.po", "msgid \"x\"\nmsgstr \"取模\"\n");
    WriteFile(dir / "menu.h++", "auto s = \"设置\";\n");
    const struct {
        fs::path path;
        const char* pszChars;
    } sources[] = {
        {dir / "src" / "ui.c", "永和"}, {dir / "src", "永和"}, {dir / "ui.po", "取模"}, {dir / "menu.h++", "设置"}};
    for (const auto& c : sources) {
        EXPECT_TRUE(DropFile(*frame, QString::fromStdString(c.path.string()))) << c.path;
        // The list holds two bytes a character, so its length in bytes is twice the count: 2
        // characters take 4 bytes.
        const std::string list(reinterpret_cast<const char*>(doc.GetCharList().data()),
                               2 * static_cast<std::size_t>(doc.GetCharCount()));
        // Characters are looked up one by one, because the list need not keep the order of the
        // source. Comparing code points also rules out a false match made of the second byte of
        // one character and the first of the next.
        for (const char32_t ch : Cp936ToCodePoints(Utf8ToCp936(c.pszChars)))
            EXPECT_NE(Cp936ToCodePoints(list).find(ch), std::u32string::npos) << c.path;
    }
}
