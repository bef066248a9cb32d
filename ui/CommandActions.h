#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QToolBar;
class QWidget;

// Turns the resource tables into Qt actions, menus and buttons. Every action made here comes
// from CreateCommandAction, carries its command number and sends it to the handler.

using TCommandHandler = std::function<void(int command)>;

// The one way a command becomes an action: the text, the command number as data, the status
// prompt and the tooltip from the string table (none where the table has none); triggering
// it passes the command number to the handler.
QAction* CreateCommandAction(int command, const QString& text, QObject* parent,
                             const TCommandHandler& handler);

// The command number an action carries; 0 for separators, popups and foreign actions.
int CommandOf(const QAction* action);
// "&1 name" for the numbered lists of the menus (recent files, open windows); a & in the name
// is shown as it is.
QString NumberedEntry(int index, const QString& name);

// The top-level popups of menu resource `number`, in order, owned by parent.
QList<QMenu*> CreateMenus(int number, QWidget* parent, const TCommandHandler& handler);
// Popup `position` of menu resource `number` (the view's context menu), owned by parent.
QMenu* CreatePopupMenu(int number, int position, QWidget* parent, const TCommandHandler& handler);
// The buttons and separators of toolbar resource `number`, with their images.
void AddToolbarButtons(QToolBar& bar, int number, const TCommandHandler& handler);
// One action per entry of accelerator table `number`, each with its key as shortcut; add
// them to a window to make the keys work there.
QList<QAction*> CreateAccelerators(int number, QObject* parent, const TCommandHandler& handler);
