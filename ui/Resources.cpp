/*
 * Holds the menus, accelerator keys, toolbar and texts as constant tables and finds them by
 * number. A menu is a flat array whose popup and end entries bracket the levels, which the action
 * builder turns back into nested menus. A string may pack several fields separated by line breaks,
 * and the prompt, tooltip and document lookups each cut out one field by position. An unknown
 * number yields an empty span or string instead of an error, so callers simply get no entries or
 * no text. The spans refer to static arrays and may be kept.
 */
#include "Resources.h"

#include "CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

// Opens a level: what follows, up to the matching End, belongs to this popup. An & in the text
// marks the next letter as the mnemonic.
constexpr TMenuEntry Popup(const char* text) {
    return {TMenuEntryKind::Popup, 0, text};
}
// Closes the innermost open popup. The indentation of the tables is only for the reader; nesting
// comes from these entries alone. Without the End of the main menu's View popup, Help would become
// a submenu of View.
constexpr TMenuEntry End() {
    return {TMenuEntryKind::EndPopup, 0, ""};
}
// Qt shows the part of the text after a tab in the shortcut column but binds no key to it. The key
// itself works through kAccelerators, so a changed shortcut has to be changed in both places, and
// in each menu that shows it.
constexpr TMenuEntry Item(int command, const char* text) {
    return {TMenuEntryKind::Command, command, text};
}
// Made as a disabled action that still has its command number; the recent-file placeholder can
// thus be found by CmdRecentFile1.
constexpr TMenuEntry Grayed(int command, const char* text) {
    return {TMenuEntryKind::Grayed, command, text};
}
constexpr TMenuEntry Separator() {
    return {TMenuEntryKind::Separator, 0, ""};
}

// clang-format off
// The main window's menu while no circuit is open.
constexpr TMenuEntry kMainMenu[] = {
    Popup("&File"),
        Item(CmdFileNew, "&New\tCtrl+N"),
        Item(CmdFileOpen, "&Open...\tCtrl+O"),
        Separator(),
        Item(CmdFilePrintSetup, "P&rint Setup..."),
        Separator(),
        Grayed(CmdRecentFile1, "Recent File"),
        Separator(),
        Item(CmdAppExit, "E&xit"),
    End(),
    Popup("&View"),
        Item(CmdViewToolbar, "&Toolbar"),
        Item(CmdViewStatusBar, "&Status Bar"),
    End(),
    Popup("&Help"),
        Item(CmdHelpTopics, "&Help Topics"),
        Separator(),
        Item(CmdAppAbout, "&About Voltrix..."),
    End(),
};

// The menu while a circuit window is active. The odd texts ("Refress", the blank after
// "AND") are meant: the menu shows them exactly so.
constexpr TMenuEntry kCircuitMenu[] = {
    Popup("Circuit"),
        Item(CmdFileNew, "&New\tCtrl+N"),
        Item(CmdFileOpen, "Open...\tCtrl+O"),
        Item(CmdFileSave, "Save\tCtrl+S"),
        Item(CmdFileSaveAs, "Save As ..."),
        Item(CmdAppExit, "E&xit\tAlt+F4"),
    End(),
    Popup("&Edit"),
        Item(CmdInitialize, "Initialize\tF5"),
        Item(CmdDelete, "&Delete\tDel"),
        Separator(),
        Item(CmdSelectAll, "Select All\tCtrl+A"),
        Item(CmdRefresh, "Refress\tCtrl+R"),
    End(),
    Popup("Insert"),
        Popup("Input"),
            Item(CmdInputTrue, "TRUE"),
            Item(CmdInputFalse, "FALSE"),
        End(),
        Popup("Gate"),
            Item(CmdGateAnd, "AND "),
            Item(CmdGateOr, "OR"),
            Item(CmdGateNand, "NAND"),
            Item(CmdGateNor, "NOR"),
            Item(CmdGateNot, "NOT"),
            Item(CmdGateXor, "XOR"),
            Item(CmdGateBuffer, "BUFFER"),
            Item(CmdGateEquivalence, "EQUIVALENCE"),
        End(),
        Item(CmdLink, "Link"),
    End(),
    Popup("Build"),
        Item(CmdCompile, "Compile\tF6"),
        Item(CmdRun, "Run\tF9"),
        Item(CmdStepOver, "Step Over\tF8"),
    End(),
    Popup("Tools"),
        Item(CmdCircuitInfo, "Circuit Info\tF2"),
        Item(CmdInsertLink, "Insert Link"),
    End(),
    Popup("&Window"),
        Item(CmdWindowNew, "&New Window"),
        Item(CmdWindowCascade, "&Cascade"),
        Item(CmdWindowTile, "&Tile"),
        Item(CmdWindowArrange, "&Arrange Icons"),
    End(),
    Popup("&Help"),
        Separator(),
        Item(CmdAppAbout, "&About Voltrix..."),
    End(),
};

