/*
 * Turns the calls of a generation run into a status-bar progress bar that exists from Begin to
 * End.
 */
#include "shell/StatusProgress.h"

#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

CStatusProgress::CStatusProgress(CStatusBar* pStatusBar) : m_pStatusBar(pStatusBar) {}

CStatusProgress::~CStatusProgress()
{
    End();
}

void CStatusProgress::Begin(const std::string& strText, int nMax)
{
    End();
    m_pBar = new CProgressBar(m_pStatusBar, QString::fromStdString(strText), 100, nMax, true, 0);
}

void CStatusProgress::SetText(const std::string& strText)
{
    if (m_pBar)
        m_pBar->SetText(QString::fromStdString(strText));
}

void CStatusProgress::StepIt()
{
    if (m_pBar)
        m_pBar->StepIt();
}

void CStatusProgress::End()
{
    // The QPointer is null once the status bar has deleted the widget, and deleting null does
    // nothing.
    delete m_pBar.data();
    m_pBar = nullptr;
}
