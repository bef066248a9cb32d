#include "CircuitBuilder.h"

#include <memory>

TInput* AddTestInput(TCircuit& circuit, int value, int x, int y) {
    TInput* input = circuit.AddInput(std::make_unique<TInput>(value));
    input->m_x = x;
    input->m_y = y;
    return input;
}

TGate* AddTestGate(TCircuit& circuit, int kind, int x, int y) {
    TGate* gate = circuit.AddGate(std::make_unique<TGate>(kind));
    gate->m_x = x;
    gate->m_y = y;
    return gate;
}

TInputLink* AddTestLink(TCircuit& circuit, TInput* source, TGate* target) {
    ++target->m_inputCount;
    return circuit.AddInputLink(std::make_unique<TInputLink>(source, target));
}

TGateLink* AddTestLink(TCircuit& circuit, TGate* source, TGate* target) {
    ++target->m_inputCount;
    return circuit.AddGateLink(std::make_unique<TGateLink>(source, target));
}