// The view's context menu; the view picks one of the four popups by position.
constexpr TMenuEntry kContextMenuEntries[] = {
    Popup("Insert"),
        Popup("Insert Input"),
            Item(CmdInputTrue, "TRUE"),
            Item(CmdInputFalse, "FALSE"),
        End(),
        Popup("Insert Gate"),
            Item(CmdGateAnd, "AND"),
            Item(CmdGateOr, "OR"),
            Item(CmdGateNand, "NAND"),
            Item(CmdGateNor, "NOR"),
            Item(CmdGateNot, "NOT"),
            Item(CmdGateXor, "XOR"),
            Item(CmdGateBuffer, "BUFFER"),
            Item(CmdGateEquivalence, "EQUIVALENCE"),
        End(),
        Item(CmdLink, "Insert Link"),
    End(),
    Popup("Input"),
        Item(CmdDelete, "Delete"),
    End(),
    Popup("Gate"),
        Item(CmdDelete, "Delete"),
    End(),
    Popup("Link"),
        Item(CmdDelete, "Delete"),
    End(),
};

// A modifier joined to a key by | is already a QKeyCombination, but a bare key has to be wrapped
// because that constructor is explicit. Each key stands here once: Qt treats one shortcut shared
// by two enabled actions of a window as ambiguous and triggers neither.
constexpr TAccelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_A, CmdSelectAll},
    {Qt::CTRL | Qt::Key_N, CmdFileNew},
    {Qt::CTRL | Qt::Key_O, CmdFileOpen},
    {Qt::CTRL | Qt::Key_R, CmdRefresh},
    {Qt::CTRL | Qt::Key_S, CmdFileSave},
    {QKeyCombination(Qt::Key_Delete), CmdDelete},
    {QKeyCombination(Qt::Key_F2), CmdCircuitInfo},
    {Qt::ALT | Qt::Key_F4, CmdAppExit},
    {QKeyCombination(Qt::Key_F5), CmdInitialize},
    {QKeyCombination(Qt::Key_F6), CmdCompile},
    {QKeyCombination(Qt::Key_F8), CmdStepOver},
    {QKeyCombination(Qt::Key_F9), CmdRun},
};

// One line per group of buttons between separators.
constexpr TToolbarButton kSeparator = {kToolbarSeparator, TToolbarImage::New};
// Each button names its slot in the toolbar picture, so buttons can be reordered here without
// touching the picture. The image in kSeparator merely fills the field: AddToolbarButtons tests
// the command first and never draws it.
constexpr TToolbarButton kToolbar[] = {
    {CmdFileNew, TToolbarImage::New}, {CmdFileOpen, TToolbarImage::Open},
        {CmdFileSave, TToolbarImage::Save}, kSeparator,
    {CmdDelete, TToolbarImage::Delete}, {CmdSelectAll, TToolbarImage::SelectAll}, kSeparator,
    {CmdRefresh, TToolbarImage::Refresh}, kSeparator,
    {CmdInputTrue, TToolbarImage::TrueInput}, {CmdInputFalse, TToolbarImage::FalseInput},
        kSeparator,
    {CmdGateAnd, TToolbarImage::And}, {CmdGateOr, TToolbarImage::Or},
        {CmdGateNand, TToolbarImage::Nand}, {CmdGateNor, TToolbarImage::Nor},
        {CmdGateNot, TToolbarImage::Not}, {CmdGateXor, TToolbarImage::Xor},
        {CmdGateBuffer, TToolbarImage::Buffer}, {CmdGateEquivalence, TToolbarImage::Equivalence},
        {CmdLink, TToolbarImage::Link}, kSeparator,
    {CmdInitialize, TToolbarImage::Initialize}, {CmdCompile, TToolbarImage::Compile},
        {CmdRun, TToolbarImage::Run}, {CmdStepOver, TToolbarImage::StepOver}, kSeparator,
    {CmdCircuitInfo, TToolbarImage::CircuitInfo}, kSeparator,
    {CmdAppExit, TToolbarImage::Exit}, {CmdAppAbout, TToolbarImage::About},
};

// clang-format on

struct TStringEntry {
    // Has to be unique within kStrings, since the lookup stops at the first match and a second
    // entry with the same number would not be found.
    int number;
    // Read as Latin-1, one byte per character, so a UTF-8 sequence in here would show as several
    // wrong characters.
    const char* text;
};

