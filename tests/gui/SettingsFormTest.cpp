/*
 * Exercises the settings form on its own, without the main window, against a real document. Input
 * goes in through the widgets, by clicks, keystrokes or index changes; the form passes it to the
 * document's settings, and the tests compare three places that must agree: the settings, the
 * form's fields and the preview. Expected dots and measures are worked out afresh with the
 * engine's own renderer, so they follow whichever fonts are installed. The fixture registers the
 * view with the document and shows it before a test starts, since several tests depend on real
 * focus changes. Modal dialogs are answered by handlers passed in before the action that opens
 * them.
 */
#include "document/ZellDoc.h"
#include "engine/GlyphRenderer.h"
#include "platform/Cp936.h"
#include "platform/Font.h"
#include "platform/FontMapper.h"
#include "settings/FontCombo.h"
#include "settings/GlyphPreview.h"
#include "settings/ZellView.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/BmpFile.h"
#include "widgets/DialogUnits.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString& str, std::ostream* pOut)
{
    *pOut << '"' << str.toStdString() << '"';
}

namespace {

const std::string kSongTi = "\xCB\xCE\xCC\xE5";  // "宋体" in code page 936

// The font the document's settings ask for.
LogicalFont FontOf(const GlyphSettings& settings)
{
    // The weight index counts in hundreds: index 4 becomes weight 400, index 7 becomes 700.
    return LogicalFont{settings.strFaceName, settings.nSize, settings.nWeightIndex * 100, settings.bUnderline,
                       settings.bStrikeOut};
}

// Counts how often a generation run begins, which lets a test tell one run from several that leave
// the same output.
struct CountingProgress : IGenerationProgress {
    int nRuns = 0;
    void Begin(const std::string&, int) override { ++nRuns; }
    void SetText(const std::string&) override {}
    void StepIt() override {}
    void End() override {}
};

class SettingsFormTest : public testing::Test {
protected:
    // The temporary folder is checked first because the working file is placed in it. Waiting for
    // the window to become active matters for the typing tests: without it setFocus may not give a
    // field the keyboard focus, and leaving the field would go unnoticed.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_doc.SetWorkingFile(Path("temp.txt"));
        m_doc.SetProgress(&m_progress);
        m_doc.AddView(&m_view);
        m_view.OnInitialUpdate();
        // Shown and active, so that focus moves as it does for the user.
        m_view.show();
        m_view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
    }

    // The flag is global and outlives the fixture, so a test that stopped while it was set would
    // change the face list of the tests after it.
    void TearDown() override { g_bIncludeVertical = false; }

    std::string Path(const char* pszName) const { return m_dir.filePath(QString::fromLatin1(pszName)).toStdString(); }

    template <class Widget>
    Widget* Find(const char* pszName)
    {
        Widget* pWidget = m_view.findChild<Widget*>(QString::fromLatin1(pszName));
        EXPECT_NE(pWidget, nullptr) << pszName;
        return pWidget;
    }

