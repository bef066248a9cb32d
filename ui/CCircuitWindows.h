#pragma once

#include "CommandActions.h"

#include <QList>
#include <QObject>

class CChildFrame;
class CVoltrixDoc;
class CWindowPlacement;
class QAction;
class QMdiArea;
class QMenu;

// The circuit windows in the main window's area: which one is active, which windows show a
// document, their titles (the document's, with ":1", ":2"... while it has several windows),
// and the Window menu's numbered list of them. Where they lie is left to its placement. It
// tells its owner through signals when the active window or a title changed.
class CCircuitWindows : public QObject {
    Q_OBJECT

public:
    // Choosing an entry of the Window menu's list passes its command to the handler.
    CCircuitWindows(QMdiArea& area, TCommandHandler handler, QObject* parent = nullptr);

    CWindowPlacement& Placement() const { return *m_placement; }

    // The active circuit window (the one that kept the focus while a dialog is up); null when
    // no circuit window is open.
    CChildFrame* Active() const;
    // Takes a new window into the area, placed, maximized and active.
    void Add(CChildFrame& frame);
    void Activate(CChildFrame& frame);
    // Activates the first window on the document.
    void ActivateDocument(const CVoltrixDoc& document);
    // The windows on the document, in the order they were made.
    QList<CChildFrame*> FramesOf(const CVoltrixDoc& document) const;
    // Closes every window without asking.
    void CloseAll();
    void UpdateTitles();

    // The numbered list of windows follows the menu's other items each time it opens.
    void ListIn(QMenu& menu);
    // Activates window `index` of the list.
    void ActivateListed(int index);

signals:
    // Another window is active, or none is, or the active one closed.
    void ActiveWindowChanged();
    // A window's title or state changed, and with it what the main title says.
    void TitlesChanged();

private:
    void OnFrameClosed();
    void UpdateList();

    QMdiArea& m_area;
    TCommandHandler m_handler;
    CWindowPlacement* m_placement;
    QMenu* m_listMenu = nullptr;
    QList<QAction*> m_listEntries;
};