// A command's string is its status prompt, then after a line break its tooltip. The prompts
// of the editing and build commands have no tooltip, and the gate, Link, Circuit Info and Insert
// Link commands have no string at all.
constexpr TStringEntry kStrings[] = {
    {StrMainTitle, "Logical Circuit Simulator"},
    {StrDocumentType, "\nUntitled\nUntitled\nVoltrix Files (*.vtx)\n.vtx\nVoltrix.Document\n"
                      "Voltrix Document"},
    {StrAppName, "Voltrix"},
    {StrIdlePrompt, "For Help, press F1"},
    {StrContextHelpPrompt, "Select an object on which to get Help"},
    {CmdDelete, "Deletes the selected circuit component"},
    {CmdCompile, "Checks the integrity of the current circuit"},
    {CmdRun, "Runs the current circuit"},
    {CmdStepOver, "Runs the current circuit step by step"},
    {CmdInputTrue, "Inserts a TRUE logical value"},
    {CmdInputFalse, "Inserts a FALSE logical value"},
    {CmdRefresh, "Redraws the logical circuit"},
    {CmdInitialize, "Initializes the current circuit"},
    {CmdFileNew, "Create a new document\nNew"},
    {CmdFileOpen, "Open an existing document\nOpen"},
    {CmdFileSave, "Save the active document\nSave"},
    {CmdFileSaveAs, "Save the active document with a new name\nSave As"},
    {CmdFilePrintSetup, "Change the printer and printing options\nPrint Setup"},
    {CmdSelectAll, "Select the entire document\nSelect All"},
    {CmdWindowNew, "Open another window for the active document\nNew Window"},
    {CmdWindowArrange, "Arrange icons at the bottom of the window\nArrange Icons"},
    {CmdWindowCascade, "Arrange windows so they overlap\nCascade Windows"},
    {CmdWindowTile, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {CmdAppAbout, "Display program information, version number and copyright\nAbout"},
    {CmdAppExit, "Quit the application; prompts to save documents\nExit"},
    {CmdHelpTopics, "List Help topics\nHelp Topics"},
    {CmdViewToolbar, "Show or hide the toolbar\nToggle ToolBar"},
    {CmdViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
    {StrIndicatorExt, "EXT"},
    {StrIndicatorCaps, "CAP"},
    {StrIndicatorNum, "NUM"},
    {StrIndicatorScroll, "SCRL"},
    {StrIndicatorOvr, "OVR"},
    {StrIndicatorRec, "REC"},
    {StrActivateWindow, "Activate this window"},
};

// Every entry of the recent-file list shares one prompt.
constexpr const char* kRecentFilePrompt = "Open this document";
// Covers 57616 to 57631. That is wider than the command table, which takes only the first
// kMaxRecentFiles of these numbers.
constexpr int kRecentFileNumbers = 16;

} // namespace

// Numbers are separate for each kind of resource: 128 is the main menu here, but also the key
// table, the toolbar and, as a string, the main window's title.
std::span<const TMenuEntry> MenuResource(int number) {
    switch (number) {
    case kMainResource:
        return kMainMenu;
    case kCircuitResource:
        return kCircuitMenu;
    case kContextMenu:
        return kContextMenuEntries;
    default:
        // CreateMenus makes an empty list of this, while CreatePopupMenu asserts, as no position
        // is valid in it.
        return {};
    }
}

std::span<const TAccelerator> AcceleratorResource(int number) {
    // Circuit windows have a menu under their own number but no keys: asking for 129 gives an
    // empty table, and the one table under 128 holds the keys for circuit commands too.
    if (number != kMainResource) {
        return {};
    }
    return kAccelerators;
}

std::span<const TToolbarButton> ToolbarResource(int number) {
    // With an empty span AddToolbarButtons leaves the bar as it was.
    if (number != kMainResource) {
        return {};
    }
    return kToolbar;
}

QString LoadResourceString(int number) {
    // The two number ranges are handled before the table search, as their numbers have no entries
    // of their own in kStrings. Number 57618, the third recent file, gets the shared prompt, which
    // has no line break and so no tooltip.
    if (number >= CmdRecentFile1 && number < CmdRecentFile1 + kRecentFileNumbers) {
        return QString::fromLatin1(kRecentFilePrompt);
    }
    // Covers 65280 to 65288 for nine listed windows. The number is replaced rather than answered
    // at once, so 65283 goes on through the table search as 61215 and finds "Activate this
    // window".
    if (number >= CmdFirstWindow && number < CmdFirstWindow + kMaxListedWindows) {
        number = StrActivateWindow;
    }
    const auto found = std::find_if(std::begin(kStrings), std::end(kStrings),
                                    [number](const TStringEntry& e) { return e.number == number; });
    // A normal outcome, not an error: CmdLink, for one, has no entry, so its prompt and tooltip
    // are both empty.
    if (found == std::end(kStrings)) {
        return {};
    }
    return QString::fromLatin1(found->text);
}

// Field 0 is the text before the first line break, or the whole string when there is none:
// CmdFileNew gives "Create a new document", CmdRun its full text.
QString CommandPrompt(int command) {
    return LoadResourceString(command).section(QLatin1Char('\n'), 0, 0);
}

// Field 1 lies between the first and second line break: "New" for CmdFileNew. For a string without
// a break, such as that of CmdRun, it is empty, and CreateCommandAction then sets no tooltip.
QString CommandTooltip(int command) {
    return LoadResourceString(command).section(QLatin1Char('\n'), 1, 1);
}

// The index counts from 0, and the string starts with a line break, so field 0 is empty. Fields 1
// and 2 are "Untitled", 3 is the file filter, 4 the extension ".vtx", 5 "Voltrix.Document" and 6
// "Voltrix Document"; a higher index gives an empty string. A negative one would count from the
// right, as QString::section does. Inserting a field shifts all those behind it, so callers'
// indexes have to follow.
QString DocumentString(int index) {
    return LoadResourceString(StrDocumentType).section(QLatin1Char('\n'), index, index);
}
