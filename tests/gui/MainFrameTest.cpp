/*
 * Drives a real main window through its public calls, its named child widgets and synthetic keys
 * and mouse moves, then checks what the user would see or get: titles, menus, status texts,
 * message boxes and saved files. The tests built on the frame fixture start from a fresh document
 * and window; the steps inside one test share both, so their order matters. A modal window would
 * hold the test in its own event loop, so a step expected to open one runs inside RunWithModals,
 * with one handler per window in the order they come, and the returned names are compared with the
 * expected ones. The lock indicator and application tests build their own objects instead of using
 * the fixture.
 */
#include "shell/MainFrame.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/ZellView.h"
#include "shell/OutputText.h"
#include "shell/ZellApp.h"
#include "tests/gui/FrameTest.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/TestFiles.h"
#include "version/ZellVersion.h"
#include "widgets/AboutDialog.h"
#include "widgets/ImageToolBar.h"
#include "widgets/LockIndicators.h"
#include "widgets/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Adds two helpers to the window fixture: finding a widget or action by object name, and naming a
// file in the test's own folder. The object names in the window are thus part of what these tests
// rely on; renaming one makes the lookup fail.
class MainFrameTest : public FrameTest {
protected:
    MainFrameTest() : FrameTest("zell-frame") {}

    template <class T>
    T* Find(const char* pszName) const
    {
        // The search covers all descendants, not just direct children, and needs both the type and
        // the name to match. A miss is reported with EXPECT because the fatal ASSERT form works
        // only in functions that return void; null still comes back to the caller.
        T* pChild = m_pFrame->findChild<T*>(QString::fromLatin1(pszName));
        EXPECT_NE(pChild, nullptr) << pszName;
        return pChild;
    }
    // Only builds the name; nothing is created, so a test can use it for files that must not exist
    // yet.
    QString Path(const char* pszName) const { return QString::fromStdString((m_dir / pszName).string()); }
};

// The whole title while nothing is open, and the tail of the title after a source's name
// otherwise.
const QString kTitle = QStringLiteral("Zell 测试版");

}  // namespace

// Walks one window through each kind of source. Each step replaces the source of the step before,
// so the title must follow the latest one and keep nothing of the earlier name or count.
TEST_F(MainFrameTest, TitleNamesTheOpenFile)
{
    EXPECT_EQ(m_pFrame->windowTitle(), kTitle);
    m_pFrame->OpenPath(Example("sample.txt"));
    // The count comes from the document rather than a fixed number, so the sample text can change
    // without breaking this. The brackets are the full-width ones.
    const QString strText = QStringLiteral("sample.txt（%1个字符） - ").arg(m_doc.GetCharCount()) + kTitle;
    EXPECT_EQ(m_pFrame->windowTitle(), strText);
    m_pFrame->OnGlyphOutput();
    // Takes the path directly and so opens no dialog. The check for the file below makes sure that
    // the save did happen before the unchanged title is taken as a result.
    m_pFrame->SaveAsPath(Path("glyphs.c"));
    ASSERT_TRUE(fs::exists(m_dir / "glyphs.c"));
    EXPECT_EQ(m_pFrame->windowTitle(), strText) << "Save As names the output, not the source";
    m_pFrame->OpenPath(Example("sample.bmp"));
    // A bitmap holds no characters, so its title has no count.
    EXPECT_EQ(m_pFrame->windowTitle(), "sample.bmp - " + kTitle);
    m_pFrame->OnFileCharSet(CharSet::Gb2312);
    EXPECT_EQ(m_pFrame->windowTitle(), "GB2312（7445个字符） - " + kTitle);
    m_pFrame->OnFileCharSet(CharSet::Gbk);
    EXPECT_EQ(m_pFrame->windowTitle(), "GBK（21886个字符） - " + kTitle);
    fs::create_directories(m_dir / "strings");
    WriteFile(m_dir / "strings" / "main.c", "const char* s = \"永和\";\n");
    m_pFrame->OpenSourceStrings({Path("strings")});
    // A folder is titled by its last name. Of the line written to main.c just the literal counts:
    // 永 and 和 give 2, while the letters of the C code around them add nothing.
    EXPECT_EQ(m_pFrame->windowTitle(), "strings（2个字符） - " + kTitle);
}

