/*
 * Starts the application through the shell fixture and holds its menus, toolbar, shortcuts,
 * prompts and status bar against resource tables and literal lists. Walk and MenuBarLines turn
 * live Qt menus into text lines, and TableLines writes a resource in the same form, so that a menu
 * is compared as one list. The tests trigger commands through menu items, keys and direct calls,
 * and read the effect from window and document counts and from the boxes and paths the fixture
 * records. Each test calls Start before it touches the frame, except the one that reads only
 * tables.
 */
#include "TShellFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "Pictures.h"
#include "Resources.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <span>
#include <vector>

namespace {

// A menu as lines: "popup TEXT" ... "end", "separator", "COMMAND TEXT" (with " (greyed)" for
// a disabled item).
void Walk(const QMenu& menu, QStringList& lines) {
    // Depth first: the lines of a submenu stand between its own "popup" and "end", so the nesting
    // shows although the list is flat. The menu passed in is not named itself; a caller that wants
    // its title writes it.
    for (const QAction* action : menu.actions()) {
        // A hidden item leaves no line, so the menu still equals a table that lacks the item.
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            lines.append(QStringLiteral("separator"));
        } else if (action->menu()) {
            lines.append(QStringLiteral("popup ") + action->text());
            Walk(*action->menu(), lines);
            lines.append(QStringLiteral("end"));
        } else {
            lines.append(QStringLiteral("%1 %2%3")
                             .arg(CommandOf(action))
                             .arg(action->text())
                             .arg(action->isEnabled() ? "" : " (greyed)"));
        }
    }
}

// Every action on the bar must carry a menu, as it is walked unchecked; a plain command placed
// directly on the bar would break this.
QStringList MenuBarLines(const QMenuBar& bar) {
    QStringList lines;
    for (const QAction* action : bar.actions()) {
        lines.append(QStringLiteral("popup ") + action->text());
        Walk(*action->menu(), lines);
        lines.append(QStringLiteral("end"));
    }
    return lines;
}

// Gives the lines MenuBarLines yields for a bar that matches the table. The table is flat and
// closes its popups with EndPopup entries, so one loop is enough. Only Grayed entries get "
// (greyed)": an item stored as Command must be enabled when the lists are compared, or they
// differ.
QStringList TableLines(int number) {
    QStringList lines;
    for (const TMenuEntry& entry : MenuResource(number)) {
        const QString text = QString::fromLatin1(entry.text);
        switch (entry.kind) {
        case TMenuEntryKind::Popup:
            lines.append(QStringLiteral("popup ") + text);
            break;
        case TMenuEntryKind::EndPopup:
            lines.append(QStringLiteral("end"));
            break;
        case TMenuEntryKind::Separator:
            lines.append(QStringLiteral("separator"));
            break;
        case TMenuEntryKind::Command:
            lines.append(QStringLiteral("%1 %2").arg(entry.command).arg(text));
            break;
        case TMenuEntryKind::Grayed:
            lines.append(QStringLiteral("%1 %2 (greyed)").arg(entry.command).arg(text));
            break;
        }
    }
    return lines;
}

// The toolbar as given, left to right; 0 marks a separator.
constexpr int kToolbar[] = {57600, 57601, 57603, 0,     32771, 57642, 0,     32803,
                            0,     32801, 32802, 0,     32774, 32775, 32776, 32777,
                            32778, 32779, 32780, 32781, 32782, 0,     32832, 32783,
                            32784, 32785, 0,     32789, 0,     57665, 57664};

} // namespace

using ResourcesTest = TShellFixture;

TEST_F(ResourcesTest, CircuitWindowCarriesMenu129) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuBarLines(*Frame().menuBar()), TableLines(kCircuitResource));
    // The texts as the resources spell them, the odd ones included.
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdRefresh)->text().toStdString(),
              "Refress\tCtrl+R");
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdGateAnd)->text().toStdString(), "AND ");
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdFileOpen)->text().toStdString(),
              "Open...\tCtrl+O");
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdAppExit)->text().toStdString(),
              "E&xit\tAlt+F4");
    QStringList titles;
    for (const QAction* top : Frame().menuBar()->actions()) {
        titles.append(top->text());
    }
    EXPECT_EQ(titles,
              (QStringList{"Circuit", "&Edit", "Insert", "Build", "Tools", "&Window", "&Help"}));
}

