/*
 * Builds three small circuits of known shape and puts a test's circuit into the window of a
 * started program. Open comes first in most tests; the accessors dereference the active frame,
 * document and circuit without checking them. A test then sends commands and compares Shown, the
 * picture on the window, with Expected, a new drawing of the same circuit.
 */
#include "BuildCommandsFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitBuilder.h"
#include "PixelCompare.h"
#include "TCircuit.h"

#include <QToolBar>

std::unique_ptr<TCircuit> BuildCommandsFixture::StepCircuit() {
    auto circuit = std::make_unique<TCircuit>();
    TInput* a = AddTestInput(*circuit, 1, 100, 60);
    TInput* b = AddTestInput(*circuit, 1, 100, 140);
    TInput* c = AddTestInput(*circuit, 1, 100, 260);
    TInput* d = AddTestInput(*circuit, 0, 100, 340);
    // The order of these calls matters: the tests look gates up by list position and by
    // identifier.
    TGate* g1 = AddTestGate(*circuit, AND, 300, 100);
    TGate* g2 = AddTestGate(*circuit, OR, 300, 300);
    TGate* g3 = AddTestGate(*circuit, XOR, 500, 200);
    AddTestLink(*circuit, a, g1);
    AddTestLink(*circuit, b, g1);
    AddTestLink(*circuit, c, g2);
    AddTestLink(*circuit, d, g2);
    AddTestLink(*circuit, g1, g3);
    // Run through, G1 gives 1 AND 1 = 1, G2 gives 1 OR 0 = 1 and G3 gives 1 XOR 1 = 0, so both
    // values turn up.
    AddTestLink(*circuit, g2, g3);
    circuit->LayoutLinkEnds();
    return circuit;
}

std::unique_ptr<TCircuit> BuildCommandsFixture::FaultyCircuit() {
    auto circuit = std::make_unique<TCircuit>();
    TInput* linked = AddTestInput(*circuit, 1, 100, 100);
    // Stays without a link on purpose, as does the NOT gate below.
    AddTestInput(*circuit, 0, 100, 300);
    TGate* gate = AddTestGate(*circuit, AND, 300, 100);
    AddTestGate(*circuit, NOT, 300, 300);
    AddTestLink(*circuit, linked, gate);
    circuit->LayoutLinkEnds();
    return circuit;
}

std::unique_ptr<TCircuit> BuildCommandsFixture::LoopCircuit() {
    auto circuit = std::make_unique<TCircuit>();
    TInput* t = AddTestInput(*circuit, 1, 100, 100);
    TInput* f = AddTestInput(*circuit, 0, 100, 360);
    TGate* andGate = AddTestGate(*circuit, AND, 260, 120);
    TGate* buffer = AddTestGate(*circuit, BUFFER, 420, 120);
    TGate* notGate = AddTestGate(*circuit, NOT, 340, 240);
    TGate* outside = AddTestGate(*circuit, NOT, 260, 360);
    AddTestLink(*circuit, t, andGate);
    AddTestLink(*circuit, f, outside);
    AddTestLink(*circuit, andGate, buffer);
    AddTestLink(*circuit, buffer, notGate);
    // Closes the loop: the AND waits on the NOT, which waits on the BUFFER, which waits on the
    // AND.
    AddTestLink(*circuit, notGate, andGate);
    circuit->LayoutLinkEnds();
    return circuit;
}

bool BuildCommandsFixture::Open(std::unique_ptr<TCircuit> circuit) {
    // The frame is asked for only after a successful start. On false the circuit given is
    // destroyed with the parameter.
    if (!Start() || !ActiveFrame()) {
        return false;
    }
    Document().SetCircuit(std::move(circuit));
    // Set on this frame, so a test that calls Start instead of Open has to do it itself.
    ActiveFrame()->SetDialogRunner(m_dialogs);
    Settle();
    return true;
}

CVoltrixDoc& BuildCommandsFixture::Document() const {
    return *ActiveDocument();
}

TCircuit& BuildCommandsFixture::Circuit() const {
    // Not to be used after SetCircuit(nullptr): there is no circuit to refer to.
    return *Document().GetCircuit();
}

CVoltrixView& BuildCommandsFixture::View() const {
    return *ActiveFrame()->GetActiveView();
}

QImage BuildCommandsFixture::Shown() const {
    // Without this the picture could still be the one from before the last command.
    Settle();
    return ShownPixels(View());
}

QImage BuildCommandsFixture::Expected() const {
    // Drawn at the view's size, so the two images can be compared pixel by pixel.
    return FreshCircuitDrawing(Circuit(), View().size());
}

void BuildCommandsFixture::Command(int command) {
    Frame().OnCommand(command);
}

QWidget* BuildCommandsFixture::ToolbarButton(int command) const {
    return Frame().ToolBar()->widgetForAction(FindAction(Frame().ToolBar()->actions(), command));
}
