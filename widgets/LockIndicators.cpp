#include "widgets/LockIndicators.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

QLabel* AddPane(QStatusBar* pStatusBar, const QString& text, const char* pszName)
{
    auto* pLabel = new QLabel(text, pStatusBar);
    pLabel->setObjectName(QString::fromLatin1(pszName));
    pLabel->setAlignment(Qt::AlignCenter);
    pLabel->setFrameShape(QFrame::Panel);
    pLabel->setFrameShadow(QFrame::Sunken);
    pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(text) + 12);
    pStatusBar->addPermanentWidget(pLabel);
    return pLabel;
}

bool IndicatorOn(Display* pDisplay, Atom atom)
{
    Bool bOn = False;
    XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr);
    return bOn;
}

}  // namespace

LockIndicators::LockIndicators(QStatusBar* pStatusBar)
    : QObject(pStatusBar),
      m_pCaps(AddPane(pStatusBar, QStringLiteral("大写"), "indicatorCaps")),
      m_pNum(AddPane(pStatusBar, QStringLiteral("数字"), "indicatorNum")),
      m_pScroll(AddPane(pStatusBar, QStringLiteral("滚动"), "indicatorScroll")),
      m_pTimer(new QTimer(this))
{
    // The locks can change in any window, so the panes poll like an idle
    // update rather than wait for our own key events.
    connect(m_pTimer, &QTimer::timeout, this, &LockIndicators::Refresh);
    m_pTimer->start(250);
    Refresh();
}

LockIndicators::KeyboardState LockIndicators::QueryKeyboard()
{
    KeyboardState state;
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return state;
    // Interning a name asks the server; the display stays the same for the
    // life of the program, so the atoms are looked up once.
    static const Atom s_caps = XInternAtom(pDisplay, "Caps Lock", False);
    static const Atom s_num = XInternAtom(pDisplay, "Num Lock", False);
    static const Atom s_scroll = XInternAtom(pDisplay, "Scroll Lock", False);
    state.bKnown = true;
    state.bCaps = IndicatorOn(pDisplay, s_caps);
    state.bNum = IndicatorOn(pDisplay, s_num);
    state.bScroll = IndicatorOn(pDisplay, s_scroll);
    return state;
}

void LockIndicators::Show(const KeyboardState& state)
{
    m_pCaps->setEnabled(state.bKnown && state.bCaps);
    m_pNum->setEnabled(state.bKnown && state.bNum);
    m_pScroll->setEnabled(state.bKnown && state.bScroll);
}

void LockIndicators::Refresh()
{
    Show(QueryKeyboard());
}