    void OpenText(const std::string& strCp936)
    {
        const std::string strPath = Path("chars.txt");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before the document reads it. Binary mode keeps the code page 936
        // bytes as they are.
        std::ofstream(strPath, std::ios::binary) << strCp936;
        ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());
    }

    // As the user picking an item from the list.
    void ChooseSize(const char* pszSize)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choices, so
        // it is emitted by hand. That also covers choosing the size already current, where the
        // index does not change and no change signal comes.
        QComboBox* pCombo = Find<QComboBox>("fontSize");
        const int nIndex = pCombo->findText(QString::fromLatin1(pszSize));
        ASSERT_GE(nIndex, 0);
        pCombo->setCurrentIndex(nIndex);
        emit pCombo->activated(nIndex);
    }

    // Replaces a field's text keystroke by keystroke, then moves the focus
    // on to the alignment buttons.
    void Type(QWidget* pWidget, QLineEdit* pEdit, const char* pszText)
    {
        // Leaving the field is part of the input, since an edit is finished when the focus goes.
        // The alignment button only receives the focus and is not clicked, so the alignment stays
        // as it was.
        pWidget->setFocus();
        pEdit->selectAll();
        QTest::keyClick(pWidget, Qt::Key_Delete);
        QTest::keyClicks(pWidget, QString::fromLatin1(pszText));
        Find<QWidget>("align0")->setFocus();
    }

    void TypeCell(const char* pszField, const char* pszText)
    {
        // QAbstractSpinBox keeps its lineEdit() accessor protected, so the editor is found as a
        // child widget.
        QSpinBox* pSpin = Find<QSpinBox>(pszField);
        Type(pSpin, pSpin->findChild<QLineEdit*>(), pszText);
    }

    CGlyphPreview* Preview() { return Find<CGlyphPreview>("preview"); }

    QString MeasuredText() { return Find<QLineEdit>("measuredSize")->text(); }

    // The colours the preview paints inside its frame.
    std::set<QRgb> PreviewColours()
    {
        // Grabbing only the contents rectangle keeps the frame's colours out. The result is a set,
        // so its size is the number of distinct colours, however many pixels each one covers.
        CGlyphPreview* pPreview = Preview();
        const QImage image = pPreview->grab(pPreview->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) | 0xFF000000u);
        return colours;
    }

    // Output as the window runs it: the views' update, then one run with
    // the form's settings.
    void Output()
    {
        // The update comes first because it makes the form take in a size still being typed; the
        // run then uses what FormSettings returns.
        m_doc.UpdateAllViews(nullptr);
        const Outcome outcome = m_doc.Generate(m_view.FormSettings());
        EXPECT_TRUE(outcome.Ok()) << outcome.strReason;
    }

    // What the engine renders for the current character with the
    // document's settings, as the generation run does.
    std::vector<std::uint8_t> DocumentGlyph()
    {
        // Renders apart from the preview, so that comparing the two means something. Measure comes
        // first, as it is the call that hands the renderer its font, and the font is declared
        // before the renderer so that it outlives it. The buffer has one byte a dot: a 20*18 cell
        // needs 360.
        const GlyphSettings& settings = m_doc.GetSettings();
        CFont font;
        font.CreateFont(FontOf(settings));
        CGlyphRenderer renderer;
        renderer.Measure(&font);
        renderer.SetCell(settings);
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(settings.cell.nWidth * settings.cell.nHeight));
        renderer.Render(m_doc.GetCurChar().c_str(), dots);
        return dots;
    }

    // As many whole steps of three pixels a dot as the preview's room
    // takes (at least its column), unless not even one fits: then scaled
    // down into it.
    void ExpectPreviewFills()
    {
        const int nWidth = Preview()->Columns();
        const int nHeight = Preview()->Rows();
        const QSize room = Preview()->Bounds();
        EXPECT_EQ(room.expandedTo(DialogRect(0, 0, 128, 164).size()), room);
        // The 4 is the frame, two pixels on each side. With a room of 300*400 and a 24*24 cell,
        // the width allows 296 / 72 = 4 steps and the height 396 / 72 = 5; the smaller wins, and
        // the preview is 3 * 4 * 24 + 4 = 292 pixels square.
        const int nSteps = std::min((room.width() - 4) / (3 * nWidth), (room.height() - 4) / (3 * nHeight));
        if (nSteps >= 1) {
            EXPECT_EQ(Preview()->size(), QSize(3 * nSteps * nWidth + 4, 3 * nSteps * nHeight + 4));
        } else {
            // boundedTo takes the smaller of each dimension, so equality means that the preview
            // fits the room both ways.
            EXPECT_EQ(Preview()->size().boundedTo(room), Preview()->size());
            EXPECT_LT(Preview()->Scale(), 1.0);
        }
    }

    // Checks that document, spin boxes and preview agree on the cell, then that the preview's dots
    // are those the engine gives. It suits a text source at one bit a dot; a picture's dots do not
    // come from a font.
    void ExpectPreviewShowsCell(int nWidth, int nHeight)
    {
        EXPECT_EQ(m_doc.GetSettings().cell, (Cell{nWidth, nHeight}));
        EXPECT_EQ(Find<QSpinBox>("cellWidth")->value(), nWidth);
        EXPECT_EQ(Find<QSpinBox>("cellHeight")->value(), nHeight);
        EXPECT_EQ(Preview()->Columns(), nWidth);
        EXPECT_EQ(Preview()->Rows(), nHeight);
        ExpectPreviewFills();
        EXPECT_EQ(Preview()->Dots(), DocumentGlyph());
    }

    QString ExpectedMeasure()
    {
        CFont font;
        font.CreateFont(FontOf(m_doc.GetSettings()));
        CGlyphRenderer renderer;
        const TextExtent extent = renderer.Measure(&font);
        return QStringLiteral("%1*%2").arg(extent.cx).arg(extent.cy);
    }

    // The order of these members matters: the view is built from the document, so it must come
    // after it, and members are destroyed in reverse, so the view goes before the document and the
    // folder goes last.
    QTemporaryDir m_dir;
    CZellDoc m_doc;
    CountingProgress m_progress;
    CZellView m_view{m_doc};
};

