#pragma once

#include "document/GenerationProgress.h"

#include <QPointer>

class CProgressBar;
class CStatusBar;

// Shows a generation run's progress as a bar in pane 0 of the window's
// status bar, for as long as the run lasts.
class CStatusProgress : public IGenerationProgress {
public:
    explicit CStatusProgress(CStatusBar* pStatusBar);
    ~CStatusProgress() override;

    void Begin(const std::string& strText, int nMax) override;
    void SetText(const std::string& strText) override;
    void StepIt() override;
    void End() override;

private:
    QPointer<CStatusBar> m_pStatusBar;
    // The status bar owns the widget too and may delete it first.
    QPointer<CProgressBar> m_pBar;
};
