#pragma once

#include <span>
#include <string>

class QLabel;
class QWidget;
class TTemplateDialog;

// One control of a dialog template: its number (or -1 for an unnumbered control, found by its
// text), its text (null for none to check), and its place in dialog units.
struct TControlRow {
    int number;
    const char* text;
    int x;
    int y;
    int width;
    int height;
};

// Each control at its place converted with the dialog's units, showing its text.
void ExpectLayout(const TTemplateDialog& dialog, std::span<const TControlRow> rows);
// The dialog's caption, its size in units, and its font: 8 points of a sans-serif family of
// the dialog font's list, the units taken from it.
void ExpectTemplate(const TTemplateDialog& dialog, const std::string& caption, int width,
                    int height);

// Whether the picture control shows exactly stored picture `number`.
bool ShowsPicture(const QLabel& control, int number);
// Shows the dialog without a modal loop, so that it takes mouse events; whether it appeared.
bool ShowDialog(QWidget& dialog);
