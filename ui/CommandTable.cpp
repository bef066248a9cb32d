/*
 * Maps command numbers to member functions and calls them on the matching object. A row keeps its
 * handler in a variant of member function pointers, and the class within the pointer's type
 * decides both the layer reported and the object picked from the targets, so no row has to name
 * either. A lookup scans the rows in order and takes the first that covers the number; the call
 * then hands a range handler its offset from the start of the range. The rows are constants with
 * static lifetime, so pointers and spans to them stay valid throughout the run.
 */
#include "CommandTable.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixApp.h"
#include "CVoltrixView.h"
#include "CommandIds.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

constexpr bool kCircuitWindow = true; // needs an active circuit window
constexpr bool kAnyTime = false;

constexpr TCommandRow Row(int command, TCommandRow::THandler handler, bool needsCircuitWindow) {
    return {command, 1, handler, needsCircuitWindow};
}
// `count` includes both ends. The gates run from 32774 to 32781, so the count is 32781 - 32774 + 1
// = 8, and XOR (32779) reaches OnInsertGate as index 5. The order of those numbers is therefore
// part of the handler's contract.
constexpr TCommandRow Range(int first, int count, TCommandRow::THandler handler,
                            bool needsCircuitWindow) {
    return {first, count, handler, needsCircuitWindow};
}

// clang-format off
constexpr TCommandRow kCommandRows[] = {
    // The application's commands.
    Row(CmdFileNew,             &CVoltrixApp::OnFileNew,            kAnyTime),
    Row(CmdFileOpen,            &CVoltrixApp::OnFileOpen,           kAnyTime),
    Row(CmdFilePrintSetup,      &CVoltrixApp::OnFilePrintSetup,     kAnyTime),
    Row(CmdAppAbout,            &CVoltrixApp::OnAppAbout,           kAnyTime),
    Range(CmdRecentFile1, kMaxRecentFiles, &CVoltrixApp::OnOpenRecentFile, kAnyTime),

    // The main window's: its bars, help, and the arrangement of the circuit windows.
    Row(CmdAppExit,             &CMainFrame::OnAppExit,             kAnyTime),
    Row(CmdHelpTopics,          &CMainFrame::OnHelp,                kAnyTime),
    Row(CmdHelp,                &CMainFrame::OnHelp,                kAnyTime),
    Row(CmdViewToolbar,         &CMainFrame::OnViewToolbar,         kAnyTime),
    Row(CmdViewStatusBar,       &CMainFrame::OnViewStatusBar,       kAnyTime),
    Row(CmdWindowNew,           &CMainFrame::OnWindowNew,           kCircuitWindow),
    Row(CmdWindowCascade,       &CMainFrame::OnWindowCascade,       kCircuitWindow),
    Row(CmdWindowTile,          &CMainFrame::OnWindowTile,          kCircuitWindow),
    Row(CmdWindowArrange,       &CMainFrame::OnWindowArrange,       kCircuitWindow),
    Range(CmdFirstWindow, kMaxListedWindows, &CMainFrame::OnWindowList, kCircuitWindow),

    // The active circuit window's: its document's file, the Build and Tools commands.
    Row(CmdFileSave,            &CChildFrame::OnFileSave,           kCircuitWindow),
    Row(CmdFileSaveAs,          &CChildFrame::OnFileSaveAs,         kCircuitWindow),
    Row(CmdCompile,             &CChildFrame::OnCompile,            kCircuitWindow),
    Row(CmdRun,                 &CChildFrame::OnRun,                kCircuitWindow),
    Row(CmdStepOver,            &CChildFrame::OnStepOver,           kCircuitWindow),
    Row(CmdInitialize,          &CChildFrame::OnInitialize,         kCircuitWindow),
    Row(CmdRefresh,             &CChildFrame::OnRefresh,            kCircuitWindow),
    Row(CmdSelectAll,           &CChildFrame::OnSelectAll,          kCircuitWindow),
    Row(CmdCircuitInfo,         &CChildFrame::OnCircuitInfo,        kCircuitWindow),
    Row(CmdInsertLink,          &CChildFrame::OnInsertLink,         kCircuitWindow),

    // The active view's editing commands; its context menu carries only these.
    Range(CmdGateAnd, CmdGateEquivalence - CmdGateAnd + 1, &CVoltrixView::OnInsertGate,
          kCircuitWindow),
    Range(CmdInputTrue, CmdInputFalse - CmdInputTrue + 1, &CVoltrixView::OnInsertInput,
          kCircuitWindow),
    Row(CmdLink,                &CVoltrixView::OnLink,              kCircuitWindow),
    Row(CmdDelete,              &CVoltrixView::OnDelete,            kCircuitWindow),
};
// clang-format on

