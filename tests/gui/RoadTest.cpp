/*
 * Takes one text and one bitmap through a shown main window, from opening to output, and checks
 * the stages against a second source. The preview's dots are compared with a direct drawing by the
 * engine for the text and with the document's own matrix for the bitmap; the output file is
 * compared with the bytes zell-cli writes for the same input. The fixture points the document at a
 * working file in its own directory before it builds the window.
 */
#include "document/ZellDoc.h"
#include "engine/GlyphRenderer.h"
#include "platform/Cp936.h"
#include "settings/GlyphPreview.h"
#include "shell/MainFrame.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Registered with the document only around one output run, to count the updates that run sends.
struct CountingView : IDocView {
    void OnUpdate(IDocView*) override { ++nUpdates; }
    int nUpdates = 0;
};

// A whole session in the window, driven the way a user drives it and
// checked against the document and the command line's bytes.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        frame = std::make_unique<CMainFrame>(doc);
        frame->OnInitialUpdate();
        frame->show();
    }
    // Destroys the window while the document it was built on is still alive.
    void TearDown() override { frame.reset(); }

    static std::string Example(const char* name) { return std::string(ZELL_SOURCE_DIR) + "/examples/" + name; }

    // What zell-cli writes for the same input and settings.
    std::string CliBytes(const std::string& input, const std::string& args) const
    {
        const fs::path out = dir / "cli.h";
        const std::string cmd = "'" ZELL_BINARY_DIR "/zell-cli' '" + input + "' " + args + " -o '" + out.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(out);
    }

    // The text drawn by the engine itself with the document's settings.
    std::vector<std::uint8_t> RendererMatrix(const std::string& text, int w, int h)
    {
        // A copy, so the cell asked for here leaves the document's settings as they are.
        GlyphSettings settings = doc.GetSettings();
        settings.cell = {w, h};
        CFont font;
        // The weight is kept as an index in hundreds: 4 becomes 400.
        font.CreateFont(LogicalFont{settings.strFaceName, settings.nSize, settings.nWeightIndex * 100,
                                    settings.bUnderline, settings.bStrikeOut});
        CGlyphRenderer renderer;
        renderer.Measure(&font);
        renderer.SetCell(settings);
        // One byte a dot, so 16 by 16 takes 256.
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(w) * h);
        renderer.Render(text, dots);
        return dots;
    }

    void ChooseSize(const char* pszSize)
    {
        auto* pCombo = frame->findChild<QComboBox*>(QStringLiteral("fontSize"));
        ASSERT_NE(pCombo, nullptr);
        const int nIndex = pCombo->findText(QString::fromLatin1(pszSize));
        ASSERT_GE(nIndex, 0);
        pCombo->setCurrentIndex(nIndex);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so
        // it is sent by hand.
        emit pCombo->activated(nIndex);
    }

    CGlyphPreview* Preview() const { return frame->findChild<CGlyphPreview*>(QStringLiteral("preview")); }
    QTreeWidget* Tree() const { return frame->findChild<QTreeWidget*>(QStringLiteral("charTree")); }
    QString OutputText() const
    {
        return frame->findChild<QPlainTextEdit*>(QStringLiteral("outputText"))->toPlainText();
    }

    TestDir dir{"zell-road"};
    CZellDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(RoadTest, TextFromOpenToSaveAs)
{
    frame->OpenPath(QString::fromStdString(Example("sample.txt")));
    ASSERT_EQ(doc.GetSourceKind(), SourceKind::Text);
    QTreeWidgetItem* pRoot = Tree()->topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->text(0), QStringLiteral("字模序列"));
    ASSERT_EQ(pRoot->childCount(), doc.GetCharCount());

    QTreeWidgetItem* pItem = pRoot->child(5);
    // The list holds two bytes a character here, so child 5, the sixth, starts at byte 10.
    const std::string chosen(reinterpret_cast<const char*>(&doc.GetCharList()[10]), 2);
    EXPECT_EQ(pItem->text(0), QString::fromStdString(Cp936ToUtf8(chosen)));
    Tree()->setCurrentItem(pItem);
    EXPECT_EQ(doc.GetCurChar(), chosen);
    ASSERT_EQ(Preview()->Columns(), 16);
    EXPECT_EQ(Preview()->Dots(), RendererMatrix(chosen, 16, 16));

    ChooseSize("24");
    EXPECT_EQ(Preview()->Columns(), 24);
    EXPECT_EQ(Preview()->Rows(), 24);
    EXPECT_EQ(Preview()->Dots(), RendererMatrix(chosen, 24, 24));

    CountingView counter;
    doc.AddView(&counter);
    frame->OnGlyphOutput();
    doc.RemoveView(&counter);
    EXPECT_EQ(counter.nUpdates, 2) << "the Output update and the one run's closing update";
    const std::string written = Slurp(doc.GetWorkingFile());
    // The size is the one setting changed in the window, so it is the one option zell-cli needs to
    // match.
    EXPECT_EQ(written, CliBytes(Example("sample.txt"), "--size 24"));
    // The file is in code page 936 and may hold carriage returns; toPlainText() gives Unicode with
    // bare line feeds, so the file's bytes are converted to match.
    EXPECT_EQ(OutputText(), QString::fromStdString(Cp936ToUtf8(written)).remove(QLatin1Char('\r')));

    const fs::path target = dir / "glyphs.h";
    for (const fs::path& saved : {target, dir / "again.h"}) {
        EXPECT_TRUE(doc.OnFileSaveAs(saved.string()).Ok());
        EXPECT_EQ(Slurp(saved), written) << "every Save As writes the last output";
    }
}

TEST_F(RoadTest, BitmapBecomesOneArray)
{
    frame->OpenPath(QString::fromStdString(Example("sample.bmp")));
    ASSERT_EQ(doc.GetSourceKind(), SourceKind::Bitmap);
    EXPECT_EQ(Preview()->Columns(), doc.GetBitmapSize().nWidth);
    EXPECT_EQ(Preview()->Rows(), doc.GetBitmapSize().nHeight);
    // Copied into a vector to be compared whole with the preview's dots.
    EXPECT_EQ(Preview()->Dots(), std::vector<std::uint8_t>(doc.GetBitmapMatrix().begin(), doc.GetBitmapMatrix().end()));

    frame->OnGlyphOutput();
    const std::string written = Slurp(doc.GetWorkingFile());
    // The output is in code page 936, so the text sought is converted to the same bytes before the
    // search.
    EXPECT_NE(written.find(Utf8ToCp936("//位图大小32*8")), std::string::npos);
    EXPECT_EQ(written, CliBytes(Example("sample.bmp"), ""));
    EXPECT_FALSE(OutputText().isEmpty());
}