TEST_F(SettingsFormTest, StartsWithUnlitCellUntilTheFirstChange)
{
    EXPECT_EQ(Preview()->Rows(), 16);
    EXPECT_EQ(Preview()->Columns(), 16);
    ExpectPreviewFills();
    // 16 * 16 = 256, so every dot is unlit.
    EXPECT_EQ(std::count(Preview()->Dots().begin(), Preview()->Dots().end(), 0), 256);
    EXPECT_EQ(MeasuredText(), QString());
    EXPECT_EQ(Find<QComboBox>("fontSize")->currentText(), QStringLiteral("16"));
    EXPECT_EQ(Find<QComboBox>("fontWeight")->currentText(), QStringLiteral("4"));

    // One click anywhere on the form passes on all of it: face, size and weight reach the document
    // although none of them was touched.
    Find<QAbstractButton>("align0")->click();

    EXPECT_EQ(m_doc.GetSettings().strFaceName, kSongTi);
    EXPECT_EQ(m_doc.GetSettings().nSize, 16);
    EXPECT_EQ(m_doc.GetSettings().nWeightIndex, 4);
    EXPECT_EQ(MeasuredText(), ExpectedMeasure());
    // The family that is really used depends on the machine, so the exact 16*16 is required only
    // for the one face it is known for. Elsewhere the comparison with ExpectedMeasure has to do.
    if (m_doc.RenderGlyph({}, m_doc.GetSettings()).strFaceFamily == "AR PL SungtiL GB") {
        EXPECT_EQ(MeasuredText(), QStringLiteral("16*16"));
    }
    ExpectPreviewShowsCell(16, 16);
    EXPECT_GT(std::count(Preview()->Dots().begin(), Preview()->Dots().end(), 1), 0) << "the glyph is drawn";
}

TEST_F(SettingsFormTest, ChoosingASizeMakesASquareCellOfIt)
{
    ChooseSize("24");

    EXPECT_EQ(m_doc.GetSettings().nSize, 24);
    EXPECT_EQ(MeasuredText(), ExpectedMeasure());
    ExpectPreviewShowsCell(24, 24);
}

// The ground and the unlit dots are what the preview shows before anything
// is drawn; every other colour is ink: one at one bit, shades of grey at
// more, and the choice stays through a change of size.
TEST_F(SettingsFormTest, PreviewDrawsGreyLevelsAtTheBitsADotChosen)
{
    const std::set<QRgb> ground = PreviewColours();
    const auto ink = [&] {
        std::set<QRgb> colours = PreviewColours();
        for (const QRgb colour : ground)
            colours.erase(colour);
        return colours;
    };
    // The first choice is what draws the glyph; the colours taken above come from the cell before
    // that, so whatever remains after removing them is ink.
    ChooseSize("16");
    EXPECT_EQ(ink().size(), 1u) << "one bit a dot";

    auto* pBpp = Find<QComboBox>("previewBpp");
    // Index 2 of the box stands for 4 bits a dot and index 0 for one bit. Only two inks are asked
    // for, since how many of the possible levels occur depends on the glyph.
    pBpp->setCurrentIndex(2);
    EXPECT_EQ(m_view.PreviewBpp(), 4);
    EXPECT_EQ(Preview()->Dots(), m_doc.RenderGlyph(m_doc.GetCurChar(), m_view.FormSettings(), 4).dots);
    EXPECT_GE(ink().size(), 2u) << "grey levels";

    ChooseSize("24");
    EXPECT_EQ(Preview()->Bpp(), 4);
    EXPECT_GE(ink().size(), 2u);

    // Back to one bit before the last check, because ExpectPreviewShowsCell compares with
    // DocumentGlyph, which asks for no grey levels.
    pBpp->setCurrentIndex(0);
    ChooseSize("16");
    EXPECT_EQ(ink().size(), 1u);
    ExpectPreviewShowsCell(16, 16);
}

