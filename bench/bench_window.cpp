// The window's Output of a whole text file through the frame's command,
// offscreen, in a window of 700x660 and in a maximised one, next to
// zell-cli writing the same file. Prints the window's CPU time and how long
// the text took to show after the run's thread ended, zell-cli's CPU time,
// and the targets: CPU at most 1.5x zell-cli's plus 0.3 s, the text shown
// within 0.5 s of the run's end. Run by hand: see bench/README.md.

#include "ChildRun.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "shell/OutputRun.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kRuns = 3;

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct WindowRun {
    double seconds = 0;      // the command, until the window drew the text
    double cpuSeconds = 0;   // every thread of the process
    double showSeconds = 0;  // from the run thread's end to the drawn text
    int nRepaints = 0;
};

WindowRun TimeOutput(CMainFrame& frame)
{
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    frame.OnGlyphOutput();
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), ProcessCpuSeconds() - cpuStart,
            std::chrono::duration<double>(end - frame.Run()->EndedAt()).count(), frame.Run()->Repaints()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window INPUT.txt (see bench/make-inputs.py)\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string input = argv[1];
    QApplication app(argc, argv);
    const std::string workDir = QDir::tempPath().toStdString();
    const std::string cliOut = workDir + "/zell-bench-cli.txt";

    CZellDoc doc;
    doc.SetWorkingFile(workDir + "/zell-bench-window.txt");
    CMainFrame frame(doc);
    frame.OnInitialUpdate();
    frame.show();
    QApplication::processEvents();
    frame.OpenPath(QString::fromStdString(input));
    std::printf("%s: %d characters\n", input.c_str(), doc.GetCharCount());
    std::printf("%10s %4s | %8s %8s %8s %5s | %9s | %9s %s\n", "window", "px", "wall s", "cpu s", "show s", "paint",
                "cli cpu s", "cpu max s", "targets");
    auto* pSize = frame.findChild<QComboBox*>(QStringLiteral("fontSize"));
    const QSize maximised = QApplication::primaryScreen()->availableGeometry().size();
    for (const QSize& windowSize : {QSize(700, 660), maximised}) {
        frame.resize(windowSize);
        QApplication::processEvents();
        for (int nSize : {16, 32}) {
            // A size typed into the box counts at the next Output.
            pSize->setCurrentText(QString::number(nSize));
            WindowRun best;
            for (int i = 0; i < kRuns; ++i) {
                const WindowRun run = TimeOutput(frame);
                if (i == 0 || run.seconds < best.seconds)
                    best = run;
            }
            const Measured cli = BestOf(kRuns, [&] { return InChild([&] { return RunCli(input, nSize, cliOut); }); });
            const double cpuTarget = 1.5 * cli.cpuSeconds + 0.3;
            const bool bMet = best.cpuSeconds <= cpuTarget && best.showSeconds <= 0.5;
            std::printf("%5dx%-4d %4d | %8.3f %8.3f %8.3f %5d | %9.3f | %9.3f %s\n", frame.width(), frame.height(),
                        nSize, best.seconds, best.cpuSeconds, best.showSeconds, best.nRepaints, cli.cpuSeconds,
                        cpuTarget, bMet ? "met" : "MISSED");
        }
    }
    std::remove(cliOut.c_str());
    std::remove(doc.GetWorkingFile().c_str());
    return 0;
}