TEST_F(ResourcesTest, WithoutCircuitWindowsTheMainWindowCarriesMenu128) {
    ASSERT_TRUE(Start());
    App().CloseAllDocuments();
    Settle();
    EXPECT_EQ(MenuBarLines(*Frame().menuBar()), TableLines(kMainResource));
    // The circuit menu spells this command "Open..." without the ampersand, so the text also tells
    // which of the two menus the bar carries.
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdFileOpen)->text().toStdString(),
              "&Open...\tCtrl+O");
    EXPECT_EQ(MenuBarCommand(*Frame().menuBar(), CmdAppExit)->text().toStdString(), "E&xit");

    // A new circuit brings its menu back.
    App().OnFileNew();
    // There is no Settle before this check: the bar must already carry the circuit menu when
    // OnFileNew returns.
    EXPECT_EQ(MenuBarLines(*Frame().menuBar()), TableLines(kCircuitResource));
}

TEST_F(ResourcesTest, ContextMenuPopups) {
    ASSERT_TRUE(Start());
    // The popups are only read here and no item is triggered, so the handler has nothing to do.
    const TCommandHandler ignore = [](int) {};
    const struct {
        int position;
        const char* title;
        QStringList lines;
    } popups[] = {
        {0,
         "Insert",
         {"popup Insert Input", "32801 TRUE", "32802 FALSE", "end", "popup Insert Gate",
          "32774 AND", "32775 OR", "32776 NAND", "32777 NOR", "32778 NOT", "32779 XOR",
          "32780 BUFFER", "32781 EQUIVALENCE", "end", "32782 Insert Link"}},
        {1, "Input", {"32771 Delete"}},
        {2, "Gate", {"32771 Delete"}},
        {3, "Link", {"32771 Delete"}},
    };
    for (const auto& popup : popups) {
        // The test owns each popup, although the frame is passed in too, and deletes it at the end
        // of its turn.
        std::unique_ptr<QMenu> menu(
            CreatePopupMenu(kContextMenu, popup.position, &Frame(), ignore));
        // Walk leaves out the title of the menu it is given, so the title is compared apart and
        // the expected lines begin with the popup's first item.
        EXPECT_EQ(menu->title().toStdString(), popup.title);
        QStringList lines;
        Walk(*menu, lines);
        EXPECT_EQ(lines, popup.lines) << popup.title;
    }
}

// The key a menu item shows after its tab ("Save\tCtrl+S") is the key of an accelerator that
// gives that item's command, in every menu.
TEST(MenuKeysTest, EveryKeyInAMenuTextIsAnAcceleratorOfItsCommand) {
    // One accelerator table serves all three menus, so a key shown in the circuit or context menu
    // is looked up here as well.
    const std::span<const TAccelerator> accelerators = AcceleratorResource(kMainResource);
    int keys = 0;
    for (const int number : {kMainResource, kCircuitResource, kContextMenu}) {
        for (const TMenuEntry& entry : MenuResource(number)) {
            const QString text = QString::fromLatin1(entry.text);
            // The key is what follows the tab: "Refress\tCtrl+R" has its tab at 7, so the text
            // from 8 on, "Ctrl+R", is parsed. An item without a tab shows no key and is skipped.
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            if (tab < 0) {
                continue;
            }
            SCOPED_TRACE(text.toStdString());
            ++keys;
            const QKeySequence key =
                QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText);
            // A QKeySequence can hold several strokes pressed one after the other; a menu text
            // must name just one.
            ASSERT_EQ(key.count(), 1);
            // Every match is collected instead of stopping at the first, so a key listed twice
            // fails the comparison just as a missing or a wrong one does.
            std::vector<int> commands;
            for (const TAccelerator& accelerator : accelerators) {
                if (QKeySequence(accelerator.key) == key) {
                    commands.push_back(accelerator.command);
                }
            }
            EXPECT_EQ(commands, std::vector<int>{entry.command});
        }
    }
    // The walk saw the keys of both main menus.
    EXPECT_GT(keys, 2);
}