// Compares the whole menu bar with a table, entry by entry and in order, so adding, moving or
// renaming a command means changing the table too.
TEST_F(MainFrameTest, MenusReadAsTheCommandsAndShowOnlyShortcutsThatWork)
{
    struct Item {
        const char* pszName;  // null for a separator
        const char* pszText;
        // Left empty for an entry that must have no shortcut at all.
        QKeySequence shortcut;
    };
    struct Popup {
        const char* pszName;
        const char* pszTitle;
        std::vector<Item> items;
    };
    const Popup popups[] = {
        {"menuFile",
         "文件(&F)",
         {{"actionOpen", "打开(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
          {"menuCharSet", "字符集(&C)", {}},
          {"menuRecent", "最近打开的文件(&R)", {}},
          {"actionSaveAs", "另存为(&A)...", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"actionExport", "导出(&E)...", QKeySequence(Qt::CTRL | Qt::Key_E)},
          {nullptr, "", {}},
          {"actionExit", "退出(&X)", QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
        {"menuCommand", "命令(&C)", {{"actionOutput", "输出", QKeySequence(Qt::Key_F5)}}},
        {"menuSettings", "设置(&S)", {{"actionFallbacks", "后备字体(&B)...", {}}}},
        {"menuView",
         "查看(&V)",
         {{"actionStatusBar", "状态栏(&S)", {}},
          {nullptr, "", {}},
          {"actionZoomIn", "放大预览(&I)", QKeySequence(QKeySequence::ZoomIn)},
          {"actionZoomOut", "缩小预览(&O)", QKeySequence(QKeySequence::ZoomOut)}}},
        {"menuHelp", "帮助(&H)", {{"actionAbout", "关于 Zell(&A)...", {}}}},
    };
    const QList<QAction*> menus = m_pFrame->menuBar()->actions();
    // Fatal, like the check on each menu's size below, because the loops index both lists with the
    // same number.
    ASSERT_EQ(static_cast<std::size_t>(menus.size()), std::size(popups));
    for (std::size_t i = 0; i < std::size(popups); ++i) {
        EXPECT_EQ(menus[i]->text(), QString::fromUtf8(popups[i].pszTitle));
        EXPECT_EQ(menus[i]->menu()->objectName(), QLatin1String(popups[i].pszName));
        const QList<QAction*> items = menus[i]->menu()->actions();
        ASSERT_EQ(static_cast<std::size_t>(items.size()), popups[i].items.size()) << popups[i].pszTitle;
        for (qsizetype j = 0; j < items.size(); ++j) {
            const Item& item = popups[i].items[static_cast<std::size_t>(j)];
            EXPECT_EQ(items[j]->isSeparator(), item.pszName == nullptr) << item.pszText;
            // A separator has neither name, text nor shortcut to compare.
            if (!item.pszName)
                continue;
            // For a submenu such as menuCharSet this reads the name of the action that stands in
            // the menu, not of the QMenu behind it, so that action needs the name as well.
            EXPECT_EQ(items[j]->objectName(), QLatin1String(item.pszName));
            // A tab in the text would show a key name of its own.
            EXPECT_EQ(items[j]->text(), QString::fromUtf8(item.pszText));
            // The full list of shortcuts is compared, so a second key on the same command fails
            // too. For the zoom commands QKeySequence takes the first key that the platform binds
            // to the standard action.
            EXPECT_EQ(items[j]->shortcuts(), item.shortcut.isEmpty() ? QList<QKeySequence>() : QList{item.shortcut})
                << item.pszName;
        }
    }
}

// A key bound to a window command may be taken before the focused control can use it, so the usual
// editing keys must stay free. The test first looks at what is bound, then tries copy and paste in
// real controls.
TEST_F(MainFrameTest, KeysWithoutACommandAreLeftToTheFocusedControl)
{
    const QKeySequence unbound[] = {
        QKeySequence(Qt::CTRL | Qt::Key_N),        QKeySequence(Qt::CTRL | Qt::Key_A),
        QKeySequence(Qt::CTRL | Qt::Key_Z),        QKeySequence(Qt::CTRL | Qt::Key_X),
        QKeySequence(Qt::CTRL | Qt::Key_C),        QKeySequence(Qt::CTRL | Qt::Key_V),
        QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        QKeySequence(Qt::CTRL | Qt::Key_Insert),   QKeySequence(Qt::SHIFT | Qt::Key_Insert),
    };
    // Shortcuts can live in actions or in separate QShortcut objects, so both are gathered from
    // the whole widget tree.
    QList<QKeySequence> bound;
    for (const QAction* pAction : m_pFrame->findChildren<QAction*>())
        bound += pAction->shortcuts();
    for (const QShortcut* pShortcut : m_pFrame->findChildren<QShortcut*>())
        bound += pShortcut->keys();
    for (const QKeySequence& key : unbound)
        EXPECT_FALSE(bound.contains(key)) << key.toString().toStdString();

    // Copy from the output text, paste into a cell field.
    m_pFrame->OpenPath(Example("sample.txt"));
    m_pFrame->OnGlyphOutput();
    auto* pOutput = Find<COutputText>("outputText");
    pOutput->setFocus();
    QTest::keyClick(pOutput, Qt::Key_A, Qt::ControlModifier);
    // Emptied first, so that the text found afterwards can only come from the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(pOutput, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), pOutput->Text());

    auto* pWidth = Find<QSpinBox>("cellWidth");
    pWidth->setFocus();
    // With everything selected the paste replaces the old width instead of being inserted into it.
    pWidth->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("24"));
    QTest::keyClick(pWidth, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(pWidth->text(), QStringLiteral("24"));

    // Ctrl+O is Open's own and shows the open dialog.
    const QStringList seen = RunWithModals([&] { QTest::keyClick(pWidth, Qt::Key_O, Qt::ControlModifier); }, {Reject});
    EXPECT_EQ(seen, QStringList{QStringLiteral("bmpDialog")});
}

// Requests the output view's menu, lists its entries and runs the first one. With no selection,
// copying must still take the whole text.
TEST_F(MainFrameTest, OutputContextMenuCopiesTheWholeText)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    m_pFrame->OnGlyphOutput();
    auto* pOutput = Find<COutputText>("outputText");
    ASSERT_FALSE(pOutput->Text().isEmpty());
    QApplication::clipboard()->clear();
    QStringList items;
    // The signal is emitted directly, so no right click is needed. The menu runs its own event
    // loop, so what is done with it has to happen in the handler.
    const QStringList seen = RunWithModals([&] { emit pOutput->customContextMenuRequested(QPoint(4, 4)); },
                                           {[&](QWidget* pPopup) {
                                               auto* pMenu = qobject_cast<QMenu*>(pPopup);
                                               // A fatal check inside the handler leaves the
                                               // handler alone, not the test; the name comparison
                                               // below still runs.
                                               ASSERT_NE(pMenu, nullptr);
                                               for (const QAction* pAction : pMenu->actions())
                                                   items << pAction->text();
                                               pMenu->actions().constFirst()->trigger();
                                               // Triggering an action from code does not close its
                                               // menu, so without this the menu's loop would go on.
                                               pMenu->close();
                                           }});
    EXPECT_EQ(seen, QStringList{QStringLiteral("QMenu")});
    EXPECT_EQ(items, QStringList{QStringLiteral("复制")});
    EXPECT_EQ(QApplication::clipboard()->text(), pOutput->Text()) << "nothing was selected";
}

// One prompt text serves a command in the menu and on the toolbar. The first part highlights menu
// entries, the second hovers over buttons, and both read the message in the status bar.
TEST_F(MainFrameTest, PromptsGoToTheStatusBarAndTipsToTheButtons)
{
    struct MenuCase {
        const char* pszAction;
        const char* pszPrompt;
    };
    const MenuCase menuCases[] = {
        {"actionOpen", "打开待取模文件"},           {"actionSaveAs", "保存字模数据"},
        {"actionExport", "按所选格式导出字模数据"}, {"actionExit", "退出Zell"},
        {"actionOutput", "生成字模数据"},           {"actionFallbacks", "选择绘出字体所缺字符的后备字体"},
        {"actionStatusBar", "显示或隐藏状态栏"},    {"actionAbout", "显示程序信息，版本号和版权"},
    };
    for (const MenuCase& c : menuCases) {
        QAction* pAction = Find<QAction>(c.pszAction);
        // The first object the action was added to must be its menu. If it had been added to a
        // toolbar first, the cast would give null and the check below would stop the test.
        auto* pMenu = qobject_cast<QMenu*>(pAction->associatedObjects().value(0));
        ASSERT_NE(pMenu, nullptr) << c.pszAction;
        // The menu has to be opened from the bar before one of its entries can be made active;
        // highlighting the entry is what sends its prompt to the status bar.
        m_pFrame->menuBar()->setActiveAction(pMenu->menuAction());
        pMenu->setActiveAction(pAction);
        EXPECT_EQ(m_pFrame->statusBar()->currentMessage().toStdString(), c.pszPrompt) << c.pszAction;
        // Closes the popup so that it is not in the way of the next case.
        pMenu->hide();
    }
    // The pointer enters the window away from the buttons first.
    QTest::mouseMove(m_pFrame.get(), m_pFrame->rect().center());
    // Gives the first move time to arrive before a button is tried.
    QTest::qWait(50);

    struct ButtonCase {
        const char* pszButton;
        const char* pszPrompt;
        const char* pszTip;
    };
    // toolNote and toolWizard carry the same prompt and tip as toolOpen, as all three run the open
    // command.
    const ButtonCase buttonCases[] = {
        {"toolOpen", "打开待取模文件", "打开"},   {"toolSaveAs", "保存字模数据", "另存为"},
        {"toolNote", "打开待取模文件", "打开"},   {"toolOutput", "生成字模数据", "输出"},
        {"toolWizard", "打开待取模文件", "打开"}, {"toolAbout", "显示程序信息，版本号和版权", "关于"},
        {"toolExit", "退出Zell", "退出"},
    };
    for (const ButtonCase& c : buttonCases) {
        auto* pButton = Find<QToolButton>(c.pszButton);
        EXPECT_EQ(pButton->toolTip(), QString::fromUtf8(c.pszTip)) << c.pszButton;
        // On a real display the pointer moves through the server, so the
        // hover arrives a little later.
        m_pFrame->statusBar()->clearMessage();
        // The move is sent to the window, so the button's centre is converted from the button's
        // coordinates to the window's.
        QTest::mouseMove(m_pFrame.get(), pButton->mapTo(m_pFrame.get(), pButton->rect().center()));
        // The message was cleared just before, so a text here cannot be left from the previous
        // button. The wait ends as soon as there is one, and fails after 2000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pFrame->statusBar()->currentMessage().isEmpty(); }, 2000));
        EXPECT_EQ(m_pFrame->statusBar()->currentMessage().toStdString(), c.pszPrompt) << c.pszButton;
    }
}

// Clicks each button with nothing open and compares the windows that come. toolExit is left out of
// the table, since it closes the window that the other checks still need, and is clicked last.
TEST_F(MainFrameTest, ToolbarButtonsRunTheirCommands)
{
    struct Case {
        const char* pszButton;
        QStringList modals;  // the windows the command opens, each cancelled (nothing to save yet)
    };
    const Case cases[] = {
        {"toolOpen", {"bmpDialog"}}, {"toolSaveAs", {"QMessageBox"}}, {"toolNote", {"bmpDialog"}},
        {"toolOutput", {}},          {"toolWizard", {"bmpDialog"}},   {"toolAbout", {"aboutDialog"}},
    };
    for (const Case& c : cases) {
        auto* pButton = Find<QToolButton>(c.pszButton);
        // As many cancelling handlers as windows expected: one for toolOpen, none for toolOutput,
        // which must run without any window.
        const QStringList seen = RunWithModals([&] { pButton->click(); },
                                               std::vector<ModalHandler>(c.modals.size(), Reject));
        EXPECT_EQ(seen, c.modals) << c.pszButton;
    }
    EXPECT_EQ(m_doc.GetSourceKind(), SourceKind::None) << "a cancelled open dialog opens nothing";
    EXPECT_FALSE(fs::exists(m_doc.GetWorkingFile())) << "Output with nothing open writes no empty file";
    // Output was clicked with no source, and this hint in the status bar is the answer, in place
    // of a message box.
    EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), QStringLiteral("还没有打开待取模的文件"));

    // The file chosen in the open dialog is what the document opens.
    RunWithModals([&] { Find<QToolButton>("toolWizard")->click(); }, {ChooseFile(Example("sample.txt"))});
    EXPECT_EQ(m_doc.GetSourceKind(), SourceKind::Text);
    EXPECT_GT(m_doc.GetCharCount(), 0);

    Find<QToolButton>("toolExit")->click();
    EXPECT_FALSE(m_pFrame->isVisible());
}

TEST_F(MainFrameTest, ViewsAreUpdatedOutputFirstThenTreeThenForm)
{
    m_pFrame->OpenPath(Example("sample.txt"));
    // Output updates every view first, before the run, so they still see no
    // output; the run's own update follows. The output view reloads only
    // for the run's new output.
    QStringList order;
    // Notes which view was reloaded and whether the document had output at that moment, so one
    // list shows both the order of the views and their place before or after the run.
    auto log = [&](const char* pszView) {
        order.append(QString::fromLatin1(pszView) + (m_doc.GetOutput().empty() ? " before" : " after"));
    };
    // Context object for the connections. It is declared after the list and the lambda and so
    // destroyed before them, which cuts the connections while the window lives on until TearDown.
    const QObject listening;
    QObject::connect(Find<COutputText>("outputText"), &COutputText::textChanged, &listening, [&] { log("output"); });
    // The tree view has no signal for a reload of its own, so its model's reset stands for it.
    QObject::connect(Find<QTreeWidget>("charTree")->model(), &QAbstractItemModel::modelReset, &listening,
                     [&] { log("tree"); });
    m_pFrame->OnGlyphOutput();
    // Two rounds are expected. In the first the tree is reloaded while there is no output and the
    // output view stays quiet; in the second the output view changes first, then the tree.
    EXPECT_EQ(order, (QStringList{"tree before", "output after", "tree after"}));
}

// Checks which widget sits in which pane, then the fixed first sizes at two window sizes, then how
// far each divider can be dragged.
TEST_F(MainFrameTest, SplittersGiveTheTopRow300AndTheTree120AndTheRestToTheLastPane)
{
    auto* pMain = Find<QSplitter>("mainSplitter");
    auto* pTop = Find<QSplitter>("topSplitter");
    ASSERT_EQ(pMain->count(), 2);
    ASSERT_EQ(pTop->count(), 2);
    EXPECT_EQ(pMain->widget(0), pTop);
    EXPECT_EQ(pMain->widget(1)->objectName(), QStringLiteral("outputView"));
    EXPECT_EQ(pTop->widget(0)->objectName(), QStringLiteral("charTree"));
    auto* pFormPane = qobject_cast<QScrollArea*>(pTop->widget(1));
    ASSERT_NE(pFormPane, nullptr);
    EXPECT_EQ(pFormPane->widget(), static_cast<QWidget*>(m_pFrame->Form()));
    EXPECT_EQ(pFormPane->widget()->objectName(), QStringLiteral("settingsForm"));

    // The second size is 300 wider and 200 higher. The first panes must keep 300 and 120, so what
    // the window gains has to go to the last pane of each splitter.
    for (const QSize& size : {m_pFrame->size(), m_pFrame->size() + QSize(300, 200)}) {
        m_pFrame->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(pMain->sizes().value(0), 300) << size.height();
        EXPECT_EQ(pTop->sizes().value(0), 120) << size.width();
        EXPECT_GT(pMain->sizes().value(1), 0);
    }

    // A drag below a pane's minimum leaves it at the minimum or folds it away.
    struct DragCase {
        QSplitter* pSplitter;
        int nMinimum;
    };
    // The minimum sizes expected of the first panes: 200 for the height of the top row, 80 for the
    // width of the tree.
    for (const DragCase& c : {DragCase{pMain, 200}, DragCase{pTop, 80}}) {
        QSplitterHandle* pHandle = c.pSplitter->handle(1);
        // A vertical splitter stacks its panes, so its handle is dragged up or down; the other is
        // dragged sideways.
        const bool bVertical = c.pSplitter->orientation() == Qt::Vertical;
        const QPoint start = pHandle->rect().center();
        // Aims 20 pixels below the minimum. For the main splitter, 300 - 200 + 20 gives a move of
        // -120, which would leave 180; for the top one, 120 - 80 + 20 gives -60, which would leave
        // 60.
        const int nBy = -(c.pSplitter->sizes().value(0) - c.nMinimum + 20);
        QTest::mousePress(pHandle, Qt::LeftButton, {}, start);
        QTest::mouseMove(pHandle, start + (bVertical ? QPoint(0, nBy) : QPoint(nBy, 0)));
        QTest::mouseRelease(pHandle, Qt::LeftButton, {}, start + (bVertical ? QPoint(0, nBy) : QPoint(nBy, 0)));
        const int nFirst = c.pSplitter->sizes().value(0);
        // Any size between would mean that the drag got past the minimum without folding the pane.
        EXPECT_TRUE(nFirst == 0 || nFirst == c.nMinimum) << c.pSplitter->objectName().toStdString() << " " << nFirst;
    }
}

TEST_F(MainFrameTest, SettingsFormScrollsWhenItsPaneIsSmaller)
{
    auto* pFormPane = Find<QScrollArea>("settingsPane");
    // Used as the mark for the lower end of the form: if it can be reached, so can what lies above
    // it.
    auto* pLastOrder = Find<QWidget>("scanOrder3");
    QApplication::processEvents();
    EXPECT_FALSE(pFormPane->verticalScrollBar()->isVisible()) << "the whole form fits at start";

    // The top row at its minimum, as far as a drag of the splitter goes.
    auto* pMain = Find<QSplitter>("mainSplitter");
    // The two sizes add up to more than the splitter's height, so Qt has to shrink them, and the
    // top row ends at its minimum.
    pMain->setSizes({200, pMain->height()});
    QApplication::processEvents();
    // Without a viewport smaller than the form there would be nothing to scroll, and the checks
    // below would prove nothing.
    ASSERT_LT(pFormPane->viewport()->height(), m_pFrame->Form()->height());
    ASSERT_TRUE(pFormPane->verticalScrollBar()->isVisible());
    // Maps the control's rectangle into the visible part of the pane and asks for all of it to be
    // inside; a control cut by the edge does not count as shown.
    const auto shown = [&] {
        const QRect rc(pLastOrder->mapTo(pFormPane->viewport(), QPoint(0, 0)), pLastOrder->size());
        return pFormPane->viewport()->rect().contains(rc);
    };
    EXPECT_FALSE(shown());
    pFormPane->verticalScrollBar()->setValue(pFormPane->verticalScrollBar()->maximum());
    EXPECT_TRUE(shown());
}

TEST_F(MainFrameTest, TreeHasTheFocusAtStartAndF6WalksThePanes)
{
    QWidget* pTree = Find<QWidget>("charTree");
    // There is a focus widget only while the application has an active window, which SetUp waits
    // for.
    EXPECT_EQ(QApplication::focusWidget(), pTree);

    struct Step {
        Qt::KeyboardModifiers modifiers;
        QWidget* pPane;
    };
    // Forward goes tree, form, output and back to the tree, so the third step wraps round. Shift
    // goes the other way, and its first step wraps from the tree back to the output.
    const Step steps[] = {
        {Qt::NoModifier, m_pFrame->Form()},
        {Qt::NoModifier, Find<QWidget>("outputView")},
        {Qt::NoModifier, pTree},
        {Qt::ShiftModifier, Find<QWidget>("outputView")},
        {Qt::ShiftModifier, m_pFrame->Form()},
    };
    for (const Step& step : steps) {
        // The key goes to whatever control the last step left with the focus, as a real key press
        // would, so each step depends on the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, step.modifiers);
        QWidget* pFocus = QApplication::focusWidget();
        ASSERT_NE(pFocus, nullptr);
        // Either the pane itself or a control somewhere inside it may have the focus.
        EXPECT_TRUE(pFocus == step.pPane || step.pPane->isAncestorOf(pFocus))
            << step.pPane->objectName().toStdString() << " " << pFocus->objectName().toStdString();
        // A control of the pane has the keys, not a bare container.
        EXPECT_TRUE(pFocus->focusPolicy() & Qt::TabFocus) << pFocus->metaObject()->className();
    }
}

TEST_F(MainFrameTest, StatusBarItemTogglesTheBarWithACheckMark)
{
    QAction* pToggle = Find<QAction>("actionStatusBar");
    ASSERT_TRUE(pToggle->isCheckable());
    // The bar is visible at the start, so the first trigger must hide it. The third shows that
    // hiding works again after the bar was brought back.
    for (const bool bShown : {false, true, false}) {
        pToggle->trigger();
        EXPECT_EQ(m_pFrame->statusBar()->isVisible(), bShown);
        EXPECT_EQ(pToggle->isChecked(), bShown);
    }
}

// Save As takes a new name as it is and asks before replacing a file; with
// nothing output yet it says so before asking for a name, and a failed
// write is shown with the path and the reason.
TEST_F(MainFrameTest, SaveAsAsksOnlyToReplaceAndShowsAFailure)
{
    // The reason field has three states: null means the save succeeds without a message about a
    // failure, a text must be part of the message, and an empty text means a message must come
    // whose wording is checked only in general.
    struct Case {
        const char* pszBehaviour;
        bool bOutputFirst;
        const char* pszTarget;
        bool bExists;
        QStringList seen;       // the windows that come, in turn
        const char* pszReason;  // null: saved without a message
    };
    // NoOutputYet has to stay first, because the next cases produce output that stays with the
    // document. MissingFolder fails because the folder named in its target is not there.
    const Case cases[] = {
        {"NoOutputYet", false, "a.h", false, {"QMessageBox"}, "请先按F5输出"},
        {"MissingFolder", true, "missing/a.h", false, {"saveAsDialog", "QMessageBox"}, ""},
        {"NewName", true, "a.h", false, {"saveAsDialog"}, nullptr},
        {"ExistingName", true, "b.h", true, {"saveAsDialog", "QMessageBox"}, nullptr},
    };
    // Saved files are not empty, an existing one is empty until replaced.
    m_pFrame->OpenPath(Example("sample.txt"));
    for (const Case& c : cases) {
        if (c.bOutputFirst)
            m_pFrame->OnGlyphOutput();
        const QString strTarget = Path(c.pszTarget);
        if (c.bExists)
            QFile(strTarget).open(QIODevice::WriteOnly);
        QStringList filters;
        QString strMessage;
        std::vector<ModalHandler> handlers;
        // Handlers are put together in the order the windows come. NoOutputYet gets just the
        // message handler; ExistingName gets the dialog first and then the question.
        if (c.seen.constFirst() == QStringLiteral("saveAsDialog")) {
            handlers.push_back([&](QWidget* pModal) {
                // The filter list is read before the file is chosen, since choosing ends the
                // dialog.
                const auto* pCombo = pModal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                for (int i = 0; pCombo && i < pCombo->count(); ++i)
                    filters.append(pCombo->itemText(i));
                ChooseFile(strTarget)(pModal);
            });
        }
        if (c.bExists)
            handlers.push_back(Answer(QMessageBox::Yes, &strMessage));
        else if (c.pszReason)
            handlers.push_back(Answer(QMessageBox::Ok, &strMessage));
        const QStringList seen = RunWithModals([&] { m_pFrame->OnFileSaveAs(); }, handlers);
        EXPECT_EQ(seen, c.seen) << c.pszBehaviour;
        if (!filters.isEmpty()) {
            EXPECT_EQ(filters, (QStringList{"文本文件 (*.txt)", "C源文件 (*.c)", "C头文件 (*.h)", "所有文件 (*.*)"}))
                << c.pszBehaviour;
        }
        if (c.bExists) {
            // The question whether to replace must name the file concerned.
            EXPECT_TRUE(strMessage.contains(QFileInfo(strTarget).fileName())) << c.pszBehaviour;
        } else if (c.pszReason) {
            EXPECT_TRUE(strMessage.contains(QString::fromUtf8(c.pszReason))) << c.pszBehaviour;
        }
        if (c.pszReason && c.bOutputFirst) {
            EXPECT_TRUE(strMessage.contains(strTarget)) << c.pszBehaviour << ": " << strMessage.toStdString();
            // The message must be more than 8 characters longer than the path, so a bare path or
            // one with just a short word around it is not enough. The wording of the reason is
            // left open.
            EXPECT_GT(strMessage.size(), strTarget.size() + 8) << c.pszBehaviour << ": a reason follows the path";
        } else if (!c.pszReason) {
            EXPECT_GT(fs::file_size(strTarget.toStdString()), 0u) << c.pszBehaviour;
        }
    }
}

// Save As starts in the folder of the file opened; for a character set, in
// the folder last saved to.
TEST_F(MainFrameTest, SaveAsStartsInTheSourceFolder)
{
    // The source is copied to a folder of its own, so that the folder of the file opened, the
    // folder saved to and the examples folder all differ and cannot be mistaken for one another.
    const fs::path source = m_dir / "source";
    const fs::path saved = m_dir / "saved";
    fs::create_directories(source);
    fs::create_directories(saved);
    fs::copy_file(Example("sample.txt").toStdString(), source / "sample.txt");
    m_pFrame->OpenPath(QString::fromStdString((source / "sample.txt").string()));
    m_pFrame->OnGlyphOutput();
    // Opens Save As once, checks the folder it starts in and then closes it: an empty name
    // cancels, any other is chosen as the target.
    const auto startsIn = [&](const fs::path& folder, const QString& strChoose) {
        RunWithModals([&] { m_pFrame->OnFileSaveAs(); }, {[&](QWidget* pModal) {
                          auto* pDialog = qobject_cast<QFileDialog*>(pModal);
                          ASSERT_NE(pDialog, nullptr);
                          EXPECT_EQ(pDialog->directory().absolutePath().toStdString(), folder.string());
                          if (strChoose.isEmpty())
                              Reject(pModal);
                          else
                              ChooseFile(strChoose)(pModal);
                      }});
    };
    // Saving into the other folder must not move the start folder while a file is open, which the
    // second call checks. A character set has no folder, so after it the third call expects the
    // one this save went to.
    startsIn(source, QString::fromStdString((saved / "a.h").string()));
    startsIn(source, QString());
    m_pFrame->OnFileCharSet(CharSet::Gb2312);
    startsIn(saved, QString());
}

TEST_F(MainFrameTest, FailedGenerationShowsTheFullPathAndTheReason)
{
    // A relative working file is named in full, from the current folder.
    const std::string relative = "missing-zell-folder/temp.txt";
    m_pFrame->OpenPath(Example("sample.txt"));
    // Both names point into a folder that does not exist, so writing must fail each time. The
    // first is already absolute, the second is relative.
    for (const std::string& strFile : {(m_dir / "missing" / "temp.txt").string(), relative}) {
        m_doc.SetWorkingFile(strFile);
        QString strMessage;
        const QStringList seen = RunWithModals([&] { m_pFrame->OnGlyphOutput(); }, {[&](QWidget* pModal) {
                                                   strMessage = qobject_cast<QMessageBox*>(pModal)->text();
                                                   Reject(pModal);
                                               }});
        ASSERT_EQ(seen.size(), 1) << strFile;
        // Leaves an absolute path as it is and puts the current folder in front of a relative one,
        // which is the form the message must show.
        const QString strPath = QString::fromStdString(fs::absolute(strFile).string());
        EXPECT_TRUE(strMessage.contains(strPath)) << strMessage.toStdString();
        EXPECT_GT(strMessage.size(), strPath.size() + 8) << strMessage.toStdString();
    }
}

// Opening a pipe for reading normally waits until something opens it for writing. Nothing does
// here, so the frame has to turn the file down by its kind, before it tries to read; otherwise the
// test would hang.
TEST_F(MainFrameTest, FifoNamedOnTheCommandLineIsRefusedWithAMessage)
{
    const fs::path fifo = m_dir / "pipe.txt";
    // Readable and writable by the owner, so a lack of permission cannot be the cause of the
    // refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QString strMessage;
    const QStringList seen = RunWithModals([&] { m_pFrame->OpenPath(QString::fromStdString(fifo.string())); },
                                           {[&](QWidget* pModal) {
                                               strMessage = qobject_cast<QMessageBox*>(pModal)->text();
                                               Reject(pModal);
                                           }});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(strMessage.contains(QString::fromStdString(fifo.string()))) << strMessage.toStdString();
    EXPECT_EQ(m_doc.GetSourceKind(), SourceKind::None);
}

namespace {

// The characters in the tree, in the order shown. They are the children of the first top-level
// item; a tree without one gives an empty list.
QStringList TreeChars(const QTreeWidget* pTree)
{
    QStringList chars;
    const QTreeWidgetItem* pRoot = pTree->topLevelItem(0);
    for (int i = 0; pRoot && i < pRoot->childCount(); ++i)
        chars.append(pRoot->child(i)->text(0));
    return chars;
}

}  // namespace

TEST_F(MainFrameTest, CharSetMenuOpensAWholeSetAsTheTextSource)
{
    // The GB2312 set has 7445 characters, 6763 of them Hanzi, which leaves 682 symbols; that is
    // why the full set starts with the ideographic space and the Hanzi set with 啊. GBK starts with
    // 丂, which has its lowest code.
    const struct {
        const char* pszAction;
        int nCount;
        const char* pszFirst;
    } cases[] = {
        {"actionCharSetGb2312", 7445, "\u3000"},
        {"actionCharSetGb2312Hanzi", 6763, "啊"},
        {"actionCharSetGbk", 21886, "丂"},
    };
    for (const auto& c : cases) {
        Find<QAction>(c.pszAction)->trigger();
        EXPECT_EQ(m_doc.GetSourceKind(), SourceKind::Text);
        const QStringList chars = TreeChars(Find<QTreeWidget>("charTree"));
        // Fatal, because an empty list has no first element to compare.
        ASSERT_EQ(chars.size(), c.nCount) << c.pszAction;
        EXPECT_EQ(chars.front(), QString::fromUtf8(c.pszFirst)) << c.pszAction;
    }
}

// The fixture tree's strings, the emoji without a GBK code named; a file that
// cannot be read is shown and the set stays.
TEST_F(MainFrameTest, SourceStringsEntryOpensTheStringsOfFilesAndFolders)
{
    EXPECT_NE(Find<QAction>("actionCharSetSourceStrings"), nullptr);
    const QString strTree = QStringLiteral(ZELL_FIXTURES "/strings");
    QString strMessage;
    // Keeps the message and closes its window. Both calls below share the variable, so each one
    // overwrites the text of the one before and has to be checked first.
    auto take = [&](QWidget* pModal) {
        strMessage = qobject_cast<QMessageBox*>(pModal)->text();
        qobject_cast<QMessageBox*>(pModal)->accept();
    };
    EXPECT_EQ(RunWithModals([&] { m_pFrame->OpenSourceStrings({strTree}); }, {take}).size(), 1);
    EXPECT_EQ(strMessage, QStringLiteral("1个字符没有GBK编码，已略去：\n😀"));
    const QStringList chars = TreeChars(Find<QTreeWidget>("charTree"));
    EXPECT_EQ(chars.size(), 23);
    EXPECT_TRUE(chars.contains(QStringLiteral("永")) && !chars.contains(QStringLiteral("注")));

    EXPECT_EQ(
        RunWithModals([&] { m_pFrame->OpenSourceStrings({strTree + QStringLiteral("/notes.md")}); }, {take}).size(), 1);
    EXPECT_TRUE(strMessage.contains(QStringLiteral("notes.md"))) << strMessage.toStdString();
    // The refused file must leave the characters of the last good source in the tree, in the same
    // order.
    EXPECT_EQ(TreeChars(Find<QTreeWidget>("charTree")), chars);

    // What a %s prints is not in the sources: the status bar says where it is.
    WriteFile(m_dir / "fmt.c", "lv_label_set_text_fmt(l, \"%s：%d\", a, b);\n");
    m_pFrame->OpenSourceStrings({Path("fmt.c")});
    // The text gives the number of places, then the file, the line and the conversion. The written
    // line has a %s and a %d, yet the count is 1, so the %d is not reported.
    EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0),
              QStringLiteral("1处%s或%c转换输出的字符不在源代码中（可另加文本）：") + Path("fmt.c") +
                  QStringLiteral(":1 %s"));
}

