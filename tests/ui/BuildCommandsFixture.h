#pragma once

#include "TScriptedDialogRunner.h"
#include "TShellFixture.h"

#include <QImage>

#include <memory>

class CVoltrixView;
class QWidget;

// A started program whose circuit window shows a circuit of the test's, with its dialogs
// shown through a scripted runner.
class BuildCommandsFixture : public TShellFixture {
public:
    // Two TRUE inputs into an AND gate (G1), a TRUE and a FALSE input into an OR gate (G2),
    // and both gates into an XOR gate (G3), listed G1, G2, G3.
    static std::unique_ptr<TCircuit> StepCircuit();
    // Three faults: an AND gate with one input, a NOT gate with none, a FALSE input element
    // linked to nothing.
    static std::unique_ptr<TCircuit> FaultyCircuit();
    // An AND, a BUFFER and a NOT gate joined in a loop of gate links (the AND fed by a TRUE
    // input as well), and a NOT gate fed by a FALSE input outside it, listed in that order.
    static std::unique_ptr<TCircuit> LoopCircuit();

protected:
    // Starts the program and hands its new document the circuit; whether it went well.
    bool Open(std::unique_ptr<TCircuit> circuit);

    CVoltrixDoc& Document() const;
    TCircuit& Circuit() const;
    CVoltrixView& View() const;
    // What the view shows once queued paints have run.
    QImage Shown() const;
    // A fresh drawing of the circuit as it is now, at the view's size.
    QImage Expected() const;
    // The command, as a menu item, key or button sends it.
    void Command(int command);
    QWidget* ToolbarButton(int command) const;

    TScriptedDialogRunner m_dialogs;
};