TEST_F(ResourcesTest, ToolbarButtonsInOrderWithTheirImages) {
    ASSERT_TRUE(Start());
    const QList<QAction*> actions = Frame().ToolBar()->actions();
    // The sizes must agree before the loop, which uses one index for both lists: 24 buttons and 7
    // separators make 31 entries.
    ASSERT_EQ(actions.size(), int(std::size(kToolbar)));
    int buttons = 0;
    int separators = 0;
    const TPicture& strip = GetPicture(kToolbarPicture);
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        if (kToolbar[i] == 0) {
            EXPECT_TRUE(actions[i]->isSeparator());
            ++separators;
            continue;
        }
        EXPECT_EQ(CommandOf(actions[i]), kToolbar[i]);
        // The button's image is its slot of the strip, the light grey ground left out.
        const QImage image = actions[i]
                                 ->icon()
                                 .pixmap(QSize(24, 24))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // QIcon may hand back a smaller pixmap than asked for, so the size is settled before the
        // pixels are read.
        ASSERT_EQ(image.size(), QSize(24, 24));
        int differences = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // The slot is counted in buttons, not in toolbar entries, because separators take
                // no room in the strip. Command 32771 is entry 4 but button 3, so its image starts
                // at x = 72.
                const TColor stored = strip.At(buttons * 24 + x, y);
                const QRgb shown = image.pixel(x, y);
                const bool ground = stored == RgbColor(192, 192, 192);
                // A ground pixel must be fully transparent, whatever colour it still holds; any
                // other must be fully opaque and keep its stored colour exactly.
                if (ground ? qAlpha(shown) != 0
                           : (qAlpha(shown) != 255 || (shown & 0xFFFFFF) != stored)) {
                    ++differences;
                }
            }
        }
        EXPECT_EQ(differences, 0);
        ++buttons;
    }
    EXPECT_EQ(buttons, 24);
    EXPECT_EQ(separators, 7);
}

// A QAction without a tooltip of its own falls back to its text, so an empty tooltip on the button
// shows that the fallback is suppressed. The button is asked, not the action, since it is the
// button that shows the tip.
TEST_F(ResourcesTest, ToolbarTooltipsOnlyWhereTheStringsHaveOne) {
    ASSERT_TRUE(Start());
    const struct {
        int command;
        const char* tooltip;
    } expected[] = {
        {CmdFileNew, "New"},
        {CmdFileOpen, "Open"},
        {CmdFileSave, "Save"},
        {CmdDelete, ""},
        {CmdSelectAll, "Select All"},
        {CmdRefresh, ""},
        {CmdInputTrue, ""},
        {CmdGateAnd, ""},
        {CmdLink, ""},
        {CmdInitialize, ""},
        {CmdCompile, ""},
        {CmdCircuitInfo, ""},
        {CmdAppExit, "Exit"},
        {CmdAppAbout, "About"},
    };
    for (const auto& e : expected) {
        QAction* action = FindAction(Frame().ToolBar()->actions(), e.command);
        ASSERT_NE(action, nullptr) << e.command;
        auto* button = qobject_cast<QToolButton*>(Frame().ToolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), e.tooltip) << e.command;
    }
}