TEST_F(SettingsFormTest, TypedCellSurvivesUpdatesAndIsWhatOutputWrites)
{
    OpenText("\xD3\xC0\xBA\xCD");  // 永和
    TypeCell("cellWidth", "20");
    TypeCell("cellHeight", "18");
    ExpectPreviewShowsCell(20, 18);

    // An update reads the form again, and must not take the unchanged font size of 16 as a reason
    // to make the cell 16*16 once more.
    m_doc.UpdateAllViews(nullptr);
    ExpectPreviewShowsCell(20, 18);

    Output();
    ExpectPreviewShowsCell(20, 18);
    EXPECT_NE(m_doc.GetOutput().find("20*18"), std::string::npos) << m_doc.GetOutput();
}

TEST_F(SettingsFormTest, CellFieldsTakeOnlyOneToFourHundred)
{
    for (const char* pszField : {"cellWidth", "cellHeight"}) {
        EXPECT_EQ(Find<QSpinBox>(pszField)->minimum(), 1) << pszField << " right after start-up";
        EXPECT_EQ(Find<QSpinBox>(pszField)->maximum(), kMaxCellSide) << pszField;
    }
    // Each entry tries one end of the range. The checks give only the bound and no exact value,
    // because how a spin box corrects text out of range is left to it.
    TypeCell("cellWidth", "0");
    TypeCell("cellHeight", "4000");
    EXPECT_GE(m_doc.GetSettings().cell.nWidth, 1);
    EXPECT_LE(m_doc.GetSettings().cell.nHeight, kMaxCellSide);
    EXPECT_EQ(Find<QSpinBox>("cellWidth")->minimum(), 1);
    EXPECT_EQ(Find<QSpinBox>("cellHeight")->maximum(), kMaxCellSide);
}

struct TypedSize {
    const char* text;
    const char* shown;  // what the box shows once the field is left
    int nSize;          // the font's em height and the cell side that result
    const char* note;   // part of the status note on the entry; null for none
};

class TypedSizeTest : public SettingsFormTest, public testing::WithParamInterface<TypedSize> {};

TEST_P(TypedSizeTest, BoxShowsTheTypedSizeInUseAndTheCellFollows)
{
    const TypedSize& c = GetParam();
    QComboBox* pCombo = Find<QComboBox>("fontSize");
    QStringList notes;
    // Connected before the typing, so that a note sent while the field is being left is caught.
    // Entries usable as they stand must produce none at all.
    QObject::connect(&m_view, &CZellView::statusMessage, [&notes](const QString& strText) { notes << strText; });
    Type(pCombo->lineEdit(), pCombo->lineEdit(), c.text);

    EXPECT_EQ(pCombo->currentText(), QString::fromLatin1(c.shown));
    EXPECT_EQ(m_doc.GetSettings().nSize, c.nSize);
    ExpectPreviewShowsCell(c.nSize, c.nSize);
    if (c.note) {
        ASSERT_FALSE(notes.isEmpty()) << c.text;
        EXPECT_TRUE(notes.constLast().contains(QString::fromUtf8(c.note))) << notes.constLast().toStdString();
    } else {
        EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
    }
    // However large the cell, the preview stays inside the form.
    const QRect preview = m_view.Preview()->geometry();
    // At one whole step a 400*400 cell would need 3 * 400 + 4 = 1204 pixels each way, so the
    // largest sizes are the ones that put this to the test.
    EXPECT_TRUE(m_view.rect().contains(preview)) << preview.width() << "x" << preview.height();
}