TEST_F(MainFrameTest, Utf8TextOpensLikeGbkAndNamesWhatWasLeftOut)
{
    // The same two characters are written once in the GBK code page and once as UTF-8, the latter
    // with an emoji between them that GBK has no code for.
    WriteFile(m_dir / "gbk.txt", Utf8ToCp936("永一"));
    WriteFile(m_dir / "utf8.txt", "永😀一");
    // With no handlers and an empty result, this says that a text which fits GBK opens without any
    // message.
    EXPECT_TRUE(RunWithModals([&] { m_pFrame->OpenPath(Path("gbk.txt")); }, {}).isEmpty());
    const QStringList gbkChars = TreeChars(Find<QTreeWidget>("charTree"));
    // The file has 永 first but the tree shows 一 first, so the tree does not follow the order in
    // the file.
    EXPECT_EQ(gbkChars, (QStringList{QStringLiteral("一"), QStringLiteral("永")}));

    QString strMessage;
    const QStringList seen = RunWithModals([&] { m_pFrame->OpenPath(Path("utf8.txt")); }, {[&](QWidget* pModal) {
                                               strMessage = qobject_cast<QMessageBox*>(pModal)->text();
                                               qobject_cast<QMessageBox*>(pModal)->accept();
                                           }});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(strMessage, QStringLiteral("1个字符没有GBK编码，已略去：\n😀"));
    EXPECT_EQ(TreeChars(Find<QTreeWidget>("charTree")), gbkChars);
}

