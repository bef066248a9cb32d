#pragma once

#include "TDialogUnits.h"

#include <QDialog>

#include <span>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// The kinds of control a dialog template holds.
enum class TControlKind {
    DefaultButton, // answers Enter
    Button,
    ListBox,
    Text,        // left-aligned static text, wrapped at word ends
    CentredText, // static text centred on its line
    Picture,     // a stored picture centred in a bordered box
    Frame,       // a black rectangle around other controls
};

// One control of a dialog template: its kind, number, text, and place in dialog units.
struct TControlTemplate {
    TControlKind kind;
    int number;
    const char* text;
    int x;
    int y;
    int width;
    int height;
};

// A dialog built from a template: its caption and size and each control's place in dialog
// units of the dialog font, each control reached by its number. Button 1 accepts the dialog,
// button 2 rejects it: those are the numbers of OK and Cancel in every template.
class TTemplateDialog : public QDialog {
    Q_OBJECT

public:
    // Control numbers of OK and Cancel.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // Controls that the code never asks for share this number.
    static constexpr int kNoNumber = -1;

    // The control with this number; null when there is none.
    QWidget* Control(int number) const;
    QLabel* Text(int number) const;
    QListWidget* List(int number) const;
    QPushButton* Button(int number) const;
    // The control's number; kNoNumber for the unnumbered ones and for other widgets.
    static int NumberOf(const QWidget& control);

    const TDialogUnits& Units() const { return m_units; }

    // An element's label in a dialog list: the word and the number, at least two digits
    // ("Gate07", "Input12").
    static QString NumberedLabel(const char* word, int number);

protected:
    // A modal frame with caption and system menu, `width` x `height` units.
    TTemplateDialog(const char* caption, int width, int height, QWidget* parent);

    // Adds the template's controls in order.
    void AddControls(std::span<const TControlTemplate> controls);

    // The controls, at (x, y) with size (width, height) in dialog units.
    QPushButton* AddButton(int number, const char* text, int x, int y, int width, int height,
                           bool isDefault = false);
    // A single-selection list with a border and a vertical scroll bar when its items need one,
    // notifying its owner of every change of selection. Items stay in the order they are
    // added: the dialog adds them in the order it wants them shown.
    QListWidget* AddListBox(int number, int x, int y, int width, int height);
    QLabel* AddText(int number, const char* text, int x, int y, int width, int height,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    // A picture control with a border; its picture is centred at its own size.
    QLabel* AddPicture(int number, int x, int y, int width, int height);
    // A black rectangle drawn around other controls.
    QFrame* AddFrame(int x, int y, int width, int height);

    // Shows stored picture `picture` in picture control `number`, loaded afresh; 0 empties it.
    void ShowPicture(int number, int picture);

private:
    void Place(QWidget& control, int number, int x, int y, int width, int height);

    TDialogUnits m_units;
};