// The cases fall into three groups: sizes used as typed, entries corrected with a note, and
// entries refused with the old 16 kept. The last one does not fit a 32-bit integer and must still
// end at 400, neither wrapping round nor being refused.
INSTANTIATE_TEST_SUITE_P(Sizes, TypedSizeTest,
                         testing::Values(TypedSize{"8", "8", 8, nullptr}, TypedSize{"20", "20", 20, nullptr},
                                         TypedSize{"24x", "24", 24, "已改为24"},
                                         // No size at all changes nothing: the cell stays 16.
                                         TypedSize{"0", "16", 16, "无效"}, TypedSize{"-3", "16", 16, "无效"},
                                         TypedSize{"abc", "16", 16, "无效"},
                                         TypedSize{"500", "400", kMaxCellSide, "已改为400"},
                                         TypedSize{"99999999999", "400", kMaxCellSide, "已改为400"}));

TEST_F(SettingsFormTest, OpeningAndClosingTheSizeListIsNotLeavingTheField)
{
    OpenText("\xD3\xC0");
    QComboBox* pCombo = Find<QComboBox>("fontSize");
    QAbstractItemView* pList = pCombo->view();
    // A click on the arrow, as the user opens the list.
    const auto openList = [&] {
        // An editable combo box opens its list only from the arrow, so the click goes 4 pixels in
        // from the right edge; further left it would land in the text.
        const QPoint arrow(pCombo->width() - 4, pCombo->height() / 2);
        QTest::mouseClick(pCombo, Qt::LeftButton, {}, arrow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pList->isVisible(); }));
    };
    openList();
    // 24 is the item after 16.
    QTest::keyClick(pList, Qt::Key_Down);
    // Return picks the highlighted item, which counts as a choice of size and so makes the cell
    // square.
    QTest::keyClick(pList, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pList->isVisible(); }));
    ExpectPreviewShowsCell(24, 24);

    // A cell that differs from the font size is what makes the next steps telling: if opening or
    // closing the list counted as leaving the field, size 24 would be applied again and 20*18
    // would turn into 24*24.
    TypeCell("cellWidth", "20");
    TypeCell("cellHeight", "18");
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F4}) {
        openList();
        QTest::keyClick(pList, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pList->isVisible(); }));
        EXPECT_EQ(pCombo->currentText(), QStringLiteral("24"));
        ExpectPreviewShowsCell(20, 18);
    }
}

TEST_F(SettingsFormTest, SizeTypedButNotLeftCountsAtTheNextUpdateWithItsCell)
{
    OpenText("\xD3\xC0");
    QComboBox* pCombo = Find<QComboBox>("fontSize");
    pCombo->lineEdit()->setFocus();
    pCombo->lineEdit()->selectAll();
    QTest::keyClicks(pCombo->lineEdit(), QStringLiteral("12"));
    // The focus is still in the field here, so no loss of focus has applied the 12; the update
    // that follows has to do it.
    ASSERT_TRUE(pCombo->lineEdit()->hasFocus());

    m_doc.UpdateAllViews(nullptr);

    EXPECT_EQ(m_doc.GetSettings().nSize, 12);
    EXPECT_EQ(m_doc.GetSettings().cell, (Cell{12, 12}));
    ExpectPreviewShowsCell(12, 12);
}

TEST_F(SettingsFormTest, FontOptionsScanOrderAndAlignmentReachTheDocument)
{
    Find<QComboBox>("fontWeight")->setCurrentIndex(7);
    Find<QAbstractButton>("underline")->click();
    Find<QAbstractButton>("strikeOut")->click();
    Find<QAbstractButton>("scanOrder2")->click();
    Find<QAbstractButton>("align3")->click();

    // Read after all the clicks. The last check shows that none of these options touches the cell,
    // which stays 16*16.
    const GlyphSettings& settings = m_doc.GetSettings();
    EXPECT_EQ(settings.nWeightIndex, 7);
    EXPECT_TRUE(settings.bUnderline);
    EXPECT_TRUE(settings.bStrikeOut);
    EXPECT_EQ(settings.scanOrder, ScanOrder::ColumnsHighTop);
    EXPECT_EQ(settings.align, Align::BottomRight);
    ExpectPreviewShowsCell(16, 16);
}

