#pragma once

// The numbers that menus, accelerators and toolbar buttons send, and the numbers of the
// resources that carry them. A command's status prompt and tooltip are the string of the
// same number.
enum TCommandId : int {
    // Editing commands of the circuit view.
    CmdDelete = 32771,
    CmdGateAnd = 32774,
    CmdGateOr = 32775,
    CmdGateNand = 32776,
    CmdGateNor = 32777,
    CmdGateNot = 32778,
    CmdGateXor = 32779,
    CmdGateBuffer = 32780,
    CmdGateEquivalence = 32781,
    CmdLink = 32782,
    CmdInputTrue = 32801,
    CmdInputFalse = 32802,

    // Build and Tools commands of the circuit window.
    CmdCompile = 32783,
    CmdRun = 32784,
    CmdStepOver = 32785,
    CmdCircuitInfo = 32789,
    CmdInsertLink = 32790,
    CmdRefresh = 32803,
    CmdInitialize = 32832,
    CmdSelectAll = 57642,

    // The application's standard commands.
    CmdFileNew = 57600,
    CmdFileOpen = 57601,
    CmdFileSave = 57603,
    CmdFileSaveAs = 57604,
    CmdFilePrintSetup = 57606,
    CmdRecentFile1 = 57616, // to CmdRecentFile1 + 15
    CmdWindowNew = 57648,
    CmdWindowArrange = 57649,
    CmdWindowCascade = 57650,
    CmdWindowTile = 57651,
    CmdAppAbout = 57664,
    CmdAppExit = 57665,
    CmdHelpTopics = 57667,
    CmdHelp = 57670, // F1
    CmdViewToolbar = 59392,
    CmdViewStatusBar = 59393,
    CmdFirstWindow = 65280, // the Window menu's list of open windows, one number per window
};

constexpr int kMaxRecentFiles = 5;
constexpr int kMaxListedWindows = 9;

// Resource numbers.
constexpr int kMainResource = 128;    // menu, accelerators, toolbar, icon, title of the main window
constexpr int kCircuitResource = 129; // menu and document strings of a circuit window
constexpr int kContextMenu = 258;     // the view's right-button menu, four popups
constexpr int kToolbarPicture = 128;  // the strip of 24 x 24 button images
constexpr int kAboutPicture = 147;

// String numbers besides the commands' prompts.
enum TStringId : int {
    StrMainTitle = 128,
    StrDocumentType = 129,
    StrAppName = 57344,
    StrIdlePrompt = 57345,
    StrContextHelpPrompt = 57346,
    StrIndicatorExt = 59136,
    StrIndicatorCaps = 59137,
    StrIndicatorNum = 59138,
    StrIndicatorScroll = 59139,
    StrIndicatorOvr = 59140,
    StrIndicatorRec = 59141,
    StrActivateWindow = 61215,
};
