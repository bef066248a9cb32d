/*
 * Plays the user's part in the Insert Link dialog. The script is queued first, because triggering
 * the menu command opens the dialog that takes it from the queue.
 */
#include "InsertLinkScript.h"

#include "CMainFrame.h"
#include "CommandIds.h"
#include "TInsertLinkDlg.h"
#include "TScriptedDialogRunner.h"
#include "TShellFixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

void InsertLinksByDialog(CMainFrame& frame, TScriptedDialogRunner& dialogs,
                         const std::vector<std::pair<int, int>>& links, bool ok) {
    // The links are captured by value, so the script does not depend on the caller's vector. A
    // dialog of another type makes the cast throw.
    dialogs.Queue([links, ok](QDialog& d) {
        auto& dialog = dynamic_cast<TInsertLinkDlg&>(d);
        for (const auto& [source, target] : links) {
            ClickItem(*dialog.List(TInsertLinkDlg::kSourceList), source);
            ClickItem(*dialog.List(TInsertLinkDlg::kTargetList), target);
            ClickWidget(*dialog.Button(TInsertLinkDlg::kInsertButton));
        }
        ClickWidget(*dialog.Button(ok ? TTemplateDialog::kOk : TTemplateDialog::kCancel));
    });
    QAction* command = MenuBarCommand(*frame.menuBar(), CmdInsertLink);
    // A failure returns from this helper only; the calling test runs on.
    ASSERT_NE(command, nullptr);
    command->trigger();
    // The dialog took the activation: the main window has it back, as when a real dialog
    // closes.
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    TShellFixture::Settle();
}
