// The window's memory around a large Output: GBK at a large size (200 px
// by default, about 670 MB of glyph data) through the frame's command,
// offscreen, the pane scrolled to its end and the output saved as another
// file, then a small run (GB2312 at 12 px). Prints the peak RSS of the process and its RSS after each run,
// against the target: peak under 400 MB, and after the small run no more
// than 100 MB above where the window started. Run by hand: see
// bench/README.md.

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "shell/OutputText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr long kPeakTargetMB = 400;
constexpr long kKeptTargetMB = 100;

long PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024 / 1000000;
}

long RssMB()
{
    long nPages = 0;
    long nResident = 0;
    std::ifstream("/proc/self/statm") >> nPages >> nResident;
    return nResident * sysconf(_SC_PAGESIZE) / 1000000;
}

void Output(CMainFrame& frame, CharSet set, int nSize)
{
    frame.OnFileCharSet(set);
    frame.findChild<QComboBox*>(QStringLiteral("fontSize"))->setCurrentText(QString::number(nSize));
    frame.OnGlyphOutput();
    auto* pText = frame.findChild<COutputText*>(QStringLiteral("outputText"));
    pText->verticalScrollBar()->setValue(pText->verticalScrollBar()->maximum());
    pText->viewport()->repaint();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int nSize = argc > 1 ? std::atoi(argv[1]) : 200;

    CZellDoc doc;
    doc.SetWorkingFile(QDir::tempPath().toStdString() + "/zell-bench-pane.txt");
    CMainFrame frame(doc);
    frame.OnInitialUpdate();
    frame.resize(900, 700);
    frame.show();
    QApplication::processEvents();
    const long nStart = RssMB();

    Output(frame, CharSet::Gbk, nSize);
    std::ifstream written(doc.GetWorkingFile(), std::ios::binary | std::ios::ate);
    const long nWrittenMB = static_cast<long>(written.tellg()) / 1000000;
    const std::string strSaved = doc.GetWorkingFile() + ".saved";
    if (!doc.OnFileSaveAs(strSaved).Ok())
        std::fprintf(stderr, "Save As failed\n");
    std::remove(strSaved.c_str());
    const long nAfterLarge = RssMB();
    Output(frame, CharSet::Gb2312, 12);
    const long nAfterSmall = RssMB();
    const long nPeak = PeakMB();

    const bool bMet = nPeak < kPeakTargetMB && nAfterSmall - nStart <= kKeptTargetMB;
    std::printf("GBK at %d px: %ld MB written\n", nSize, nWrittenMB);
    std::printf("RSS MB: start %ld, after it and Save As %ld, after GB2312 at 12 px %ld; peak %ld\n", nStart,
                nAfterLarge, nAfterSmall, nPeak);
    std::printf("targets: peak < %ld, small run <= start + %ld: %s\n", kPeakTargetMB, kKeptTargetMB,
                bMet ? "met" : "MISSED");
    std::remove(doc.GetWorkingFile().c_str());
    return bMet ? 0 : 1;
}
