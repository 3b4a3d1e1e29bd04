/*
 * Drives real dialogs, menus and message boxes through ModalDriver and checks the names it returns
 * and the failures it records. The tests cover nested and successive windows, the ways a run
 * fails, with a 200 ms deadline in place of the default, and the ChooseFile handler on a file
 * dialog. The blocking exec() calls of the outer windows sit in the action, and the handlers run
 * from the loops these start.
 */
#include "tests/gui/ModalDriver.h"
#include "tests/gui/ModalHandlers.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

void Ignore(QWidget*) {}

}  // namespace

TEST(ModalDriverTest, EachNewWindowGoesToTheNextHandlerInsideAHandlerOrAtAFreedAddress)
{
    QDialog inner;
    inner.setObjectName(QStringLiteral("inner"));
    const auto openInner = [&](QWidget* pOuter) {
        // Blocks inside the first handler until the driver gives inner to the second one, Reject;
        // only then is outer rejected, so the loops end from the inside out.
        inner.exec();
        Reject(pOuter);
    };
    QStringList seen;
    const auto action = [&] {
        QDialog outer;
        outer.setObjectName(QStringLiteral("outer"));
        outer.exec();
        // Boxes one after the other in the same frame share an address.
        for (const char* name : {"first", "second"}) {
            QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes);
            box.setObjectName(QString::fromLatin1(name));
            box.exec();
        }
    };
    seen = RunWithModals(action, {openInner, Reject, Answer(QMessageBox::Yes), Answer(QMessageBox::Yes)});
    EXPECT_EQ(seen, (QStringList{"outer", "inner", "first", "second"}));
}

TEST(ModalDriverTest, WindowLeftOpenOrNeverComingFailsTheTestAndOpenOnesAreClosed)
{
    struct Case {
        const char* behaviour;
        bool bMenu;  // a popup menu rather than a dialog
        std::vector<ModalHandler> handlers;
        const char* failure;
    };
    const Case cases[] = {
        {"HandlerLeavesItOpen", false, {Ignore}, "shown still open 200 ms after it came: its handler did not close it"},
        {"NoHandlerLeft", false, {}, "shown still open 200 ms after it came: no handler was left for it"},
        {"PopupLeftOpen", true, {Ignore}, "QMenu still open 200 ms after it came: its handler did not close it"},
        {"HandlerLeftOver", false, {Reject, Reject}, "2 windows were awaited, 1 came: shown"},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("shown"));
        // Left without an object name, so the failure text falls back on the class name, QMenu.
        QMenu menu;
        menu.addAction(QStringLiteral("item"));
        const auto open = [&] {
            if (c.bMenu)
                menu.exec(QPoint(10, 10));
            else
                dialog.exec();
        };
        QStringList seen;
        // Each case must record exactly one failure. With no handlers, 0 of 0 are left over, so
        // only the deadline fails; with two Rejects the first closes the dialog and the unused
        // second is reported.
        EXPECT_NONFATAL_FAILURE(seen = ModalDriver(c.handlers, 200ms).Run(open), c.failure);
        EXPECT_EQ(seen.size(), 1) << c.behaviour;
        EXPECT_EQ(TopWindow(), nullptr) << c.behaviour;
    }
}

// The name box takes the focus once the dialog is active; the file is
// chosen all the same.
TEST(ModalDriverTest, ChooseFileChoosesWhileTheNameBoxHasTheFocus)
{
    const TestDir dir("zell-choose-file");
    const QString path = QString::fromStdString((dir / "chosen.txt").string());
    WriteFile(dir / "chosen.txt", "x");
    QFileDialog dialog;
    // Qt's own dialog has the name box as a child widget, which the handler looks up by name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto focusThenChoose = [&](QWidget* pModal) {
        // A failed ASSERT returns from this handler alone; the dialog then stays open until the
        // driver's 10 s deadline closes it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pModal));
        auto* pNameBox = pModal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(pNameBox, nullptr);
        pNameBox->setFocus();
        ASSERT_TRUE(pNameBox->hasFocus());
        ChooseFile(path)(pModal);
    };
    RunWithModals([&] { dialog.exec(); }, {focusThenChoose});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles().join(QStringLiteral(", ")).toStdString(), path.toStdString());
}