// The class whose member function a handler is.
template <class H> struct TClassOf;
// The pack A matches both handler shapes, empty for a plain command and int for a range. The
// primary template has no definition, so a handler that returns something else does not compile.
template <class C, class... A> struct TClassOf<void (C::*)(A...)> { using Type = C; };

// The branches are resolved at compile time because each returns a different pointer type. A class
// added to THandler needs its own branch here, unless a view pointer converts to it.
template <class C> C* TargetOf(const TCommandTargets& targets) {
    if constexpr (std::is_same_v<C, CVoltrixApp>) {
        return targets.app;
    } else if constexpr (std::is_same_v<C, CMainFrame>) {
        return targets.mainFrame;
    } else if constexpr (std::is_same_v<C, CChildFrame>) {
        return targets.childFrame;
    } else {
        return targets.view;
    }
}

// Must list the same classes as TargetOf. Here the last branch accepts whatever remains, so a new
// class without a branch would be reported as View and the compiler would not object.
template <class C> constexpr TCommandLayer LayerOfClass() {
    if constexpr (std::is_same_v<C, CVoltrixApp>) {
        return TCommandLayer::Application;
    } else if constexpr (std::is_same_v<C, CMainFrame>) {
        return TCommandLayer::MainFrame;
    } else if constexpr (std::is_same_v<C, CChildFrame>) {
        return TCommandLayer::ChildFrame;
    } else {
        return TCommandLayer::View;
    }
}

template <class H> bool Call(const TCommandTargets& targets, H handler, int index) {
    using C = typename TClassOf<H>::Type;
    C* target = TargetOf<C>(targets);
    // No object of the handler's class is there, for example no child frame while no circuit
    // window is open; false tells the caller that nothing ran.
    if (!target) {
        return false;
    }
    // Only one of the two calls is valid for a given handler type, so the choice has to be made at
    // compile time; an ordinary if would not compile.
    if constexpr (std::is_invocable_v<H, C*, int>) {
        (target->*handler)(index);
    } else {
        (target->*handler)();
    }
    return true;
}

} // namespace

TCommandLayer LayerOf(const TCommandRow& row) {
    // Only the type of the stored pointer matters here; the handler is not called.
    return std::visit(
        [](auto handler) { return LayerOfClass<typename TClassOf<decltype(handler)>::Type>(); },
        row.handler);
}

std::span<const TCommandRow> CommandTable() {
    return kCommandRows;
}

const TCommandRow* FindCommandRow(int command) {
    // The first match wins, so ranges must not overlap: a row placed behind one that already
    // covers its number would not be reached. Number 57618 is found in the row that starts at
    // 57616.
    const auto found =
        std::find_if(std::begin(kCommandRows), std::end(kCommandRows),
                     [command](const TCommandRow& row) { return row.Takes(command); });
    return found == std::end(kCommandRows) ? nullptr : found;
}

// The row's needsCircuitWindow is not consulted here, so a caller that wants it honoured checks it
// first. A null target stops commands of that target's class, but the window arrangement commands
// go to the main frame and run whenever that is set.
bool RunCommand(int command, const TCommandTargets& targets) {
    const TCommandRow* row = FindCommandRow(command);
    if (!row) {
        return false;
    }
    // For recent file 57618 the index is 57618 - 57616 = 2; for a single command it is 0 and Call
    // drops it.
    return std::visit([&](auto handler) { return Call(targets, handler, command - row->first); },
                      row->handler);
}