TEST_F(ResourcesTest, AcceleratorsOfTheMainWindow) {
    ASSERT_TRUE(Start());
    const struct {
        const char* key;
        int command;
    } expected[] = {
        {"Ctrl+A", 57642}, {"Ctrl+N", 57600}, {"Ctrl+O", 57601}, {"Ctrl+R", 32803},
        {"Ctrl+S", 57603}, {"Del", 32771},    {"F2", 32789},     {"Alt+F4", 57665},
        {"F5", 32832},     {"F6", 32783},     {"F8", 32785},     {"F9", 32784},
    };
    for (const auto& e : expected) {
        const QKeySequence key(QString::fromLatin1(e.key));
        // Exactly one action may hold the key: Qt treats a shortcut shared by two enabled actions
        // as ambiguous and triggers neither.
        int found = 0;
        for (const QAction* action : Frame().actions()) {
            if (action->shortcut() == key) {
                EXPECT_EQ(CommandOf(action), e.command) << e.key;
                EXPECT_TRUE(action->isEnabled()) << e.key;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << e.key;
    }
}

// Commands of the circuit menu, given through the real menu items.
TEST_F(ResourcesTest, FrameworkCommandsFromTheMenus) {
    ASSERT_TRUE(Start());
    QMenuBar& bar = *Frame().menuBar();

    // New Window opens a second window on the same document, hence two windows but still one
    // document.
    MenuBarCommand(bar, CmdWindowNew)->trigger();
    EXPECT_EQ(WindowCount(), 2);
    EXPECT_EQ(DocumentCount(), 1);

    // A maximized window would cover the others, so tiling has to restore every one of them.
    MenuBarCommand(bar, CmdWindowTile)->trigger();
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList()) {
        EXPECT_FALSE(window->isMaximized());
    }
    MenuBarCommand(bar, CmdWindowCascade)->trigger();
    // Taken once and used to the end of the arranging steps, so index 0 and 1 mean the same two
    // windows throughout.
    const QList<QMdiSubWindow*> windows = Frame().MdiArea()->subWindowList();
    EXPECT_NE(windows[0]->pos(), windows[1]->pos());

    windows[0]->showMinimized();
    windows[1]->showMinimized();
    MenuBarCommand(bar, CmdWindowArrange)->trigger();
    const int bottom = Frame().MdiArea()->viewport()->height();
    for (QMdiSubWindow* window : windows) {
        // QRect::bottom() is the last row inside the rectangle, y + height - 1, so one is added to
        // reach the viewport's height. The different x below shows that the icons do not lie on
        // top of each other.
        EXPECT_EQ(window->geometry().bottom() + 1, bottom);
    }
    EXPECT_NE(windows[0]->x(), windows[1]->x());

    // The View menu belongs to the main window's own menu.
    App().CloseAllDocuments();
    Settle();
    // Looked up afresh, since the bar now carries the main window's own menu and no longer the
    // circuit menu used above.
    QAction* toolbar = MenuBarCommand(*Frame().menuBar(), CmdViewToolbar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    // isHidden tells whether the toolbar itself was hidden, whereas isVisible would also depend on
    // its parents being shown.
    EXPECT_TRUE(Frame().ToolBar()->isHidden());
    EXPECT_FALSE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_FALSE(Frame().ToolBar()->isHidden());
    EXPECT_TRUE(toolbar->isChecked());

    QAction* statusBar = MenuBarCommand(*Frame().menuBar(), CmdViewStatusBar);
    ASSERT_NE(statusBar, nullptr);
    EXPECT_TRUE(statusBar->isChecked());
    statusBar->trigger();
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    EXPECT_FALSE(statusBar->isChecked());

    MenuBarCommand(*Frame().menuBar(), CmdHelpTopics)->trigger();
    // A count of exactly one also shows that none of the commands before Help Topics raised a box.
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().caption, "Voltrix");
    EXPECT_EQ(m_boxes.Calls().front().buttons, TBoxButtons::Ok);
}

TEST_F(ResourcesTest, CircuitCommandsWaitForACircuitWindow) {
    ASSERT_TRUE(Start());
    // These two pointers are used until the end of the test: the toolbar keeps its actions while
    // windows come and go, and only their enabled state changes.
    QAction* save = FindAction(Frame().ToolBar()->actions(), CmdFileSave);
    QAction* compile = FindAction(Frame().ToolBar()->actions(), CmdCompile);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    App().CloseAllDocuments();
    Settle();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(compile->isEnabled());
    EXPECT_TRUE(FindAction(Frame().ToolBar()->actions(), CmdFileNew)->isEnabled());
    // Every command of a later editing step reaches the dispatcher without a window: nothing.
    for (const int command :
         {CmdDelete, CmdGateAnd, CmdLink, CmdInputTrue, CmdCompile, CmdRun, CmdStepOver,
          CmdInitialize, CmdRefresh, CmdSelectAll, CmdCircuitInfo, CmdInsertLink}) {
        // OnCommand is called directly, past the disabled actions, so the dispatcher itself has to
        // cope with there being no active window.
        Frame().OnCommand(command);
    }
    EXPECT_TRUE(m_boxes.Calls().empty());
    // With a window again the commands act: Compile of the new empty circuit says so.
    App().OnFileNew();
    // Again without Settle: the buttons must be enabled by the time OnFileNew returns.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    Frame().OnCommand(CmdCompile);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().text, "Circuit has no inputs");
    EXPECT_EQ(DocumentCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// The status bar.

TEST_F(ResourcesTest, StatusBarIdlePromptAndIndicatorPanes) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().StatusText().toStdString(), "For Help, press F1");
    // No lock key has been pressed yet, so all three panes are expected blank.
    for (const int indicator : {StrIndicatorCaps, StrIndicatorNum, StrIndicatorScroll}) {
        EXPECT_EQ(Frame().IndicatorText(indicator).toStdString(), "");
    }
}

TEST_F(ResourcesTest, ToolbarButtonsShowTheirPromptsWhileThePointerIsOnThem) {
    ASSERT_TRUE(Start());
    // Wide enough for every button.
    Frame().showNormal();
    Frame().resize(1400, 700);
    Settle();
    const struct {
        int command;
        const char* prompt;
    } spot[] = {
        {CmdFileNew, "Create a new document"},
        {CmdDelete, "Deletes the selected circuit component"},
        {CmdGateAnd, ""},
        {CmdLink, ""},
        {CmdCircuitInfo, ""},
        {CmdRun, "Runs the current circuit"},
        {CmdAppExit, "Quit the application; prompts to save documents"},
    };
    // The prompts are first held against literal texts. The loop further down compares the status
    // bar with CommandPrompt itself, and would not notice if the prompts were wrong.
    for (const auto& s : spot) {
        EXPECT_EQ(CommandPrompt(s.command).toStdString(), s.prompt);
    }
    QWidget* view = ActiveFrame()->GetActiveView();
    for (QAction* action : Frame().ToolBar()->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        QWidget* button = Frame().ToolBar()->widgetForAction(action);
        // A toolbar that is too narrow hides the buttons that do not fit, and a pointer move could
        // not reach them.
        ASSERT_TRUE(button->isVisible()) << CommandOf(action);
        QTest::mouseMove(button, button->rect().center());
        Settle();
        // A button whose command has no prompt must empty the status text, not leave the idle
        // prompt standing.
        EXPECT_EQ(Frame().StatusText(), CommandPrompt(CommandOf(action))) << CommandOf(action);
        // Moving onto the view makes the pointer leave the button. Each button thus starts from
        // the idle prompt, and a prompt left over from the one before cannot pass for its own.
        QTest::mouseMove(view, view->rect().center());
        Settle();
        EXPECT_EQ(Frame().StatusText().toStdString(), "For Help, press F1") << CommandOf(action);
    }
}

TEST_F(ResourcesTest, MenuItemsShowTheirPromptsWhileHighlighted) {
    ASSERT_TRUE(Start());
    QMenuBar& bar = *Frame().menuBar();
    const struct {
        int command;
        const char* prompt;
    } items[] = {
        {CmdRefresh, "Redraws the logical circuit"},
        {CmdSelectAll, "Select the entire document"},
        {CmdFileSaveAs, "Save the active document with a new name"},
        {CmdCompile, "Checks the integrity of the current circuit"},
        {CmdStepOver, "Runs the current circuit step by step"},
        {CmdCircuitInfo, ""},
        {CmdInsertLink, ""},
        {CmdWindowTile, "Arrange windows as non-overlapping tiles"},
        {CmdAppAbout, "Display program information, version number and copyright"},
    };
    for (const auto& item : items) {
        QAction* action = MenuBarCommand(bar, item.command);
        ASSERT_NE(action, nullptr);
        // The menu is found as the parent of its action, which holds only while items are created
        // as children of the menu they stand in.
        auto* menu = qobject_cast<QMenu*>(action->parent());
        // Only menus hanging directly on the bar are found; an item of a nested popup would leave
        // this null and stop the test.
        QAction* top = nullptr;
        for (QAction* candidate : bar.actions()) {
            if (candidate->menu() == menu) {
                top = candidate;
            }
        }
        ASSERT_NE(top, nullptr) << item.command;
        bar.setActiveAction(top);
        // Making the title active opens its menu. The pointer can be placed on an item only once
        // the menu is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseMove(menu, menu->actionGeometry(action).center());
        Settle();
        EXPECT_EQ(menu->activeAction(), action);
        EXPECT_EQ(Frame().StatusText().toStdString(), item.prompt) << item.command;
        // Closing the menu brings back the idle prompt (until the pointer finds a button).
        menu->hide();
        EXPECT_EQ(Frame().StatusText().toStdString(), "For Help, press F1");
        Settle();
    }
}

// Each lock is pressed twice, on and off again, so the next one starts with all panes blank. The
// keys go to the window handle and not to a widget, so Qt delivers them as it does keys from the
// window system.
TEST_F(ResourcesTest, LockIndicatorsFollowTheKeys) {
    ASSERT_TRUE(Start());
    const struct {
        Qt::Key key;
        int indicator;
        const char* text;
    } locks[] = {
        {Qt::Key_CapsLock, StrIndicatorCaps, "CAP"},
        {Qt::Key_NumLock, StrIndicatorNum, "NUM"},
        {Qt::Key_ScrollLock, StrIndicatorScroll, "SCRL"},
    };
    for (const auto& lock : locks) {
        QTest::keyClick(Frame().windowHandle(), lock.key);
        EXPECT_EQ(Frame().IndicatorText(lock.indicator).toStdString(), lock.text);
        // Other keys leave it on.
        QTest::keyClick(Frame().windowHandle(), Qt::Key_A);
        EXPECT_EQ(Frame().IndicatorText(lock.indicator).toStdString(), lock.text);
        QTest::keyClick(Frame().windowHandle(), lock.key);
        EXPECT_EQ(Frame().IndicatorText(lock.indicator).toStdString(), "");
    }
}

TEST_F(ResourcesTest, KeysGiveTheirCommands) {
    ASSERT_TRUE(Start());
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(DocumentCount(), 2);
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_paths.OpenRequests().size(), 1);
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    // The active document is the new one made by Ctrl+N. It has no path yet, so Save has to ask
    // for one.
    EXPECT_EQ(m_paths.SaveRequests().size(), 1);
    QTest::keyClick(&Frame(), Qt::Key_F1);
    // Just one box in all: neither opening nor saving raised one before F1 did.
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().caption, "Voltrix");
}

