#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

// The status bar's Caps, Num and Scroll lock panes ("大写", "数字",
// "滚动"): lit while the lock is on, dimmed while it is off or when the
// platform does not tell the keyboard's state.
class LockIndicators : public QObject {
    Q_OBJECT
public:
    struct KeyboardState {
        bool bKnown = false;
        bool bCaps = false;
        bool bNum = false;
        bool bScroll = false;
    };

    explicit LockIndicators(QStatusBar* pStatusBar);

    // Reads the keyboard's lock state: through XKB on X11, unknown elsewhere.
    static KeyboardState QueryKeyboard();

    void Show(const KeyboardState& state);

private:
    void Refresh();

    QLabel* m_pCaps;
    QLabel* m_pNum;
    QLabel* m_pScroll;
    QTimer* m_pTimer;
};
