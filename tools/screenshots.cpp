// Drives the window through a typical session and saves a PNG of each
// state: start-up, an opened text, a selected character, a bitmap, an
// Output, the about box, the open dialog, the Save As dialog with its
// prompt for a new name, the Export dialog set for an OLED and opened again
// with those choices remembered, the phrase on a display, and a running
// Output with its cancel button. Run by scripts/screenshots under Xvfb.

#include "dialogs/BmpDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "document/ZellDoc.h"
#include "settings/ZellView.h"
#include "shell/ExportDialog.h"
#include "shell/MainFrame.h"
#include "shell/OutputRun.h"
#include "shell/PhrasePane.h"
#include "shell/ZellApp.h"
#include "widgets/AboutDialog.h"
#include "widgets/AppSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

void Shoot(QWidget* pWidget, const QString& strFile)
{
    QTest::qWait(300);
    if (!pWidget->grab().save(strFile))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(strFile));
    else
        std::printf("%s\n", qPrintable(strFile));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zell-screenshots OUTPUT_DIR EXAMPLES_DIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString examples = QString::fromLocal8Bit(argv[2]);
    QApplication qapp(argc, argv);
    QDir().mkpath(outDir);
    CZellApp app;
    app.InitInstance({QApplication::applicationFilePath()});
    CMainFrame* pFrame = app.MainFrame();
    Shoot(pFrame, outDir + "/1-start.png");

    pFrame->OpenPath(examples + "/sample.txt");
    Shoot(pFrame, outDir + "/2-text-opened.png");

    auto* pTree = pFrame->findChild<QTreeWidget*>(QStringLiteral("charTree"));
    if (pTree && pTree->topLevelItem(0) && pTree->topLevelItem(0)->childCount() > 5)
        pTree->setCurrentItem(pTree->topLevelItem(0)->child(5));
    Shoot(pFrame, outDir + "/3-character-selected.png");

    pFrame->OnGlyphOutput();
    Shoot(pFrame, outDir + "/4-output.png");

    pFrame->OpenPath(examples + "/sample.bmp");
    Shoot(pFrame, outDir + "/5-bitmap.png");
    pFrame->OnGlyphOutput();
    Shoot(pFrame, outDir + "/6-bitmap-output.png");

    CAboutDialog about(pFrame);
    about.show();
    Shoot(&about, outDir + "/7-about.png");
    about.close();

    CBmpDialog open(pFrame);
    open.setDirectory(examples);
    open.show();
    open.selectFile(examples + "/sample.bmp");
    QTest::qWait(300);
    // Pick the picture in the file list, as a click does, so the panel
    // previews it.
    if (auto* pList = open.findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
        const QModelIndexList found = pList->model()->match(pList->model()->index(0, 0, pList->rootIndex()),
                                                            Qt::DisplayRole, QStringLiteral("sample.bmp"));
        if (!found.isEmpty())
            pList->setCurrentIndex(found.first());
    }
    Shoot(&open, outDir + "/8-open-dialog.png");
    open.close();

    // Save As to a new name: the dialog, which takes it without a prompt.
    CSaveAsDialog save(pFrame);
    save.setDirectory(outDir);
    save.show();
    save.selectFile(outDir + "/glyphs.h");
    Shoot(&save, outDir + "/9-save-as-dialog.png");
    save.close();

    // Export of the text as C for an SSD1306, whose preview shows the
    // glyphs as that display draws them.
    pFrame->OpenPath(examples + "/sample.txt");
    CExportDialog exportDialog(app.Document(), pFrame->Form()->FormSettings(), pFrame);
    if (auto* pFormat = exportDialog.findChild<QComboBox*>(QStringLiteral("exportFormat")))
        pFormat->setCurrentIndex(1);
    if (auto* pTarget = exportDialog.findChild<QComboBox*>(QStringLiteral("exportTarget")))
        pTarget->setCurrentIndex(1);
    if (auto* pFile = exportDialog.findChild<QLineEdit*>(QStringLiteral("exportFile")))
        pFile->setText(outDir + "/font16.c");
    exportDialog.show();
    Shoot(&exportDialog, outDir + "/11-export-dialog.png");
    // 导出 over a file that exists asks first: the prompt, refused.
    QFile(outDir + "/font16.c").open(QIODevice::WriteOnly);
    QTimer::singleShot(100, [&] {
        if (auto* pPrompt = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Shoot(pPrompt, outDir + "/10-export-replace-prompt.png");
            pPrompt->button(QMessageBox::No)->click();
        }
    });
    exportDialog.accept();
    // As after that export: the next dialog opens with its choices.
    CAppSettings store;
    exportDialog.SaveChoices(store);
    exportDialog.close();
    CExportDialog again(app.Document(), pFrame->Form()->FormSettings(), pFrame);
    again.RestoreChoices(store);
    again.show();
    Shoot(&again, outDir + "/12-export-remembered.png");
    again.close();

    // The phrase on a 128x32 LCD at 4x, its dots apart on the glass.
    CPhrasePane* pPhrase = pFrame->Phrase();
    if (auto* pDisplay = pPhrase->findChild<QComboBox*>(QStringLiteral("phraseDisplay")))
        pDisplay->setCurrentIndex(1);
    if (auto* pPanel = pPhrase->findChild<QComboBox*>(QStringLiteral("phrasePanel")))
        pPanel->setCurrentIndex(2);
    if (auto* pZoom = pPhrase->findChild<QSpinBox*>(QStringLiteral("phraseZoom")))
        pZoom->setValue(4);
    Shoot(pFrame, outDir + "/13-phrase-preview.png");

    // A colour picture: dithered to dots, then as RGB565 beside its settings.
    pFrame->OpenPath(examples + "/logo.png");
    if (auto* pDither = pFrame->findChild<QComboBox*>(QStringLiteral("pictureDither")))
        pDither->setCurrentIndex(1);
    QTest::qWait(300);
    Shoot(pFrame, outDir + "/15-picture-dithered.png");
    if (auto* pDepth = pFrame->findChild<QComboBox*>(QStringLiteral("pictureDepth")))
        pDepth->setCurrentText(QStringLiteral("RGB565"));
    QTest::qWait(300);
    Shoot(pFrame, outDir + "/16-picture-rgb565.png");

    // The whole GBK set at 32 px, shot while it runs and then cancelled.
    pFrame->OnFileCharSet(CharSet::Gbk);
    if (auto* pSize = pFrame->findChild<QComboBox*>(QStringLiteral("fontSize")))
        pSize->setCurrentText(QStringLiteral("32"));
    QTimer::singleShot(400, pFrame, [&] {
        Shoot(pFrame, outDir + "/14-output-running.png");
        pFrame->Run()->Cancel();
    });
    pFrame->OnGlyphOutput();
    return 0;
}