TEST_F(ResourcesTest, WindowMenuListsTheOpenWindows) {
    const QString first = CopySample(QStringLiteral("buffer.vtx"));
    const QString second = CopySample(QStringLiteral("loop.vtx"));
    ASSERT_TRUE(Start({first, second}));
    QAction* newWindow = MenuBarCommand(*Frame().menuBar(), CmdWindowNew);
    // The Window menu is reached through one of its own items, as the parent of New Window.
    auto* windowMenu = qobject_cast<QMenu*>(newWindow->parent());
    ASSERT_NE(windowMenu, nullptr);
    // The signal is sent by hand, so the window list is filled in without opening the menu on the
    // screen.
    emit windowMenu->aboutToShow();
    QStringList lines;
    Walk(*windowMenu, lines);
    EXPECT_EQ(lines, (QStringList{"57648 &New Window", "57650 &Cascade", "57651 &Tile",
                                  "57649 &Arrange Icons", "separator", "65280 &1 buffer.vtx",
                                  "65281 &2 loop.vtx"}));
    // Windows are numbered from CmdFirstWindow in the order they were opened. The second file was
    // opened last, so its window is the active one and bears the check mark.
    EXPECT_TRUE(FindMenuCommand(*windowMenu, CmdFirstWindow + 1)->isChecked());
    EXPECT_EQ(CommandPrompt(CmdFirstWindow).toStdString(), "Activate this window");

    FindMenuCommand(*windowMenu, CmdFirstWindow)->trigger();
    EXPECT_EQ(ActiveDocument()->GetPathName(), first);
    // Shown again, the list is rebuilt, not repeated.
    emit windowMenu->aboutToShow();
    // Four commands, the separator and two windows make 7; windows added a second time would raise
    // the count.
    EXPECT_EQ(windowMenu->actions().size(), 7);
    EXPECT_TRUE(FindMenuCommand(*windowMenu, CmdFirstWindow)->isChecked());
}
