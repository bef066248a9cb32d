#include "CLockKeyTracker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// X11's modifier bits for Caps Lock (Lock) and, on every common keymap, Num Lock (Mod2).
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

} // namespace

CLockKeyTracker::CLockKeyTracker(QObject* parent)
    : QObject(parent), m_nativeStates(QGuiApplication::platformName() == QLatin1String("xcb")) {
    QCoreApplication::instance()->installEventFilter(this);
}

CLockKeyTracker::~CLockKeyTracker() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool CLockKeyTracker::eventFilter(QObject* watched, QEvent* event) {
    // A key event travels from the window down to the focus widget and back up its parents;
    // the window sees each press exactly once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return false;
    }
    const bool caps = m_caps, num = m_num, scroll = m_scroll;
    if (m_nativeStates) {
        // The state before this press.
        m_caps = key->nativeModifiers() & kX11LockMask;
        m_num = key->nativeModifiers() & kX11NumLockMask;
    }
    switch (key->key()) {
    case Qt::Key_CapsLock:
        m_caps = !m_caps;
        break;
    case Qt::Key_NumLock:
        m_num = !m_num;
        break;
    case Qt::Key_ScrollLock:
        m_scroll = !m_scroll;
        break;
    default:
        break;
    }
    if (caps != m_caps || num != m_num || scroll != m_scroll) {
        emit Changed();
    }
    return false;
}
