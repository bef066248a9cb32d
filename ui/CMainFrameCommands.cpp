// The main window's command routing: its menus and keys, the dispatch of every command through
// the command table, which commands are enabled, and the main window's own commands.
#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CCircuitWindows.h"
#include "CRecentFileMenu.h"
#include "CWindowPlacement.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "Resources.h"
#include "TMessageBoxes.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

const char* const kNoHelpText = "No help file is installed for Voltrix.";

// Looks only at the items directly in these menus, not inside their sub-popups, and returns null
// when none carries the command.
QAction* FindCommand(const QList<QMenu*>& menus, int command) {
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            if (CommandOf(action) == command) {
                return action;
            }
        }
    }
    return nullptr;
}

} // namespace

void CMainFrame::CreateMenus() {
    const TCommandHandler handler = [this](int command) { OnCommand(command); };
    // The leading :: selects the free function; without it the name would mean this member
    // function.
    m_mainMenus = ::CreateMenus(kMainResource, this, handler);
    m_circuitMenus = ::CreateMenus(kCircuitResource, this, handler);
    m_recentFiles =
        std::make_unique<CRecentFileMenu>(FindCommand(m_mainMenus, CmdRecentFile1), handler);
    // The item's parent tells which menu is to hold the window list, so the item must be a child
    // of that menu.
    if (QAction* newWindow = FindCommand(m_circuitMenus, CmdWindowNew)) {
        m_windows->ListIn(*qobject_cast<QMenu*>(newWindow->parent()));
    }
    ShowMenus(m_mainMenus);

    // Actions added to the window itself keep their shortcuts working whichever menu set is on the
    // bar.
    addActions(CreateAccelerators(kMainResource, this, handler));
    // F1 asks for help, as the idle prompt says, though the accelerator table has no entry.
    QAction* help = CreateCommandAction(CmdHelp, QString(), this, handler);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);
}

void CMainFrame::ShowMenus(const QList<QMenu*>& menus) {
    // Sets are told apart by address and the address is kept, so callers must pass one of the two
    // member lists, never a temporary.
    if (m_shownMenus == &menus) {
        return;
    }
    m_shownMenus = &menus;
    // Clearing a menu bar removes the menus without deleting them, so both sets can be swapped in
    // again.
    menuBar()->clear();
    for (QMenu* menu : menus) {
        menuBar()->addMenu(menu);
    }
}

void CMainFrame::OnWindowActivated() {
    ShowMenus(GetActiveFrame() ? m_circuitMenus : m_mainMenus);
    UpdateFrameTitle();
    UpdateCommandUi();
}

// Checks the command again instead of relying on greyed actions, as callers can pass any number.
// After the check, frame and view can be null only for a row that does not need a circuit window.
void CMainFrame::OnCommand(int command) {
    if (!IsCommandEnabled(command)) {
        return;
    }
    CChildFrame* frame = GetActiveFrame();
    RunCommand(command, {&m_app, this, frame, frame ? frame->GetActiveView() : nullptr});
}

// A number without a row in the command table counts as disabled.
bool CMainFrame::IsCommandEnabled(int command) const {
    const TCommandRow* row = FindCommandRow(command);
    return row && (!row->needsCircuitWindow || GetActiveFrame());
}

void CMainFrame::UpdateCommandUi() {
    // The search takes in all actions below the window, not just those on the bar, so a menu set
    // is already up to date when it is swapped in.
    for (QAction* action : findChildren<QAction*>()) {
        const int command = CommandOf(action);
        // The placeholder was found under CmdRecentFile1, the number the first real entry also
        // has; going by the number alone could enable the greyed item.
        if (!command || action == m_recentFiles->Placeholder()) {
            continue;
        }
        action->setEnabled(IsCommandEnabled(command));
        if (command == CmdViewToolbar) {
            // isHidden tells whether the bar itself was hidden. isVisible would be false for both
            // bars while the main window is not yet shown, as during construction.
            action->setChecked(!m_toolBar->isHidden());
        } else if (command == CmdViewStatusBar) {
            action->setChecked(!statusBar()->isHidden());
        }
    }
}

void CMainFrame::OnAppExit() {
    // Goes through closeEvent, so leaving by command asks the same question as closing the window.
    close();
}

void CMainFrame::OnHelp() {
    m_boxes.Show(kNoHelpText, LoadResourceString(StrAppName).toStdString(), TBoxIcon::Information,
                 TBoxButtons::Ok);
}

void CMainFrame::OnViewToolbar() {
    m_toolBar->setHidden(!m_toolBar->isHidden());
    // Brings the check mark in line with the bar's new state.
    UpdateCommandUi();
}

void CMainFrame::OnViewStatusBar() {
    statusBar()->setHidden(!statusBar()->isHidden());
    UpdateCommandUi();
}

void CMainFrame::OnWindowNew() {
    if (CChildFrame* frame = GetActiveFrame()) {
        CreateFrame(*frame->GetDocument());
    }
}

void CMainFrame::OnWindowCascade() {
    m_windows->Placement().Cascade();
}

void CMainFrame::OnWindowTile() {
    m_windows->Placement().Tile();
}

void CMainFrame::OnWindowArrange() {
    m_windows->Placement().ArrangeIcons();
}

void CMainFrame::OnWindowList(int index) {
    m_windows->ActivateListed(index);
}
