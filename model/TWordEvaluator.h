#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class TCircuit;
class TGate;
class TInput;

// Evaluates a circuit as Run does for 64 assignments of its input elements at once: bit k of
// every word belongs to assignment k. The order of the gates is worked out once, from the
// links, so each assignment costs one word operation per gate input. A gate that Run leaves
// unknown (on a loop of gate links, without inputs, or fed by such a gate) is unknown for
// every assignment, since whether a gate gets a value never depends on the values.
class TWordEvaluator {
public:
    using TWord = std::uint64_t;

    // The circuit must not change while the evaluator is in use.
    explicit TWordEvaluator(const TCircuit& circuit);

    int InputCount() const { return m_inputCount; }
    int GateCount() const { return m_gateCount; }
    // List positions of the circuit's elements; -1 for an element of another circuit.
    int InputPosition(const TInput* input) const;
    int GatePosition(const TGate* gate) const;

    // Evaluates the circuit with `inputWords[p]` as the values of the input element at list
    // position p, in place of its stored TRUE or FALSE.
    void Evaluate(const std::vector<TWord>& inputWords);
    // After Evaluate: whether the gate at the list position gets a value, and its values.
    bool IsKnown(int gatePosition) const { return m_known[std::size_t(gatePosition)] != 0; }
    TWord Value(int gatePosition) const {
        return m_words[std::size_t(m_inputCount) + std::size_t(gatePosition)];
    }

    // One gate of the evaluation order: its kind and its operands, indexes into the words of
    // the input elements (below InputCount()) and then of the gates (InputCount() plus the
    // gate's list position). Only the gates that get a value have a step.
    struct TStep {
        int target;
        int kind;
        int firstOperand;
        int operandCount;
    };
    const std::vector<TStep>& Steps() const { return m_steps; }
    const int* Operands(const TStep& step) const { return m_operands.data() + step.firstOperand; }

private:
    int m_inputCount = 0;
    int m_gateCount = 0;
    std::unordered_map<const TGate*, int> m_inputPositions;
    std::unordered_map<const TGate*, int> m_gatePositions;
    std::vector<TStep> m_steps;
    std::vector<int> m_operands;
    std::vector<char> m_known;
    std::vector<TWord> m_words; // the input elements' words, then the gates'
};

// The word of the input variable at `index` (0 is the most significant bit of the row number)
// of `count` variables for the 64 rows from `firstRow`, which is a multiple of 64.
std::uint64_t RowWord(int index, int count, std::uint64_t firstRow);
