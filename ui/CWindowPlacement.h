#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWindow;

// Where the circuit windows lie in the main window's area while they are neither maximized
// nor minimized: each new one at the normal size, one title bar below and right of the one
// before; and the Cascade, Tile and Arrange Icons arrangements. Until the main window is first
// on the screen the area has no size, so the windows made before then (those of the command
// line) are placed again when its first expose comes.
class CWindowPlacement : public QObject {
    Q_OBJECT

public:
    explicit CWindowPlacement(QMdiArea& area, QObject* parent = nullptr);

    // Gives a window just added to the area its place for when it is restored or cascaded,
    // until the user gives it another.
    void PlaceNew(QMdiSubWindow& window);
    // Places the windows made until then again at the window's first expose.
    void WatchFirstExpose(QWindow& window);

    // The size of a window that is neither maximized nor minimized, until the user gives it
    // another: two thirds of the area's width and height.
    QSize NormalSize() const;
    // How far each window of a cascade lies below and right of the one before: a title bar.
    int CascadeStep() const;

    // Every window that is not minimized at the normal size, staggered; the active one last,
    // so that it stays on top and active.
    void Cascade();
    void Tile();
    // Minimized windows in rows along the bottom edge, left to right.
    void ArrangeIcons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the window made as number `index` (from 0) lies: the normal size, staggered as in
    // a cascade.
    QRect NormalGeometry(int index) const;
    // Gives the windows made before the main window was on the screen the places they would
    // have had if it had been; maximized ones keep their state and get them for when they
    // are restored.
    void PlaceStartupWindows();

    QMdiArea& m_area;
    QPointer<QWindow> m_watchedWindow;
    // The windows made while the area had no size yet, and whether it has one now.
    QList<QPointer<QMdiSubWindow>> m_startupWindows;
    bool m_placedOnScreen = false;
};
