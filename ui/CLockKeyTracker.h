#pragma once

#include <QObject>

// Follows the Caps Lock, Num Lock and Scroll Lock states for the status bar's indicators. It
// watches every key press the application receives; Qt offers no query of the lock states, so
// each lock key's press toggles its state, and on X11 the state that comes with every key
// press corrects Caps Lock and Num Lock (which may already be on when the program starts).
class CLockKeyTracker : public QObject {
    Q_OBJECT

public:
    explicit CLockKeyTracker(QObject* parent = nullptr);
    ~CLockKeyTracker() override;

    bool CapsLock() const { return m_caps; }
    bool NumLock() const { return m_num; }
    bool ScrollLock() const { return m_scroll; }

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_caps = false;
    bool m_num = false;
    bool m_scroll = false;
    bool m_nativeStates;
};