// 丂 is beyond GB2312 and so not in the default face; a cell narrower than
// 永 cuts its ink.
TEST_F(MainFrameTest, OutputCountsWhatTheFaceCouldNotDrawInTheStatusText)
{
    WriteFile(m_dir / "gaps.txt", Utf8ToCp936("永丂"));
    m_pFrame->OpenPath(Path("gaps.txt"));
    m_pFrame->OnGlyphOutput();
    // Both characters count as output, also the one without a glyph: 2 glyphs of 32 bytes each
    // make 64 bytes. The gap is reported after the totals, with the name of the face.
    EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0),
              QStringLiteral("已输出2个字形：字形64字节，索引0字节，共64字节；1个字符在AR PL SungtiL GB中没有字形"));

    Find<QSpinBox>("cellWidth")->setValue(6);
    m_pFrame->OnGlyphOutput();
    // Only the end is compared, because the totals and the missing glyph come before it and the
    // sizes change with the cell.
    EXPECT_TRUE(m_pFrame->StatusBar()->GetPaneText(0).endsWith(
        QStringLiteral("1个字符超出取模范围被截去（加大取模范围或换一种对齐）：永")))
        << m_pFrame->StatusBar()->GetPaneText(0).toStdString();

    WriteFile(m_dir / "whole.txt", Utf8ToCp936("口"));
    m_pFrame->OpenPath(Path("whole.txt"));
    // Undoes the width of 6 set above, in which 口 could be cut as well.
    Find<QSpinBox>("cellWidth")->setValue(16);
    m_pFrame->OnGlyphOutput();
    // Compared in full, so that a set drawn completely gets the totals and no further remark.
    EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), QStringLiteral("已输出1个字形：字形32字节，索引0字节，共32字节"));
}

