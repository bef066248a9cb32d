#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QMenu;
class QPoint;
class QStatusBar;
class QWidget;

// The status bar's message pane and what it says: the idle prompt "For Help, press F1", the
// prompt of the menu item or toolbar button under the pointer, and a blank pane for an item
// without one. The pointer over a watched menu or button is followed by this object; the
// status tips that reach the main window are handed to OnStatusTip.
class CStatusPrompts : public QObject {
    Q_OBJECT

public:
    // `window` is the main window, whose menus count as open ones; the pane goes at the left
    // of its status bar.
    CStatusPrompts(QWidget& window, QStatusBar& bar);

    QString Text() const;
    // The menu item under the pointer shows its prompt, greyed items included, and closing
    // the menu brings back the idle prompt.
    void WatchMenu(QMenu& menu);
    // The button shows its command's prompt while the pointer is on it, a blank pane for a
    // command without one, and the idle prompt once the pointer leaves.
    void WatchButton(QWidget& button);
    // A status tip that reached the main window: a prompt to show, or, empty, a highlighted
    // item without a prompt or the pointer leaving.
    void OnStatusTip(const QString& tip);
    void ShowIdlePrompt();

signals:
    // The message pane now shows this text.
    void PromptShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPrompt(const QString& text);
    void OnMenuHidden(const QMenu* menu);
    void ShowMenuItemPrompt(const QMenu& menu, const QPoint& position);

    QWidget& m_window;
    QLabel* m_pane;
};
