/*
 * Checks that the command table agrees with the widgets and with the objects that carry commands
 * out. Commands are collected from the actions of the menus, the toolbar and the context menus,
 * then matched with the rows in both directions. A row also says whether a command needs a circuit
 * window, and the enabled state of actions and buttons must follow it. The other tests trigger
 * commands by key, button and menu, check that they act on the active window's document, and check
 * that a missing target object stops them.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "TCircuit.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// Counts all matching rows instead of stopping at the first, so an overlap shows as 2 and a gap as
// 0.
int RowsTaking(int command) {
    int rows = 0;
    for (const TCommandRow& row : CommandTable()) {
        rows += row.Takes(command);
    }
    return rows;
}

// Every popup of the view's context menu, made as the view makes them.
std::vector<std::unique_ptr<QMenu>> ContextMenus(QWidget& parent) {
    std::vector<std::unique_ptr<QMenu>> menus;
    // The menus are built to be read, so their handler does nothing.
    const TCommandHandler ignore = [](int) {};
    for (int position = 0; position < 4; ++position) {
        // The menus are owned here although a parent is passed. A deleted QObject leaves its
        // parent's list, so the parent does not delete it again.
        menus.emplace_back(CreatePopupMenu(kContextMenu, position, &parent, ignore));
    }
    return menus;
}

std::set<int> Commands(const QList<QAction*>& actions) {
    std::set<int> commands;
    for (const QAction* action : actions) {
        // Zero means that the action carries no command. The set merges a command found in both a
        // menu and the toolbar.
        if (const int command = CommandOf(action)) {
            commands.insert(command);
        }
    }
    return commands;
}

} // namespace

using CommandTableTest = TShellFixture;

// Every command that a menu, the toolbar, a key, the recent-file list or the window list
// carries is taken by exactly one row, and every row is carried by some of them.
TEST_F(CommandTableTest, EveryCommandOfTheWidgetsHasExactlyOneRow) {
    // Two files are needed so that the recent-file list and the window list both have a second
    // entry, which the + 1 commands below look for.
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("loop.vtx"));
    ASSERT_TRUE(Start({first, second}));
    // Fill the Window menu's list.
    auto* windowMenu =
        qobject_cast<QMenu*>(MenuBarCommand(*Frame().menuBar(), CmdWindowNew)->parent());
    // Emitting the signal by hand runs what opening the menu would run, without showing a popup.
    emit windowMenu->aboutToShow();

    std::set<int> carried = Commands(Frame().findChildren<QAction*>());
    // The frame does not keep the context menus as children, so they are built here and added to
    // the walk.
    for (const auto& menu : ContextMenus(Frame())) {
        const std::set<int> context = Commands(menu->findChildren<QAction*>());
        carried.insert(context.begin(), context.end());
    }
    // Guards the loops below: a source missed by the walk would otherwise go unchecked without a
    // failure.
    for (const int command :
         {int(CmdFileSave), int(CmdHelp), CmdRecentFile1 + 1, CmdFirstWindow + 1}) {
        EXPECT_TRUE(carried.count(command)) << "the walk must see " << command;
    }
    for (const int command : carried) {
        EXPECT_EQ(RowsTaking(command), 1) << command;
    }
    for (const TCommandRow& row : CommandTable()) {
        // A row can take a run of commands, such as the recent files. Only its first one has to be
        // carried by a widget.
        EXPECT_TRUE(carried.count(row.first)) << "no widget carries row " << row.first;
    }
}

// The frames' and the view's commands have nothing to act on without a circuit window.
TEST(CommandTableRowsTest, RowsOfTheCircuitWindowAndViewNeedOne) {
    for (const TCommandRow& row : CommandTable()) {
        const TCommandLayer layer = LayerOf(row);
        if (layer == TCommandLayer::ChildFrame || layer == TCommandLayer::View) {
            EXPECT_TRUE(row.needsCircuitWindow) << row.first;
        }
    }
}

TEST_F(CommandTableTest, CommandsThatNeedACircuitWindowAreGreyedWithoutOne) {
    ASSERT_TRUE(Start());
    // With a window open, the actions checked must all be enabled; without one, only those whose
    // row does not need a window.
    const auto expectEnabled = [this](bool windowOpen) {
        for (const QAction* action : Frame().findChildren<QAction*>()) {
            const int command = CommandOf(action);
            if (!command || command == CmdRecentFile1) {
                continue; // the recent-file place holder is greyed for good
            }
            const TCommandRow* row = FindCommandRow(command);
            // ASSERT returns from the lambda only, so the rest of the test still runs after a
            // failure here.
            ASSERT_NE(row, nullptr) << command;
            EXPECT_EQ(action->isEnabled(), windowOpen || !row->needsCircuitWindow)
                << command << (windowOpen ? " with" : " without") << " a circuit window";
        }
        // The buttons are checked apart from their actions, because the button widget is what the
        // user clicks.
        for (QAction* action : Frame().ToolBar()->actions()) {
            if (const int command = CommandOf(action)) {
                EXPECT_EQ(Frame().ToolBar()->widgetForAction(action)->isEnabled(),
                          windowOpen || !FindCommandRow(command)->needsCircuitWindow)
                    << "button " << command;
            }
        }
    };
    expectEnabled(true);
    // The check runs with a window, without one and with one again, so that commands must also
    // come back to life.
    App().CloseAllDocuments();
    Settle();
    expectEnabled(false);
    // A greyed key does nothing.
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    // The circuit was untitled, so a save that did run would have shown up here as a request for a
    // file name.
    EXPECT_TRUE(m_paths.SaveRequests().isEmpty());
    App().OnFileNew();
    expectEnabled(true);
}

TEST_F(CommandTableTest, SaveLandsInTheActiveWindowsDocument) {
    const QString first = CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("a.vtx"));
    const QString second = CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("b.vtx"));
    ASSERT_TRUE(Start({first, second}));
    CVoltrixDoc* a = App().FindDocument(first);
    CVoltrixDoc* b = App().FindDocument(second);
    // Both circuits are changed, so a save that lands in the wrong one is visible in its saved
    // flag.
    Edit(*a->GetCircuit());
    Edit(*b->GetCircuit());

    // The second file, opened last, starts out active. Switching to the first shows that the key
    // follows the active window.
    Frame().ActivateDocument(*a);
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(a->GetCircuit()->GetSaved(), 1);
    EXPECT_EQ(b->GetCircuit()->GetSaved(), 0);

    // The toolbar's Save button, with the other window active.
    Frame().ActivateDocument(*b);
    QAction* save = FindAction(Frame().ToolBar()->actions(), CmdFileSave);
    QTest::mouseClick(Frame().ToolBar()->widgetForAction(save), Qt::LeftButton);
    EXPECT_EQ(b->GetCircuit()->GetSaved(), 1);
    // Both circuits have a file, so plain Save must not ask for a name.
    EXPECT_TRUE(m_paths.SaveRequests().isEmpty());

    // Save As from the menu asks about the active circuit.
    MenuBarCommand(*Frame().menuBar(), CmdFileSaveAs)->trigger();
    ASSERT_EQ(m_paths.SaveRequests().size(), 1);
    // The request carries the path of b, the active circuit, as its starting name.
    EXPECT_EQ(m_paths.SaveRequests().front(), second);
}

TEST_F(CommandTableTest, NewWindowOpensOnTheActiveDocument) {
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("loop.vtx"));
    ASSERT_TRUE(Start({first, second}));
    CVoltrixDoc* a = App().FindDocument(first);
    CVoltrixDoc* b = App().FindDocument(second);
    Frame().ActivateDocument(*a);
    MenuBarCommand(*Frame().menuBar(), CmdWindowNew)->trigger();
    // The new window joins a, while the document count stays at 2: it is another view of the
    // circuit, not a copy.
    EXPECT_EQ(Frame().FramesOf(*a).size(), 2);
    EXPECT_EQ(Frame().FramesOf(*b).size(), 1);
    EXPECT_EQ(ActiveDocument(), a);
    EXPECT_EQ(DocumentCount(), 2);
}

TEST_F(CommandTableTest, RecentFileEntriesOpenTheirOwnFile) {
    const QString older = CopySample(QStringLiteral("buffer.vtx"), QStringLiteral("older.vtx"));
    const QString newer = CopySample(QStringLiteral("loop.vtx"), QStringLiteral("newer.vtx"));
    // The file opened last heads the recent list, so newer.vtx is the first entry and older.vtx
    // the second.
    ASSERT_TRUE(Start({older, newer}));
    // With everything closed, the document active later can only come from the menu entry.
    App().CloseAllDocuments();
    Settle();
    // The second entry is the older file.
    FindMenuCommand(*Frame().menuBar()->actions().front()->menu(), CmdRecentFile1 + 1)->trigger();
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), older);
}

// The view's context menu sends its commands to the view through the same rows; the view takes
// only its own.
TEST_F(CommandTableTest, TheViewRunsOnlyItsOwnCommands) {
    ASSERT_TRUE(Start());
    CVoltrixView& view = *ActiveFrame()->GetActiveView();
    for (const auto& menu : ContextMenus(Frame())) {
        for (const int command : Commands(menu->findChildren<QAction*>())) {
            const TCommandRow* row = FindCommandRow(command);
            ASSERT_NE(row, nullptr) << command;
            EXPECT_EQ(LayerOf(*row), TCommandLayer::View) << command;
            // This really runs the command on the view, and true means that the view took it.
            EXPECT_TRUE(view.OnCommand(command)) << command;
        }
    }
    // Changed only after the view's commands have run, so that a stray save or exit below would
    // meet unsaved work.
    Edit(*ActiveDocument()->GetCircuit());
    for (const int command : {CmdFileSave, CmdWindowNew, CmdAppExit, CmdFileNew, CmdCompile}) {
        EXPECT_FALSE(view.OnCommand(command)) << command;
    }
    // These checks pair with the refused commands: a save would leave a request, a new window or
    // file would raise a count, and an exit would hide the frame.
    EXPECT_TRUE(m_paths.SaveRequests().isEmpty());
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_TRUE(Frame().isVisible());
}

// A command whose handler's object is missing runs nothing, whatever else is there.
TEST_F(CommandTableTest, RunCommandNeedsTheObjectOfItsHandler) {
    ASSERT_TRUE(Start());
    CChildFrame* frame = ActiveFrame();
    // In each entry just the object of that layer is missing, so a false result cannot come from
    // another gap.
    const std::map<TCommandLayer, TCommandTargets> without = {
        {TCommandLayer::Application, {nullptr, &Frame(), frame, frame->GetActiveView()}},
        {TCommandLayer::MainFrame, {&App(), nullptr, frame, frame->GetActiveView()}},
        {TCommandLayer::ChildFrame, {&App(), &Frame(), nullptr, frame->GetActiveView()}},
        {TCommandLayer::View, {&App(), &Frame(), frame, nullptr}},
    };
    for (const TCommandRow& row : CommandTable()) {
        // No row runs here, not even exit or new window, which the checks at the end would notice.
        EXPECT_FALSE(RunCommand(row.first, without.at(LayerOf(row)))) << row.first;
    }
    // The opposite case: all objects are present, but no row takes the number.
    EXPECT_FALSE(RunCommand(12345, {&App(), &Frame(), frame, frame->GetActiveView()}));
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_TRUE(Frame().isVisible());
}
