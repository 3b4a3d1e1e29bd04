#include "shell/CommandKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

CCommandKeys::CCommandKeys(QWidget* pWindow, QList<QAction*> actions)
    : QObject(pWindow), m_pWindow(pWindow), m_actions(std::move(actions))
{
    qApp->installEventFilter(this);
}

bool CCommandKeys::InWindow(const QObject* pObject) const
{
    // A floating dock is a window of its own, still a child of the frame.
    for (const QObject* p = pObject; p; p = p->parent()) {
        if (p == m_pWindow)
            return true;
    }
    return false;
}

bool CCommandKeys::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::ShortcutOverride || !InWindow(pWatched))
        return false;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const QKeySequence key(pKey->keyCombination());
    for (const QAction* pAction : std::as_const(m_actions)) {
        if (pAction->isEnabled() && pAction->shortcut() == key) {
            // Not taken by the control: the shortcut runs its command.
            pEvent->ignore();
            return true;
        }
    }
    return false;
}
