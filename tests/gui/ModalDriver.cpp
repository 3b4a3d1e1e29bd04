/*
 * Answers the windows that block the code under test, from a timer that fires in the event loops
 * those windows run. Run starts the timer and calls the action, which blocks; on each tick Poll
 * looks up the top window, restarts its clock when it changed, and then takes a new window or
 * checks the deadline of one already seen. Take queues the next handler in order, and Expire
 * records a failure and closes everything so that the action can return.
 */
#include "tests/gui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

QString NameOf(const QWidget* pWindow)
{
    return pWindow->objectName().isEmpty() ? QString::fromLatin1(pWindow->metaObject()->className())
                                           : pWindow->objectName();
}

bool Holds(const std::vector<QPointer<QWidget>>& windows, const QWidget* pWindow)
{
    return std::any_of(windows.begin(), windows.end(), [&](const QPointer<QWidget>& p) { return p == pWindow; });
}

}  // namespace

ModalDriver::ModalDriver(std::vector<ModalHandler> handlers, std::chrono::milliseconds deadline)
    : m_handlers(std::move(handlers)), m_deadline(deadline)
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
}

QStringList ModalDriver::Run(const std::function<void()>& action)
{
    m_timer.start();
    action();
    m_timer.stop();
    if (m_nNext < m_handlers.size())
        ADD_FAILURE() << m_handlers.size() << " windows were awaited, " << m_nNext
                      << " came: " << m_names.join(QStringLiteral(", ")).toStdString();
    return m_names;
}

void ModalDriver::Poll()
{
    // A window is known by a guarded pointer: one made at the address of
    // a closed one is new.
    QWidget* pTop = TopWindow();
    // The clock restarts on each change of the top, so a window covered by another gets the full
    // deadline again once it is back on top.
    if (pTop != m_top) {
        m_top = pTop;
        m_onTop.start();
    }
    if (!pTop)
        return;
    if (!Seen(pTop))
        Take(pTop);
    else if (m_onTop.hasExpired(m_deadline.count()))
        Expire(pTop);
}

bool ModalDriver::Seen(const QWidget* pWindow) const
{
    return Holds(m_seen, pWindow);
}

void ModalDriver::Take(QWidget* pWindow)
{
    // Recorded before its handler runs, so the next tick checks the deadline and does not spend a
    // second handler on the same window.
    m_seen.emplace_back(pWindow);
    m_names.append(NameOf(pWindow));
    if (m_nNext == m_handlers.size()) {
        m_unanswered.emplace_back(pWindow);
        return;
    }
    // Queued: the poll returns first, so it goes on while the handler runs
    // a loop of its own.
    QMetaObject::invokeMethod(
        &m_timer,
        [handler = m_handlers[m_nNext], guarded = QPointer<QWidget>(pWindow)] {
            // The window can be destroyed between the posting and this call; the guard is then
            // null and the handler is skipped.
            if (guarded)
                handler(guarded);
        },
        Qt::QueuedConnection);
    ++m_nNext;
}

void ModalDriver::Expire(const QWidget* pWindow)
{
    ADD_FAILURE() << NameOf(pWindow).toStdString() << " still open " << m_deadline.count() << " ms after it came: "
                  << (Holds(m_unanswered, pWindow) ? "no handler was left for it" : "its handler did not close it");
    CloseAllModals();
}

QStringList RunWithModals(const std::function<void()>& action, std::vector<ModalHandler> handlers)
{
    return ModalDriver(std::move(handlers)).Run(action);
}

QWidget* TopWindow()
{
    QWidget* pPopup = QApplication::activePopupWidget();
    return pPopup ? pPopup : QApplication::activeModalWidget();
}

void CloseAllModals()
{
    // Hiding a dialog ends its exec() even when reject() is overridden to
    // keep it open.
    for (QWidget* pWindow = TopWindow(); pWindow; pWindow = TopWindow()) {
        if (auto* pDialog = qobject_cast<QDialog*>(pWindow))
            pDialog->reject();
        // Still on top after reject(), or not a dialog: hiding it lets the loop move on to the
        // window beneath.
        if (pWindow == TopWindow())
            pWindow->hide();
    }
}
