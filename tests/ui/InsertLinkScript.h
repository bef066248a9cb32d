#pragma once

#include <utility>
#include <vector>

class CMainFrame;
class TScriptedDialogRunner;

// Tools > Insert Link from the main window's menu bar, the dialog worked by a script through
// `dialogs`: each (source row, target row) chosen and inserted, then OK or Cancel. Returns
// once the main window is active again, as after a real dialog.
void InsertLinksByDialog(CMainFrame& frame, TScriptedDialogRunner& dialogs,
                         const std::vector<std::pair<int, int>>& links, bool ok);
