#pragma once

#include "CommandActions.h"

#include <QList>
#include <QStringList>

class QAction;

// The recent-file entries of the File menu, "&1 path" and so on, in place of the greyed
// "Recent File" item, which stands in for an empty list.
class CRecentFileMenu {
public:
    // `placeholder` is the greyed item; the entries are made in its menu, and choosing one
    // passes its command to the handler.
    CRecentFileMenu(QAction* placeholder, TCommandHandler handler);

    // The entries for these paths, most recent first.
    void Show(const QStringList& paths);
    // The greyed item, which never takes a command.
    const QAction* Placeholder() const { return m_placeholder; }

private:
    QAction* m_placeholder;
    TCommandHandler m_handler;
    QList<QAction*> m_entries;
};
