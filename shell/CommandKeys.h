#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The window's command keys reach their commands from every control of the
// window and of its floating docks: a text field that would take one for
// its own editing (Ctrl+E moves to the end of the line) leaves it alone.
class CCommandKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application's key events for the window's actions.
    CCommandKeys(QWidget* pWindow, QList<QAction*> actions);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool InWindow(const QObject* pObject) const;
    QWidget* m_pWindow;
    QList<QAction*> m_actions;
};
