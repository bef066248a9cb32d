/*
 * Makes an input, gate or link, fills it in and moves it into the circuit, which owns it from then
 * on; the pointer handed back is for use, not for deleting.
 */
#include "CircuitBuilder.h"

#include <memory>
#include <utility>

// Each element joins the circuit at its place, so that the circuit's listeners see it there.
TInput* AddTestInput(TCircuit& circuit, int value, int x, int y) {
    auto input = std::make_unique<TInput>(value);
    input->m_x = x;
    input->m_y = y;
    return circuit.AddInput(std::move(input));
}

TGate* AddTestGate(TCircuit& circuit, int kind, int x, int y) {
    auto gate = std::make_unique<TGate>(kind);
    gate->m_x = x;
    gate->m_y = y;
    return circuit.AddGate(std::move(gate));
}

TInputLink* AddTestLink(TCircuit& circuit, TInput* source, TGate* target) {
    // Raised before the link joins, so the count already covers it while AddInputLink runs.
    ++target->m_inputCount;
    return circuit.AddInputLink(std::make_unique<TInputLink>(source, target));
}

TGateLink* AddTestLink(TCircuit& circuit, TGate* source, TGate* target) {
    ++target->m_inputCount;
    return circuit.AddGateLink(std::make_unique<TGateLink>(source, target));
}
