/*
 * Keeps the circuit windows of an MDI area in step with their documents. A window enters through
 * Add, which wires its signals, titles and places it, then shows and activates it; when it closes,
 * its Closed signal brings the titles up to date and reports a change of active window. Titles and
 * the Window menu's list are worked out afresh from the area's own window list, so no second
 * record of the windows has to be maintained. A frame whose document is null counts as already
 * gone.
 */
#include "CCircuitWindows.h"

#include "CChildFrame.h"
#include "CVoltrixDoc.h"
#include "CWindowPlacement.h"
#include "CommandIds.h"
#include "TMenuStyle.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>

#include <utility>

namespace {

// The window's own menu drawn as the other popups are, and its Close (through the close
// question) on Ctrl+F4 on every platform: the platform's own keys for closing a document are
// Ctrl+W alone on some. Every window has that key; Qt gives it to the window with the focus.
void SetUpSystemMenu(QMdiSubWindow& window) {
    QMenu* menu = window.systemMenu();
    if (!menu) {
        return;
    }
    menu->setStyle(MenuStyle());
    for (QAction* action : menu->actions()) {
        // The entry is found by its text, translated in QMdiSubWindow's own context so that it
        // also matches when Qt's texts are in another language.
        if (action->text() == QMdiSubWindow::tr("&Close")) {
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
    }
}

} // namespace

CCircuitWindows::CCircuitWindows(QMdiArea& area, TCommandHandler handler, QObject* parent)
    : QObject(parent), m_area(area), m_handler(std::move(handler)),
      m_placement(new CWindowPlacement(area, this)) {
    connect(&m_area, &QMdiArea::subWindowActivated, this, &CCircuitWindows::ActiveWindowChanged);
}

// Returns only a frame that still has a document, so callers may use its GetDocument() straight
// away.
CChildFrame* CCircuitWindows::Active() const {
    auto* frame = qobject_cast<CChildFrame*>(m_area.currentSubWindow());
    if (frame && frame->GetDocument()) {
        return frame;
    }
    // The current window is closing: the one that was active before it takes over.
    const QList<QMdiSubWindow*> history = m_area.subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history runs from the window activated longest ago to the latest, hence the walk from
    // its end.
    for (auto window = history.crbegin(); window != history.crend(); ++window) {
        frame = qobject_cast<CChildFrame*>(*window);
        if (frame && frame->GetDocument()) {
            return frame;
        }
    }
    return nullptr;
}

void CCircuitWindows::Add(CChildFrame& frame) {
    m_area.addSubWindow(&frame);
    connect(&frame, &QMdiSubWindow::windowStateChanged, this, &CCircuitWindows::TitlesChanged);
    connect(&frame, &CChildFrame::Closed, this, &CCircuitWindows::OnFrameClosed);
    // Several windows can share one document; the unique connection keeps one title change from
    // running UpdateTitles once per window.
    connect(frame.GetDocument(), &CVoltrixDoc::TitleChanged, this, &CCircuitWindows::UpdateTitles,
            Qt::UniqueConnection);
    UpdateTitles();
    m_placement->PlaceNew(frame);
    SetUpSystemMenu(frame);
    // Comes after placing and the menu set-up, so the window is complete when it first appears.
    frame.showMaximized();
    Activate(frame);
}

void CCircuitWindows::Activate(CChildFrame& frame) {
    if (frame.isMinimized()) {
        frame.showNormal();
    }
    m_area.setActiveSubWindow(&frame);
    // Sent explicitly as well, since the area gives no signal of its own when the frame was active
    // already. Listeners may therefore hear of one activation twice.
    emit ActiveWindowChanged();
}

void CCircuitWindows::ActivateDocument(const CVoltrixDoc& document) {
    const QList<CChildFrame*> frames = FramesOf(document);
    if (!frames.isEmpty()) {
        Activate(*frames.front());
    }
}

QList<CChildFrame*> CCircuitWindows::FramesOf(const CVoltrixDoc& document) const {
    QList<CChildFrame*> frames;
    // Creation order keeps the numbers in the titles steady whichever window is active.
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && frame->GetDocument() == &document) {
            frames.append(frame);
        }
    }
    return frames;
}

void CCircuitWindows::CloseAll() {
    // The list is a copy, so windows leaving the area during the loop do not disturb it.
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window)) {
            frame->CloseWithoutAsking();
        } else {
            window->close();
        }
    }
}

void CCircuitWindows::UpdateTitles() {
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        const CVoltrixDoc* document = frame ? frame->GetDocument() : nullptr;
        if (!document) {
            continue;
        }
        QString title = document->GetTitle();
        const QList<CChildFrame*> siblings = FramesOf(*document);
        if (siblings.size() > 1) {
            // Two windows on "Adder" become "Adder:1" and "Adder:2". When the first closes, the
            // other is the only sibling and is plain "Adder" again.
            title += QStringLiteral(":%1").arg(siblings.indexOf(frame) + 1);
        }
        frame->setWindowTitle(title);
    }
    emit TitlesChanged();
}

void CCircuitWindows::OnFrameClosed() {
    // A document that keeps other windows may drop its ":n" suffix.
    UpdateTitles();
    emit ActiveWindowChanged();
}

void CCircuitWindows::ListIn(QMenu& menu) {
    m_listMenu = &menu;
    connect(&menu, &QMenu::aboutToShow, this, &CCircuitWindows::UpdateList);
}

void CCircuitWindows::ActivateListed(int index) {
    // Must be the same order as in UpdateList, since the index is a position in that list. The
    // size check covers a window that closed after the menu was filled.
    const QList<QMdiSubWindow*> windows = m_area.subWindowList();
    if (index >= windows.size()) {
        return;
    }
    if (auto* frame = qobject_cast<CChildFrame*>(windows[index])) {
        Activate(*frame);
    }
}

void CCircuitWindows::UpdateList() {
    // Deleting an action also takes it out of the menu. The separator is among the entries, so it
    // goes too and does not pile up with each opening.
    qDeleteAll(m_listEntries);
    m_listEntries.clear();
    const QList<QMdiSubWindow*> windows = m_area.subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    m_listEntries.append(m_listMenu->addSeparator());
    for (int i = 0; i < windows.size() && i < kMaxListedWindows; ++i) {
        // The command number carries the position: the third window has i = 2 and sends
        // CmdFirstWindow + 2.
        QAction* entry = CreateCommandAction(
            CmdFirstWindow + i, NumberedEntry(i, windows[i]->windowTitle()), m_listMenu, m_handler);
        entry->setCheckable(true);
        entry->setChecked(windows[i] == m_area.currentSubWindow());
        m_listMenu->addAction(entry);
        m_listEntries.append(entry);
    }
}