// With the form's fit box the set's ink decides the placement: nothing is
// cut from a set larger than the cell, which is drawn smaller.
TEST_F(MainFrameTest, FitBoxPlacesTheSetSoThatNothingIsCut)
{
    WriteFile(m_dir / "fit.txt", Utf8ToCp936("永一口"));
    m_pFrame->OpenPath(Path("fit.txt"));
    // A cell of 12 x 12 is too small for this set at the form's starting font settings. The first
    // run must report a cut, or the run with the fit box would have nothing to show.
    Find<QSpinBox>("cellWidth")->setValue(12);
    Find<QSpinBox>("cellHeight")->setValue(12);
    m_pFrame->OnGlyphOutput();
    EXPECT_TRUE(m_pFrame->StatusBar()->GetPaneText(0).contains(QStringLiteral("超出取模范围")));

    // Clicked like a user would, so the way from the box to the form's settings is tested together
    // with the output.
    Find<QCheckBox>("fit")->click();
    EXPECT_TRUE(m_pFrame->Form()->FormSettings().bFit);
    m_pFrame->OnGlyphOutput();
    const QString strStatus = m_pFrame->StatusBar()->GetPaneText(0);
    // With fitting on, the status also states the extent of the whole set's ink, and no remark
    // about cut characters may follow.
    EXPECT_TRUE(strStatus.contains(QStringLiteral("；整套字形的墨迹为"))) << strStatus.toStdString();
    EXPECT_FALSE(strStatus.contains(QStringLiteral("截去"))) << strStatus.toStdString();
}

