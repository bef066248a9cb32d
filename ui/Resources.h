#pragma once

#include "TToolbarImage.h"

#include <QKeyCombination>
#include <QString>

#include <span>

// The program's resource tables: menus, accelerators, toolbar and strings, each written once
// and asked for by number. CommandActions turns them into widgets.

enum class TMenuEntryKind {
    Popup, // opens a popup; the entries up to the matching EndPopup belong to it
    EndPopup,
    Command,
    Grayed, // a command shown disabled (the place holder of the recent-file list)
    Separator,
};

struct TMenuEntry {
    TMenuEntryKind kind;
    int command; // 0 for popups and separators
    const char* text;
};

struct TAccelerator {
    QKeyCombination key;
    int command;
};

// A toolbar entry: a button's command and the image of the toolbar picture it wears; the
// command kToolbarSeparator marks a separator, which wears none.
struct TToolbarButton {
    int command;
    TToolbarImage image;
};
constexpr int kToolbarSeparator = 0;

// The entries of menu 128, 129 or 258, popups nested in order; empty for other numbers.
std::span<const TMenuEntry> MenuResource(int number);
// Accelerator table 128; empty for other numbers.
std::span<const TAccelerator> AcceleratorResource(int number);
// Toolbar 128, left to right; empty for other numbers.
std::span<const TToolbarButton> ToolbarResource(int number);

// The string of that number, empty when the table has none.
QString LoadResourceString(int number);
// The part of a command's string before the line break: its status-bar prompt.
QString CommandPrompt(int command);
// The part after the line break: the tooltip of its toolbar button; empty when none.
QString CommandTooltip(int command);
// Part `index` (0-based) of the document type description, split at the line breaks.
QString DocumentString(int index);

// The pieces of the document type description.
enum TDocString : int {
    DocWindowTitle = 0,
    DocName,
    DocNewName,
    DocFilter,
    DocExtension,
    DocTypeId,
    DocTypeName,
};
