#pragma once

#include "document/GenerationProgress.h"

#include <iosfwd>

// Progress of a generation run as one line rewritten in place on a
// terminal stream: "完成NN% done/total". It counts the steps, so that the
// line ends at 100%, and shows none of the run's own text.
class StderrProgress : public IGenerationProgress {
public:
    explicit StderrProgress(std::ostream& err) : m_err(err) {}

    void Begin(const std::string& strText, int nMax) override;
    void StepIt() override;
    void End() override;

private:
    void Print();

    std::ostream& m_err;
    int m_nMax = 0;
    int m_nPos = 0;
    int m_nLastPercent = -1;
};
