/*
 * Runs the document's write on a worker thread while a local event loop keeps the window alive.
 * The worker reports through atomics and a locked string, which a timer on the window's thread
 * copies to the bar, so the worker touches no widget. Run sets everything up before the thread
 * starts and takes it down after the join.
 */
#include "shell/OutputRun.h"

#include "document/DrawingOutOfMemory.h"
#include "document/ZellDoc.h"
#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <new>
#include <thread>

COutputRun::COutputRun(CZellDoc& doc, CStatusBar* pStatusBar) : m_doc(doc), m_pStatusBar(pStatusBar) {}

COutputRun::~COutputRun()
{
    HideRun();
}

Outcome COutputRun::Run(const std::function<void()>& afterWrite)
{
    // Cleared before the thread starts, so a cancel of the previous run does not stop this one.
    m_bCancel = false;
    m_nMax = 0;
    m_nDone = 0;
    m_nRepaints = 0;
    m_bRunning = true;
    ShowRun();

    m_doc.SetProgress(this);
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, &COutputRun::UpdateBar);
    timer.start(kRepaintMs);
    Outcome outcome;
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the program, so running out of memory
        // becomes a failed outcome here.
        try {
            outcome = m_doc.WriteWorkingFile();
        } catch (const DrawingOutOfMemory& e) {
            outcome = {Outcome::Unwritable, {}, "绘制“" + e.Char() + "”时内存不足"};
        } catch (const std::bad_alloc&) {
            outcome = {Outcome::Unwritable, {}, "生成字模数据时内存不足"};
        }
        if (outcome.Ok() && afterWrite)
            afterWrite();
        m_endedAt = std::chrono::steady_clock::now();
        bDone = true;
        // Queued, so the quit is handled on the loop's own thread. If the worker ends just before
        // exec starts, the waiting event still ends the loop; a direct quit at that moment would
        // be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop may also end for the application quitting: the run is then
    // stopped and waited for all the same.
    if (!bDone)
        loop.exec();
    if (!bDone)
        m_bCancel = true;
    // Only after the join may outcome and m_endedAt be read without a lock, and the document let
    // go of this object.
    worker.join();
    timer.stop();
    m_doc.SetProgress(nullptr);
    m_bRunning = false;
    HideRun();
    return outcome;
}

void COutputRun::Cancel()
{
    // Just sets a flag; the work stops when the code doing it next asks Cancelled().
    m_bCancel = true;
}

void COutputRun::Begin(const std::string& strText, int nMax)
{
    {
        const std::lock_guard lock(m_mutex);
        m_strText = QString::fromStdString(strText);
    }
    // The count goes back first: from 500 steps to a phase of 100, a repaint in between shows 0 of
    // 500, not a full bar.
    m_nDone = 0;
    m_nMax = nMax;
}

void COutputRun::SetText(const std::string& strText)
{
    const std::lock_guard lock(m_mutex);
    m_strText = QString::fromStdString(strText);
}

void COutputRun::StepIt()
{
    ++m_nDone;
}

// Nothing to do: Run removes the bar once the thread has ended.
void COutputRun::End() {}

void COutputRun::ShowRun()
{
    // Without a status bar the run works the same but shows nothing.
    if (!m_pStatusBar)
        return;
    m_pBar = new CProgressBar(m_pStatusBar, QStringLiteral("输出"), 100, 1, true, 0);
    m_pCancel = new QPushButton(QStringLiteral("取消"), m_pStatusBar);
    m_pCancel->setObjectName(QStringLiteral("cancelOutput"));
    m_pCancel->setToolTip(QStringLiteral("停止输出，保留上一次的字模数据 (Esc)"));
    connect(m_pCancel, &QPushButton::clicked, this, &COutputRun::Cancel);
    m_pStatusBar->addPermanentWidget(m_pCancel);
    m_pCancel->show();
}

void COutputRun::UpdateBar()
{
    if (!m_pBar)
        return;
    QString strText;
    {
        const std::lock_guard lock(m_mutex);
        strText = m_strText;
    }
    // m_nMax is 0 until Begin, so the range is kept at 0 to 1 at least; the count is capped too, 7
    // steps of 5 showing as 5.
    const int nMax = std::max(m_nMax.load(), 1);
    if (m_pBar->maximum() != nMax)
        m_pBar->SetRange(0, nMax, 1);
    m_pBar->SetText(strText);
    m_pBar->setValue(std::min(m_nDone.load(), nMax));
    m_pBar->repaint();
    ++m_nRepaints;
}

void COutputRun::HideRun()
{
    // The pointers turn null if the status bar deleted its children first, and deleting null does
    // nothing, so this may run twice.
    delete m_pBar.data();
    m_pBar = nullptr;
    delete m_pCancel.data();
    m_pCancel = nullptr;
}
