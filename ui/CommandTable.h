#pragma once

#include <span>
#include <variant>

class CChildFrame;
class CMainFrame;
class CVoltrixApp;
class CVoltrixView;

// Who carries out each command: one row per command (or range of commands) naming its handler,
// a member function of the application, the main frame, the active circuit window or that
// window's view, and whether it needs a circuit window. The main frame routes every command of
// the menus, toolbar and keys through the rows and enables the commands from them; the view
// runs the commands of its context menu through them.
//
// A new command is one row in CommandTable.cpp and one public handler in the class that takes
// it: `void OnSomething()`, or `void OnSomething(int index)` for a range, where index counts
// from the range's first number.

template <class C> using TCommandHandlerOf = void (C::*)();
template <class C> using TRangeHandlerOf = void (C::*)(int index);

struct TCommandRow {
    // The class of the handler is the layer that takes the command.
    using THandler = std::variant<TCommandHandlerOf<CVoltrixApp>, TRangeHandlerOf<CVoltrixApp>,
                                  TCommandHandlerOf<CMainFrame>, TRangeHandlerOf<CMainFrame>,
                                  TCommandHandlerOf<CChildFrame>, TRangeHandlerOf<CChildFrame>,
                                  TCommandHandlerOf<CVoltrixView>, TRangeHandlerOf<CVoltrixView>>;

    int first; // the command number, or the first of the range
    int count; // 1, or the numbers in the range
    THandler handler;
    // Greyed, and ignored, while no circuit window is open.
    bool needsCircuitWindow;

    constexpr bool Takes(int command) const { return command >= first && command < first + count; }
};

// The layer a row's handler belongs to.
enum class TCommandLayer { Application, MainFrame, ChildFrame, View };
TCommandLayer LayerOf(const TCommandRow& row);

std::span<const TCommandRow> CommandTable();
// The row that takes the command; null when none does.
const TCommandRow* FindCommandRow(int command);

// The objects that can take a command now; each null when there is none.
struct TCommandTargets {
    CVoltrixApp* app = nullptr;
    CMainFrame* mainFrame = nullptr;
    CChildFrame* childFrame = nullptr;
    CVoltrixView* view = nullptr;
};

// Calls the handler of the command's row on the target of the handler's class. Whether a
// handler ran: not when no row takes the command or that target is null.
bool RunCommand(int command, const TCommandTargets& targets);