TEST_F(SettingsFormTest, IncludeVerticalRefillKeepsTheFaceInUse)
{
    CFontCombo* pCombo = Find<CFontCombo>("fontName");
    ASSERT_GE(pCombo->count(), 3);
    // The last face, before the font file entry.
    const QString face = pCombo->itemText(pCombo->count() - 2);
    // The faces with an @ in front change the number of entries when the box is refilled, so an
    // index kept from before could point to another face. The choice has to be carried over by
    // name, and a face near the end of the list is a good one to show it.
    pCombo->setCurrentIndex(pCombo->count() - 2);
    EXPECT_EQ(m_doc.GetSettings().strFaceName, Utf8ToCp936(face.toStdString()));

    QAbstractButton* pInclude = Find<QAbstractButton>("includeVertical");
    auto verticalCount = [pCombo] {
        int n = 0;
        for (int i = 0; i < pCombo->count(); ++i)
            n += pCombo->itemText(i).startsWith(QLatin1Char('@'));
        return n;
    };
    EXPECT_EQ(verticalCount(), 0);
    // Each click toggles the option, so the loop's values are the states after the first and
    // second click. This relies on the flag being false when the test starts.
    for (bool bInclude : {true, false}) {
        pInclude->click();
        EXPECT_EQ(g_bIncludeVertical, bInclude);
        EXPECT_EQ(verticalCount() > 0, bInclude);
        EXPECT_EQ(pCombo->currentText(), face);
        EXPECT_EQ(m_doc.GetSettings().strFaceName, Utf8ToCp936(face.toStdString()));
    }
}

// 宋体 is an alias of the program's font configuration: listed, selected at
// start, and chosen again after another face.
TEST_F(SettingsFormTest, FaceBoxShowsSongTiAtStartAndCanChooseItAgain)
{
    CFontCombo* pCombo = Find<CFontCombo>("fontName");
    EXPECT_EQ(pCombo->currentText(), QStringLiteral("宋体"));
    const int nSongTi = pCombo->findText(QStringLiteral("宋体"), Qt::MatchExactly);
    ASSERT_GE(nSongTi, 0);
    // The index has to change for the box to signal anything, so another face is chosen first:
    // entry 0, or entry 1 when 宋体 is itself at 0.
    pCombo->setCurrentIndex(nSongTi == 0 ? 1 : 0);
    EXPECT_NE(m_doc.GetSettings().strFaceName, kSongTi);
    pCombo->setCurrentIndex(nSongTi);
    EXPECT_EQ(m_doc.GetSettings().strFaceName, kSongTi);
}

