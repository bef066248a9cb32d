#pragma once

#include "TInput.h"
#include "TPositionIndex.h"
#include "TWordEvaluator.h"

#include <vector>

class TCircuit;

// The order in which Run gives the gates of a circuit their values, with each gate's operands,
// as TWordEvaluator works it out (the same steps in the same order), made from the records in
// a few passes over flat tables and without the evaluator's words; for graphs of large
// circuits. The circuit must not change while the order is in use.
class TEvaluationOrder {
public:
    using TStep = TWordEvaluator::TStep;

    explicit TEvaluationOrder(const TCircuit& circuit);

    int InputCount() const { return m_inputCount; }
    int GateCount() const { return m_gateCount; }
    // List positions of the circuit's elements.
    int InputPosition(const TInput* input) const { return m_inputPositions.PositionOf(input); }
    int GatePosition(const TGate* gate) const { return m_gatePositions.PositionOf(gate); }

    // Whether the gate at the list position gets a value, and whether it feeds no gate.
    bool IsKnown(int gatePosition) const { return m_known[std::size_t(gatePosition)] != 0; }
    bool IsSink(int gatePosition) const { return m_feedsAny[std::size_t(gatePosition)] == 0; }

    // As TWordEvaluator's: operands index the input elements' words (below InputCount()), then
    // the gates' (InputCount() plus the gate's list position).
    const std::vector<TStep>& Steps() const { return m_steps; }
    const int* Operands(const TStep& step) const { return m_operands.data() + step.firstOperand; }

private:
    int m_inputCount;
    int m_gateCount;
    TPositionIndex<TInput> m_inputPositions;
    TPositionIndex<TGate> m_gatePositions;
    std::vector<TStep> m_steps;
    std::vector<int> m_operands; // each gate's, by gate position
    std::vector<char> m_known;
    std::vector<char> m_feedsAny;
};