TEST_F(MainFrameTest, ToolbarHasNoContextMenu)
{
    // A menu would block the test in its own loop, so stop here if there is one.
    ASSERT_EQ(m_pFrame->createPopupMenu(), nullptr);
    QWidget* pToolBar = m_pFrame->ToolBar();
    // QMainWindow normally answers this event with a menu that can hide its tool bars. The event
    // is sent straight to the tool bar, with the same point given in local and in screen
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), pToolBar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(pToolBar, &event);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(pToolBar->isVisible());
}

// Holds the dialog to fixed pixel positions, so a change of its font or layout shows up here.
TEST_F(MainFrameTest, AboutBoxFollowsItsTemplate)
{
    CAboutDialog about(m_pFrame.get());
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Zell"));
    // A dialog unit comes to 1.5 pixels in both directions: 235 units give 352.5 and 55 give 82.5,
    // each rounded up.
    EXPECT_EQ(about.size(), QSize(353, 83)) << "235 x 55 dialog units";
    struct TextCase {
        const char* pszName;
        QRect rect;
    };
    const TextCase texts[] = {
        {"aboutVersion", QRect(60, 15, 179, 12)},
        {"aboutNotice", QRect(60, 38, 179, 12)},
        {"aboutContact", QRect(66, 57, 180, 15)},
    };
    for (const TextCase& t : texts) {
        auto* pLabel = about.findChild<QLabel*>(QString::fromLatin1(t.pszName));
        ASSERT_NE(pLabel, nullptr) << t.pszName;
        EXPECT_EQ(pLabel->geometry(), t.rect) << t.pszName;
        // The label keeps its given size, so a text wider than this would be cut off.
        EXPECT_LE(pLabel->fontMetrics().horizontalAdvance(pLabel->text()), t.rect.width()) << t.pszName;
    }
    // The version macro is joined into the literal at compile time, so a new version number needs
    // no change here.
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(),
              QStringLiteral("Zell " ZELL_VERSION " 测试版"));
    auto* pIcon = about.findChild<QLabel*>(QStringLiteral("aboutIcon"));
    EXPECT_EQ(pIcon->geometry(), QRect(17, 26, 32, 32));
    EXPECT_FALSE(pIcon->pixmap().isNull());

    auto* pOk = about.findChild<QPushButton*>(QStringLiteral("aboutOk"));
    EXPECT_EQ(pOk->text(), QStringLiteral("确定"));
    EXPECT_TRUE(pOk->isDefault());
    // The key goes to the dialog, not to the button, so it is accepted by way of the default
    // button.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(LockIndicatorsTest, PanesAreLitOnlyForLocksKnownToBeOn)
{
    QStatusBar bar;
    auto* pIndicators = new LockIndicators(&bar);
    const char* const names[] = {"indicatorCaps", "indicatorNum", "indicatorScroll"};
    const char* const texts[] = {"大写", "数字", "滚动"};
    struct Case {
        LockIndicators::KeyboardState state;
        bool lit[3];
    };
    // Each row gives a keyboard state and the panes it must light, in the order Caps, Num, Scroll.
    // The last row has all three locks on, but its first flag says that the state is not known, so
    // nothing is lit.
    const Case cases[] = {
        {{true, true, false, false}, {true, false, false}},
        {{true, false, true, true}, {false, true, true}},
        {{true, true, true, true}, {true, true, true}},
        {{false, true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        // The same object is used for all rows, so each state must also switch off what the row
        // before had lit.
        pIndicators->Show(c.state);
        for (int i = 0; i < 3; ++i) {
            auto* pPane = bar.findChild<QLabel*>(QString::fromLatin1(names[i]));
            ASSERT_NE(pPane, nullptr) << names[i];
            EXPECT_EQ(pPane->text(), QString::fromUtf8(texts[i]));
            EXPECT_EQ(pPane->isEnabled(), c.lit[i]) << names[i];
        }
    }
    // Only X11 tells the state; elsewhere it is unknown and every pane is
    // dimmed.
    const bool bX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(LockIndicators::QueryKeyboard().bKnown, bX11);
}

TEST_F(MainFrameTest, StatusBarHasTheMessagePaneThenTheThreeLocks)
{
    auto* pBar = qobject_cast<CStatusBar*>(m_pFrame->statusBar());
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pBar->GetCount(), 4);
    EXPECT_EQ(pBar->GetPaneText(0), QStringLiteral("就绪"));
    const char* const names[] = {"indicatorCaps", "indicatorNum", "indicatorScroll"};
    for (int i = 0; i < 3; ++i) {
        // Pane 0 is the message pane, so the locks start at 1.
        EXPECT_EQ(pBar->GetPane(i + 1)->objectName(), QLatin1String(names[i]));
        // A lock pane is dimmed when its lock is off or its state is unknown, so on X11 this
        // expects the keyboard's locks to be off.
        EXPECT_FALSE(pBar->GetPane(i + 1)->isEnabled()) << names[i];
    }
}

TEST(ZellAppTest, FileNamedOnTheCommandLineIsOpenedLikeFileOpen)
{
    struct Case {
        const char* pszBehaviour;
        QString strPath;
        SourceKind sourceKind;
        QString strRoot;  // first tree item, empty for none
    };
    const Case cases[] = {
        {"NoArgument", QString(), SourceKind::None, QString()},
        {"Text", Example("sample.txt"), SourceKind::Text, QStringLiteral("字模序列")},
        {"Bitmap", Example("sample.bmp"), SourceKind::Bitmap, QStringLiteral("位图32*8")},
        {"MissingTextIsToldAndStartsEmpty", Example("missing.txt"), SourceKind::None, QString()},
    };
    for (const Case& c : cases) {
        // A new application for each case, so that no document or window is carried over from the
        // one before.
        CZellApp app;
        // The first argument is the program's own name, as in a real command line; the file, if
        // there is one, comes second.
        QStringList arguments{QStringLiteral("zell")};
        if (!c.strPath.isEmpty())
            arguments.append(c.strPath);
        // Both NoArgument and the missing file end without a source. Only the one that names a
        // path must bring a message, and the handler and the checks below depend on this.
        const bool bMissing = c.sourceKind == SourceKind::None && !c.strPath.isEmpty();
        QString strMessage;
        const QStringList seen = RunWithModals(
            [&] { app.InitInstance(arguments); },
            bMissing ? std::vector<ModalHandler>{Answer(QMessageBox::Ok, &strMessage)} : std::vector<ModalHandler>{});
        EXPECT_EQ(seen.size(), bMissing ? 1 : 0) << c.pszBehaviour;
        if (bMissing) {
            EXPECT_TRUE(strMessage.contains(c.strPath)) << strMessage.toStdString();
            EXPECT_TRUE(strMessage.contains(QStringLiteral("文件不存在"))) << strMessage.toStdString();
        }
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(app.MainFrame()->isVisible()) << c.pszBehaviour;
        EXPECT_TRUE(app.MainFrame()->Form()->isEnabled()) << c.pszBehaviour;
        EXPECT_EQ(app.Document().GetSourceKind(), c.sourceKind) << c.pszBehaviour;
        auto* pTree = app.MainFrame()->findChild<QTreeWidget*>(QStringLiteral("charTree"));
        const QTreeWidgetItem* pRoot = pTree->topLevelItem(0);
        // A tree without a root counts as an empty text, which is what the cases without a source
        // expect.
        EXPECT_EQ(pRoot ? pRoot->text(0) : QString(), c.strRoot) << c.pszBehaviour;
        if (c.sourceKind == SourceKind::Text && pRoot) {
            EXPECT_EQ(pRoot->childCount(), app.Document().GetCharCount());
        }
    }
}

TEST(ZellAppTest, TextsQtDrawsItselfAreSimplifiedChineseWhileTheAppLives)
{
    // Reads two texts that Qt supplies itself, from a message box and a file dialog that are never
    // shown. Both are built anew on each call, so they take their texts from the translation in
    // force at that time.
    const auto yesAndLookIn = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QFileDialog dialog;
        // The label is part of Qt's own dialog; a native one would not have it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* pLookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        return QStringList{box.button(QMessageBox::Yes)->text(), pLookIn ? pLookIn->text() : QString()};
    };
    const QStringList english = yesAndLookIn();
    // Fixes the starting point: without English texts here, the change to Chinese and back would
    // prove nothing.
    EXPECT_EQ(english, (QStringList{"&Yes", "Look in:"}));
    {
        CZellApp app;
        app.InitInstance({QStringLiteral("zell")});
        const QStringList chinese = yesAndLookIn();
        EXPECT_EQ(chinese, (QStringList{"是(&Y)", "查找范围："}));
    }
    // The application object went out of scope with the block above, so its translations must be
    // gone and the first texts back.
    EXPECT_EQ(yesAndLookIn(), english);
}
