#include "CWindowPlacement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>
#include <utility>

CWindowPlacement::CWindowPlacement(QMdiArea& area, QObject* parent)
    : QObject(parent), m_area(area) {}

void CWindowPlacement::PlaceNew(QMdiSubWindow& window) {
    window.setGeometry(NormalGeometry(m_area.subWindowList().size() - 1));
    if (!m_placedOnScreen) {
        m_startupWindows.append(&window);
    }
}

void CWindowPlacement::WatchFirstExpose(QWindow& window) {
    // The area has its size once the main window is on the screen, which its first expose
    // tells: a window manager maximizes the window before it maps it (openbox does), and
    // nothing has been painted yet.
    if (m_placedOnScreen || m_watchedWindow) {
        return;
    }
    m_watchedWindow = &window;
    window.installEventFilter(this);
}

bool CWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Expose &&
        m_watchedWindow->isExposed()) {
        m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = nullptr;
        PlaceStartupWindows();
    }
    return QObject::eventFilter(watched, event);
}

QSize CWindowPlacement::NormalSize() const {
    const QSize area = m_area.viewport()->size();
    const int minimumWidth = 240;
    const int minimumHeight = 200;
    return {std::max(area.width() * 2 / 3, minimumWidth),
            std::max(area.height() * 2 / 3, minimumHeight)};
}

int CWindowPlacement::CascadeStep() const {
    QStyleOptionTitleBar option;
    option.initFrom(&m_area);
    const int height = m_area.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option);
    return std::max(height, 1);
}

QRect CWindowPlacement::NormalGeometry(int index) const {
    // One title bar further down and right for each window, as in a cascade, back at the top
    // left when the next would leave the area.
    const int step = CascadeStep();
    const QSize size = NormalSize();
    const int room = std::max(1, (m_area.viewport()->height() - size.height()) / step + 1);
    const int offset = step * (std::max(index, 0) % room);
    return {QPoint(offset, offset), size};
}

void CWindowPlacement::PlaceStartupWindows() {
    m_placedOnScreen = true;
    const QList<QPointer<QMdiSubWindow>> windows = std::exchange(m_startupWindows, {});
    QMdiSubWindow* active = m_area.activeSubWindow();
    const QList<QMdiSubWindow*> all = m_area.subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        if (!window || window->isMinimized()) {
            continue;
        }
        const QRect place = NormalGeometry(static_cast<int>(all.indexOf(window)));
        if (!window->isMaximized()) {
            window->setGeometry(place);
            continue;
        }
        // A maximized window is restored to the place it had when it was maximized.
        window->showNormal();
        window->setGeometry(place);
        window->showMaximized();
    }
    if (active) {
        m_area.setActiveSubWindow(active);
    }
}

void CWindowPlacement::Cascade() {
    // An arrangement asked for before the main window is on the screen stands: the windows
    // of the command line are not placed again.
    m_startupWindows.clear();
    // Starting again at the top left when the next would leave the area.
    QMdiSubWindow* active = m_area.activeSubWindow();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized() && window != active) {
            windows.append(window);
        }
    }
    if (active && !active->isMinimized()) {
        windows.append(active);
    }
    const QSize size = NormalSize();
    const QSize area = m_area.viewport()->size();
    const int step = CascadeStep();
    int offset = 0;
    for (QMdiSubWindow* window : windows) {
        if (offset > 0 &&
            (offset + size.width() > area.width() || offset + size.height() > area.height())) {
            offset = 0;
        }
        window->showNormal();
        window->setGeometry(QRect(QPoint(offset, offset), size));
        window->raise();
        offset += step;
    }
    if (active) {
        m_area.setActiveSubWindow(active);
    }
}

void CWindowPlacement::Tile() {
    m_startupWindows.clear(); // as for Cascade
    m_area.tileSubWindows();
}

void CWindowPlacement::ArrangeIcons() {
    const QRect area = m_area.viewport()->rect();
    int x = 0;
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        if (!window->isMinimized()) {
            continue;
        }
        if (x > 0 && x + window->width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        window->move(x, bottom - window->height());
        x += window->width();
        rowHeight = std::max(rowHeight, window->height());
    }
}