// The face of each glyph run of strText, in order.
QStringList RunFaces(const QString& strText, const QFont& font)
{
    // A text layout splits its line into one glyph run for each font it really uses, fallbacks
    // included, so the raw font names the face that draws and not the one requested. The runs can
    // be read only after endLayout.
    QTextLayout layout(strText, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces.append(run.rawFont().familyName());
    return faces;
}

TEST_F(SettingsFormTest, IncludeVerticalDrawsItsHanziLikeTheFormAndTheAtInAFaceThatHasIt)
{
    // The check box has a font of its own, so that the @ in its label comes from a face that has
    // it; the hanzi must still look like the rest of the form.
    const QFont font = Find<QAbstractButton>("includeVertical")->font();
    const QStringList hanzi = RunFaces(QStringLiteral("包括"), font);
    EXPECT_EQ(hanzi, RunFaces(QStringLiteral("包括"), m_view.font()));
    QTextLayout layout(QStringLiteral("@"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    ASSERT_EQ(layout.glyphRuns().size(), 1);
    EXPECT_TRUE(layout.glyphRuns().first().rawFont().supportsCharacter(QLatin1Char('@')));
}

TEST_F(SettingsFormTest, FaceListIsThePlatformsGb2312Faces)
{
    CFontCombo* pCombo = Find<CFontCombo>("fontName");
    std::vector<std::string> listed;
    for (int i = 0; i < pCombo->count(); ++i) {
        // The font file entry is no face and is left out. Both lists are then sorted, because only
        // their contents are compared, and the box's text is converted to code page 936 to match
        // the platform's names.
        if (!pCombo->IsFileEntry(i))
            listed.push_back(Utf8ToCp936(pCombo->itemText(i).toStdString()));
    }
    EXPECT_TRUE(pCombo->IsFileEntry(pCombo->count() - 1));
    std::vector<std::string> faces = FontMapper::Instance().ListGb2312Faces(false);
    std::sort(listed.begin(), listed.end());
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(listed, faces);
}

TEST_F(SettingsFormTest, OutputRunsOnceWithTheFormsSettings)
{
    OpenText("\xD3\xC0\xBA\xCD");
    ChooseSize("24");

    Output();

    // Output updates the views before it generates; a count of 1 shows that the update does not
    // start a run of its own.
    EXPECT_EQ(m_progress.nRuns, 1);
    EXPECT_EQ(m_view.FormSettings().cell, (Cell{24, 24}));
    std::ifstream file(m_doc.GetWorkingFile(), std::ios::binary);
    // Reads the file byte for byte, without skipping white space. The extra parentheses keep the
    // line from being parsed as a function declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, m_doc.GetOutput());
    EXPECT_NE(written.find("24*24"), std::string::npos);
    ExpectPreviewShowsCell(24, 24);
}

TEST_F(SettingsFormTest, BitmapSourceShowsItsSizeAndMatrix)
{
    ChooseSize("24");
    const LogicalFont fontBefore = FontOf(m_doc.GetSettings());
    const std::string strPath = Path("pic.bmp");
    WriteBmpTo(OneBitPicture(10, {"#........#", ".########.", "#.#.#.#.#."}), strPath);
    ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());

    // Run twice, before and after the user touches the form. A picture fixes cell and measure at
    // its own 10*3, 30 dots in all, and leaves the document's font settings alone.
    auto expectBitmap = [&] {
        EXPECT_EQ(MeasuredText(), QStringLiteral("10*3"));
        EXPECT_EQ(Find<QSpinBox>("cellWidth")->value(), 10);
        EXPECT_EQ(Find<QSpinBox>("cellHeight")->value(), 3);
        EXPECT_EQ(Preview()->Columns(), 10);
        EXPECT_EQ(Preview()->Rows(), 3);
        ExpectPreviewFills();
        ASSERT_EQ(m_doc.GetBitmapMatrix().size(), 30u);
        EXPECT_EQ(Preview()->Dots(),
                  std::vector<std::uint8_t>(m_doc.GetBitmapMatrix().begin(), m_doc.GetBitmapMatrix().end()));
        EXPECT_EQ(FontOf(m_doc.GetSettings()), fontBefore);
    };
    expectBitmap();
    EXPECT_EQ(Preview()->Dots()[0], 1);
    EXPECT_EQ(Preview()->Dots()[1], 0);

    // The typed 5 gives way to the picture's width of 10 and the underline does not reach the
    // document, while the scan order does, since it applies to pictures too.
    TypeCell("cellWidth", "5");
    Find<QAbstractButton>("underline")->click();
    Find<QAbstractButton>("scanOrder1")->click();
    expectBitmap();
    EXPECT_EQ(m_doc.GetSettings().scanOrder, ScanOrder::RowsHighRight);

    // The picture's size was no choice of the user's: a text source that
    // follows it starts from the font size again, in fields of 1 to 400.
    OpenText("\xD3\xC0");
    ExpectPreviewShowsCell(24, 24);
    EXPECT_EQ(Find<QSpinBox>("cellWidth")->minimum(), 1);
}

TEST_F(SettingsFormTest, EmptyBitmapKeepsWhatThePreviewShows)
{
    // Gets a glyph drawn first, so that there is something for the preview to keep; the cell shown
    // at the start would be all unlit.
    Find<QAbstractButton>("align0")->click();
    const std::vector<std::uint8_t> shown = Preview()->Dots();
    const std::string strPath = Path("empty.bmp");
    WriteBmpTo(OneBitPicture(10, {}), strPath);
    ASSERT_TRUE(m_doc.OnFileOpen(strPath).Ok());

    EXPECT_EQ(MeasuredText(), QStringLiteral("10*0"));
    // A spin box cannot hold a value below its minimum, so showing 0 means that the range of 1 to
    // 400 used for text does not apply to a picture. It has to be set again when a text source
    // follows.
    EXPECT_EQ(Find<QSpinBox>("cellHeight")->value(), 0);
    EXPECT_EQ(Preview()->Rows(), 16);
    EXPECT_EQ(Preview()->Columns(), 16);
    EXPECT_EQ(Preview()->Dots(), shown);
}

}  // namespace

// The face box's last entry asks for a font file; the file chosen draws, as
// the same face installed does, and shows by its name in the box. A dialog
// cancelled, or a file that is no font, leaves the face in use.
TEST_F(SettingsFormTest, FontFileEntryDrawsWithTheFileChosen)
{
    OpenText("\xD3\xC0");
    CFontCombo* pCombo = Find<CFontCombo>("fontName");
    const std::string strFile = Path("extra.ttf");
    std::filesystem::copy_file(std::string(ZELL_FIXTURES) + "/fonts/zelltest-outline.ttf", strFile);
    std::ofstream(Path("notes.txt")) << "not a font\n";
    const GlyphSettings before = m_view.FormSettings();
    const int nBefore = pCombo->currentIndex();
    // Choosing the last entry opens a modal dialog inside setCurrentIndex, so this must run under
    // RunWithModals or the call would wait for an answer. The count is read at each call, as the
    // list can grow.
    auto chooseEntry = [pCombo] { pCombo->setCurrentIndex(pCombo->count() - 1); };

    QString strWarning;
    const struct Case {
        const char* pszBehaviour;
        ModalHandler handler;
        std::vector<ModalHandler> more;
    } refused[] = {
        {"Cancelled", Reject, {}},
        {"NotAFont", ChooseFile(QString::fromStdString(Path("notes.txt"))), {Answer(QMessageBox::Ok, &strWarning)}},
    };
    for (const Case& c : refused) {
        // Handlers are used in the order the dialogs appear: the file dialog first, then, for a
        // file that is no font, the warning, whose text goes into strWarning.
        std::vector<ModalHandler> handlers{c.handler};
        handlers.insert(handlers.end(), c.more.begin(), c.more.end());
        const QStringList seen = RunWithModals(chooseEntry, handlers);
        EXPECT_EQ(seen.value(0), QStringLiteral("fontFileDialog")) << c.pszBehaviour;
        EXPECT_EQ(pCombo->currentIndex(), nBefore) << c.pszBehaviour;
        EXPECT_EQ(m_doc.GetSettings(), before) << c.pszBehaviour;
    }
    EXPECT_TRUE(strWarning.contains(QStringLiteral("not a font file"))) << strWarning.toStdString();

    RunWithModals(chooseEntry, {ChooseFile(QString::fromStdString(strFile))});
    EXPECT_EQ(pCombo->currentText(), QStringLiteral("extra.ttf"));
    EXPECT_TRUE(pCombo->IsFileEntry(pCombo->count() - 1));
    EXPECT_EQ(m_doc.GetSettings().strFontFile, strFile);
    EXPECT_EQ(m_doc.GetSettings().strFaceName, "Zell Outline");

    // The same settings without the file make the renderer find the face by its name, so the
    // fixture font must also be available as an installed face.
    GlyphSettings installed = m_view.FormSettings();
    installed.strFontFile.clear();
    const std::vector<std::uint8_t> drawn = m_doc.RenderGlyph("\xD3\xC0", m_view.FormSettings()).dots;
    EXPECT_EQ(drawn, m_doc.RenderGlyph("\xD3\xC0", installed).dots);
    // Guards the comparison above: if both had fallen back to the usual face they would be equal
    // too, but then they would also match the dots drawn before.
    EXPECT_NE(drawn, m_doc.RenderGlyph("\xD3\xC0", before).dots);
    EXPECT_EQ(Preview()->Dots(), drawn);

    // Choosing a face again draws with it, and the file stays listed.
    const int nFile = pCombo->currentIndex();
    pCombo->setCurrentIndex(nBefore);
    EXPECT_EQ(m_doc.GetSettings(), before);
    // Runs outside RunWithModals, because the file is now an entry of its own and choosing it
    // again must not ask for a file.
    pCombo->setCurrentIndex(nFile);
    EXPECT_EQ(m_doc.GetSettings().strFontFile, strFile);
}
