/*
 * Rebuilds the numbered recent-file entries in the placeholder's menu and shows the placeholder
 * only when there are no paths.
 */
#include "CRecentFileMenu.h"

#include "CommandIds.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <utility>

CRecentFileMenu::CRecentFileMenu(QAction* placeholder, TCommandHandler handler)
    : m_placeholder(placeholder), m_handler(std::move(handler)) {}

void CRecentFileMenu::Show(const QStringList& paths) {
    // Deleting an action also takes it out of its menu.
    qDeleteAll(m_entries);
    m_entries.clear();
    if (!m_placeholder) {
        return;
    }
    auto* fileMenu = qobject_cast<QMenu*>(m_placeholder->parent());
    for (int i = 0; i < paths.size(); ++i) {
        // Commands run on from CmdRecentFile1, so the third path gets CmdRecentFile1 + 2.
        QAction* entry = CreateCommandAction(CmdRecentFile1 + i,
                                             NumberedEntry(i, QDir::toNativeSeparators(paths[i])),
                                             fileMenu, m_handler);
        // Inserting each entry just before the placeholder keeps them in list order.
        fileMenu->insertAction(m_placeholder, entry);
        m_entries.append(entry);
    }
    m_placeholder->setVisible(paths.isEmpty());
}
