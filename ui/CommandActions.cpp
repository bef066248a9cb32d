/*
 * Walks flat tables of menu, toolbar and key entries and builds Qt actions from them. Menus nest
 * by bracketing: a popup entry opens a level, an end entry closes it, and the reading position is
 * handed back so that the caller goes on behind the closed popup. Menu items, buttons and keys
 * pass through one factory, which stores the command number as the action's data, where it can be
 * read back later. Each action keeps its own copy of the handler, so whatever the handler refers
 * to must outlive the actions.
 */
#include "CommandActions.h"

#include "CommandIds.h"
#include "PictureImages.h"
#include "Resources.h"
#include "TMenuStyle.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>

#include <cassert>

namespace {

bool IsToggleCommand(int command) {
    return command == CmdViewToolbar || command == CmdViewStatusBar;
}

// A popup that draws every separator of its table, a leading one too (Qt would hide a
// separator at the top or bottom of a menu, or next to another one), each as a line apart
// from the frame and the items.
QMenu* NewPopup(const char* text, QWidget* parent) {
    auto* popup = new QMenu(QString::fromLatin1(text), parent);
    popup->setSeparatorsCollapsible(false);
    popup->setStyle(MenuStyle());
    return popup;
}

// Adds the entries from `next` up to the end of the popup they belong to; returns the
// position after that end.
std::size_t AddEntries(QMenu& menu, std::span<const TMenuEntry> entries, std::size_t next,
                       const TCommandHandler& handler) {
    // In the main menu the File popup stands at 0 and its end entry at 9: called with `next` 1,
    // the loop consumes entry 9 and returns 10, where the View popup starts.
    while (next < entries.size()) {
        const TMenuEntry& entry = entries[next++];
        switch (entry.kind) {
        case TMenuEntryKind::EndPopup:
            return next;
        case TMenuEntryKind::Separator:
            menu.addSeparator();
            break;
        case TMenuEntryKind::Popup: {
            auto* popup = NewPopup(entry.text, &menu);
            // The nested call also consumes the submenu's end entry. Without taking over its
            // result, this loop would add the submenu's items a second time, to the outer menu.
            next = AddEntries(*popup, entries, next, handler);
            menu.addMenu(popup);
            break;
        }
        case TMenuEntryKind::Command:
        case TMenuEntryKind::Grayed: {
            QAction* action =
                CreateCommandAction(entry.command, QString::fromLatin1(entry.text), &menu, handler);
            // A grayed entry still carries its command number, so it can be found and enabled
            // later.
            action->setEnabled(entry.kind == TMenuEntryKind::Command);
            menu.addAction(action);
            break;
        }
        }
    }
    // Reached when the table ends without an end entry; the position is then the table's size,
    // which stops the outer loops too.
    return next;
}

} // namespace

QAction* CreateCommandAction(int command, const QString& text, QObject* parent,
                             const TCommandHandler& handler) {
    auto* action = new QAction(text, parent);
    action->setData(command);
    action->setStatusTip(CommandPrompt(command));
    const QString tooltip = CommandTooltip(command);
    if (!tooltip.isEmpty()) {
        // Left unset, the tooltip is derived by Qt from the action's text.
        action->setToolTip(tooltip);
    }
    // Qt flips the check mark of a checkable action before it emits triggered, so the handler
    // already meets the new state.
    action->setCheckable(IsToggleCommand(command));
    QObject::connect(action, &QAction::triggered, action, [handler, command] { handler(command); });
    return action;
}

int CommandOf(const QAction* action) {
    if (!action) {
        return 0;
    }
    // An action without data holds an invalid variant, whose conversion fails and clears `ok`.
    bool ok = false;
    const int command = action->data().toInt(&ok);
    return ok ? command : 0;
}

QString NumberedEntry(int index, const QString& name) {
    QString shown = name;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The name goes in last, so a "%1" inside it is not taken for a placeholder. Index 0 with
    // "R&D.vtx" gives "&1 R&&D.vtx".
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QList<QMenu*> CreateMenus(int number, QWidget* parent, const TCommandHandler& handler) {
    QList<QMenu*> menus;
    const std::span<const TMenuEntry> entries = MenuResource(number);
    std::size_t next = 0;
    while (next < entries.size()) {
        const TMenuEntry& entry = entries[next++];
        assert(entry.kind == TMenuEntryKind::Popup);
        QMenu* popup = NewPopup(entry.text, parent);
        next = AddEntries(*popup, entries, next, handler);
        menus.append(popup);
    }
    return menus;
}

QMenu* CreatePopupMenu(int number, int position, QWidget* parent, const TCommandHandler& handler) {
    QList<QMenu*> menus = CreateMenus(number, parent, handler);
    assert(position >= 0 && position < menus.size());
    // Taking the chosen popup out of the list first keeps it from being deleted with the others.
    // Each call builds a new popup, which lives until the caller or the parent deletes it.
    QMenu* chosen = menus.takeAt(position);
    qDeleteAll(menus);
    return chosen;
}

void AddToolbarButtons(QToolBar& bar, int number, const TCommandHandler& handler) {
    for (const TToolbarButton& button : ToolbarResource(number)) {
        // Tested before anything else, because a separator's image field means nothing.
        if (button.command == kToolbarSeparator) {
            bar.addSeparator();
            continue;
        }
        // A button's text is its tooltip, so buttons without one show none.
        QAction* action =
            CreateCommandAction(button.command, CommandTooltip(button.command), &bar, handler);
        action->setIcon(ToolbarButtonIcon(button.image));
        bar.addAction(action);
    }
}

QList<QAction*> CreateAccelerators(int number, QObject* parent, const TCommandHandler& handler) {
    QList<QAction*> actions;
    for (const TAccelerator& accelerator : AcceleratorResource(number)) {
        QAction* action = CreateCommandAction(accelerator.command, QString(), parent, handler);
        action->setShortcut(QKeySequence(accelerator.key));
        actions.append(action);
    }
    return actions;
}
