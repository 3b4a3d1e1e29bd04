#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

// Takes the windows a command waits on while it runs: each new modal
// window or popup menu goes to the next handler, which is to close it.
using ModalHandler = std::function<void(QWidget*)>;

// Handlers run from the event loop, outside the poll, so a window a
// handler opens in turn is taken too. A window still on top at the
// deadline (its handler did not close it, or no handler was left for it)
// is a test failure, and every modal window and popup is then closed, so
// the command returns; a handler left over when it returns is a failure.
class ModalDriver {
public:
    static constexpr std::chrono::milliseconds kDeadline{10000};

    explicit ModalDriver(std::vector<ModalHandler> handlers, std::chrono::milliseconds deadline = kDeadline);

    // Runs action and returns the object names of the windows that came,
    // in turn (the class name for one without a name).
    QStringList Run(const std::function<void()>& action);

private:
    void Poll();
    bool Seen(const QWidget* pWindow) const;
    void Take(QWidget* pWindow);
    void Expire(const QWidget* pWindow);

    std::vector<ModalHandler> m_handlers;
    std::size_t m_nNext = 0;
    std::chrono::milliseconds m_deadline;
    std::vector<QPointer<QWidget>> m_seen;
    std::vector<QPointer<QWidget>> m_unanswered;  // came when no handler was left
    QStringList m_names;
    QPointer<QWidget> m_top;
    QElapsedTimer m_onTop;  // since m_top came to the top
    QTimer m_timer;
};

// ModalDriver(handlers).Run(action).
QStringList RunWithModals(const std::function<void()>& action, std::vector<ModalHandler> handlers);

// The popup on top, else the modal window on top; null for none.
QWidget* TopWindow();

// Closes every popup and modal window, so the loops they run return.
void CloseAllModals();
