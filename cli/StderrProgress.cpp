#include "cli/StderrProgress.h"

#include <ostream>

void StderrProgress::Begin(const std::string&, int nMax)
{
    m_nMax = nMax;
    m_nPos = 0;
    m_nLastPercent = -1;
}

void StderrProgress::StepIt()
{
    ++m_nPos;
    Print();
}

void StderrProgress::End()
{
    if (m_nLastPercent >= 0)
        m_err << '\n' << std::flush;
}

void StderrProgress::Print()
{
    // One line per whole percent keeps a long run from flooding the terminal.
    const int nPercent = m_nMax > 0 ? static_cast<int>(static_cast<long long>(m_nPos) * 100 / m_nMax) : 100;
    if (nPercent == m_nLastPercent)
        return;
    m_nLastPercent = nPercent;
    m_err << "\r完成" << nPercent << "% " << m_nPos << '/' << m_nMax << std::flush;
}
