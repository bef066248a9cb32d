#pragma once

#include "TCircuit.h"

#include <memory>

// Small helpers for building circuits in tests the way the editor does: elements get their
// identifiers from the circuit, links raise their target's input count.
inline TInput* AddTestInput(TCircuit& circuit, int value, int x = 100, int y = 100) {
    TInput* input = circuit.AddInput(std::make_unique<TInput>(value));
    input->m_x = x;
    input->m_y = y;
    return input;
}

inline TGate* AddTestGate(TCircuit& circuit, int kind, int x = 300, int y = 100) {
    TGate* gate = circuit.AddGate(std::make_unique<TGate>(kind));
    gate->m_x = x;
    gate->m_y = y;
    return gate;
}

inline TInputLink* LinkTest(TCircuit& circuit, TInput* from, TGate* to) {
    ++to->m_inputCount;
    return circuit.AddInputLink(std::make_unique<TInputLink>(from, to));
}

inline TGateLink* LinkTest(TCircuit& circuit, TGate* from, TGate* to) {
    ++to->m_inputCount;
    return circuit.AddGateLink(std::make_unique<TGateLink>(from, to));
}
