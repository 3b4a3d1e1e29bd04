#pragma once

#include "document/GenerationProgress.h"
#include "files/Outcome.h"
#include "widgets/ProgressBar.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class CStatusBar;
class CZellDoc;

// One Output that writes the working file on a thread of its own while the
// window's event loop goes on: the status bar shows a bar and a 取消
// button, repainted from a timer about ten times a second whatever the
// run's pace. The document is the run's alone until Run returns.
class COutputRun : public QObject, public IGenerationProgress {
    Q_OBJECT
public:
    COutputRun(CZellDoc& doc, CStatusBar* pStatusBar);
    ~COutputRun() override;

    // Writes the working file (CZellDoc::WriteWorkingFile) and returns its
    // outcome once the thread ended; events are handled meanwhile.
    // afterWrite runs on the run's thread once the file was written.
    Outcome Run(const std::function<void()>& afterWrite = {});
    // Asks the run to stop; the working file keeps the last complete run.
    void Cancel();
    bool IsRunning() const { return m_bRunning; }
    // The button by the bar; null while no run is shown.
    QPushButton* CancelButton() const { return m_pCancel; }
    // How often the bar was repainted during the last run.
    int Repaints() const { return m_nRepaints; }
    // When the last run's thread ended.
    std::chrono::steady_clock::time_point EndedAt() const { return m_endedAt; }

    // Called on the run's thread.
    void Begin(const std::string& strText, int nMax) override;
    void SetText(const std::string& strText) override;
    void StepIt() override;
    void End() override;
    bool Cancelled() const override { return m_bCancel; }

    static constexpr int kRepaintMs = 100;

private:
    void ShowRun();
    void UpdateBar();
    void HideRun();

    CZellDoc& m_doc;
    QPointer<CStatusBar> m_pStatusBar;
    QPointer<CProgressBar> m_pBar;
    QPointer<QPushButton> m_pCancel;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nMax{0};
    std::atomic<int> m_nDone{0};
    std::mutex m_mutex;
    QString m_strText;  // under m_mutex
    bool m_bRunning = false;
    int m_nRepaints = 0;
    std::chrono::steady_clock::time_point m_endedAt;
};
