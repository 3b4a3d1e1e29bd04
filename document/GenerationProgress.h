#pragma once

#include <string>

// How a generation run shows its progress; the window puts a bar into the
// status bar, the command line writes a line to stderr.
class IGenerationProgress {
public:
    virtual ~IGenerationProgress() = default;
    // A bar labelled strText (UTF-8) running from 0 to nMax in steps of 1.
    virtual void Begin(const std::string& strText, int nMax) = 0;
    // strText is UTF-8, e.g. "完成33% "; a display that counts steps alone
    // need not show it.
    virtual void SetText(const std::string& /*strText*/) {}
    virtual void StepIt() = 0;
    virtual void End() = 0;
    // Asked between entries, on the run's calling thread; true stops the
    // run, which then writes nothing.
    virtual bool Cancelled() const { return false; }
};
