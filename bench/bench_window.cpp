// The window's Output of a whole text file through the frame's command,
// offscreen, next to zell-cli writing the same file. Prints the window's
// wall and CPU time, zell-cli's and the target (window wall time at most
// 3x zell-cli's CPU time plus 0.3 s). Run by hand: see bench/README.md.

#include "ChildRun.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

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

// One Output as the menu runs it, until the window has drawn the result
// and takes input again.
Measured TimeOutput(CMainFrame& frame)
{
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    frame.OnGlyphOutput();
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), ProcessCpuSeconds() - cpuStart, 0};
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
    std::printf("%4s %7s | %9s %9s | %9s %9s | %9s\n", "px", "cell", "window s", "cpu s", "cli s", "cli cpu s",
                "target s");
    auto* pSize = frame.findChild<QComboBox*>(QStringLiteral("fontSize"));
    for (int nSize : {16, 32}) {
        // A size typed into the box counts at the next Output.
        pSize->setCurrentText(QString::number(nSize));
        const Measured window = BestOf(kRuns, [&] { return TimeOutput(frame); });
        const Measured cli = BestOf(kRuns, [&] { return InChild([&] { return RunCli(input, nSize, cliOut); }); });
        const double target = 3 * cli.cpuSeconds + 0.3;
        const std::string cell = std::to_string(doc.GetSettings().cell.nWidth) + "x" +
                                 std::to_string(doc.GetSettings().cell.nHeight);
        std::printf("%4d %7s | %9.3f %9.3f | %9.3f %9.3f | %9.3f %s\n", nSize, cell.c_str(), window.seconds,
                    window.cpuSeconds, cli.seconds, cli.cpuSeconds, target,
                    window.seconds <= target ? "met" : "MISSED");
    }
    std::remove(cliOut.c_str());
    std::remove(doc.GetWorkingFile().c_str());
    return 0;
}
