#include "TFlatCircuit.h"

#include "CompileErrorText.h"
#include "GateKind.h"
#include "TCircuit.h"
#include "TCompileError.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// What an evaluation in order of readiness needs: per gate the number of TRUE inputs known so
// far and of gate links still to deliver a value, and the gate links by source, as one array
// of targets with each source's run of it.
class TReadiness {
public:
    explicit TReadiness(const TFlatCircuit& circuit)
        : m_circuit(circuit), m_gates(circuit.gateIds.size(), TGateState{0, 0}),
          m_outStart(circuit.gateIds.size() + 1, 0), m_outTargets(circuit.gateLinks.size()) {
        const std::uint8_t* const values = circuit.inputValues.data();
        for (const TFlatLink& link : circuit.inputLinks) {
            m_gates[std::size_t(link.target)].trues += values[link.source];
        }
        for (const TFlatLink& link : circuit.gateLinks) {
            ++m_outStart[std::size_t(link.source) + 1];
            ++m_gates[std::size_t(link.target)].waiting;
        }
        for (std::size_t i = 1; i < m_outStart.size(); ++i) {
            m_outStart[i] += m_outStart[i - 1];
        }
        // Filled from each run's end back, so that the starts are where they were afterwards
        // and each source's targets keep the links' order.
        for (std::size_t k = circuit.gateLinks.size(); k-- > 0;) {
            const TFlatLink& link = circuit.gateLinks[k];
            m_outTargets[std::size_t(--m_outStart[std::size_t(link.source) + 1])] = link.target;
        }
        // The starts moved one place down as they were filled: put them back.
        for (std::size_t i = 0; i + 1 < m_outStart.size(); ++i) {
            m_outStart[i] = m_outStart[i + 1];
        }
        m_outStart.back() = int(circuit.gateLinks.size());
    }

    bool Ready(int gate) const { return m_gates[std::size_t(gate)].waiting == 0; }

    // The gate's value from its inputs, all known, which it passes on along its links;
    // `becameReady` is told of each gate that has all its inputs then.
    template <class OnReady> int Evaluate(int gate, OnReady becameReady) {
        const std::size_t g = std::size_t(gate);
        const int count = m_circuit.linksInto[g];
        const int trues = m_gates[g].trues;
        int value = kFalse;
        switch (m_circuit.gateKinds[g]) {
        case AND:
            value = trues == count;
            break;
        case OR:
            value = trues > 0;
            break;
        case NAND:
            value = trues != count;
            break;
        case NOR:
        case NOT:
            value = trues == 0;
            break;
        case XOR:
            value = trues & 1;
            break;
        case BUFFER:
            value = trues;
            break;
        default: // EQUIVALENCE
            value = (trues & 1) == 0;
            break;
        }
        for (int k = m_outStart[g]; k < m_outStart[g + 1]; ++k) {
            const std::size_t t = std::size_t(m_outTargets[std::size_t(k)]);
            TGateState& state = m_gates[t];
            state.trues = std::uint8_t(state.trues + value);
            if (--state.waiting == 0) {
                becameReady(int(t));
            }
        }
        return value;
    }

private:
    const TFlatCircuit& m_circuit;
    // Side by side, so that a value passed on along a link touches one place of memory.
    struct TGateState {
        std::uint8_t trues;   // TRUE inputs known so far
        std::uint8_t waiting; // gate links yet to deliver a value
    };
    std::vector<TGateState> m_gates;
    std::vector<int> m_outStart;
    std::vector<int> m_outTargets;
};

// A set of gate positions that gives up its last one first: a bit per position, and above it
// levels of a bit per word of the level below, set while that word has any bit set, so that
// the last position is found by reading one word per level.
class TLastFirstPositions {
public:
    explicit TLastFirstPositions(std::size_t n) {
        std::size_t words = n;
        do {
            words = std::max<std::size_t>(1, (words + 63) / 64);
            m_levels.emplace_back(words, 0);
        } while (words > 1);
    }

    bool Empty() const { return m_levels.back()[0] == 0; }

    void Add(int position) {
        std::size_t at = std::size_t(position);
        for (std::vector<std::uint64_t>& level : m_levels) {
            std::uint64_t& word = level[at / 64];
            const std::uint64_t bit = std::uint64_t(1) << (at % 64);
            if ((word & bit) != 0) {
                return; // the levels above have it already
            }
            word |= bit;
            at /= 64;
        }
    }

    // The last position of the set, which it then no longer holds; the set must hold one.
    int TakeLast() {
        std::size_t at = 0;
        for (std::size_t l = m_levels.size(); l-- > 0;) {
            at = at * 64 + std::size_t(63 - __builtin_clzll(m_levels[l][at]));
        }
        const int last = int(at);
        for (std::vector<std::uint64_t>& level : m_levels) {
            std::uint64_t& word = level[at / 64];
            word &= ~(std::uint64_t(1) << (at % 64));
            if (word != 0) {
                break; // the levels above still have a bit for this word
            }
            at /= 64;
        }
        return last;
    }

private:
    std::vector<std::vector<std::uint64_t>> m_levels; // from the positions' bits up
};

} // namespace

TFlatCircuit FlatCircuitOf(const TCircuit& circuit) {
    TFlatCircuit flat;
    std::unordered_map<const TInput*, int> inputs;
    for (const TInput* input : circuit.Inputs()) {
        inputs.emplace(input, int(flat.inputIds.size()));
        flat.inputIds.push_back(input->m_id);
        flat.inputValues.push_back(std::uint8_t(input->m_value));
    }
    std::unordered_map<const TGate*, int> gates;
    for (const TGate* gate : circuit.Gates()) {
        gates.emplace(gate, int(flat.gateIds.size()));
        flat.gateIds.push_back(gate->m_id);
        flat.gateKinds.push_back(std::uint8_t(gate->m_kind));
        flat.linksInto.push_back(std::uint8_t(gate->m_inputCount));
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        flat.inputLinks.push_back(TFlatLink{inputs.at(link->m_source), gates.at(link->m_target)});
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        flat.gateLinks.push_back(TFlatLink{gates.at(link->m_source), gates.at(link->m_target)});
    }
    return flat;
}

TCompileOutcome CheckFlatCircuit(const TFlatCircuit& circuit, std::vector<std::string>& faults) {
    faults.clear();
    if (circuit.inputIds.empty()) {
        return TCompileOutcome::NoInputs;
    }
    // Links from each input, counted up to two: one is right, and any more are as wrong as two.
    std::vector<std::uint8_t> linksFrom(circuit.inputIds.size(), 0);
    for (const TFlatLink& link : circuit.inputLinks) {
        std::uint8_t& count = linksFrom[std::size_t(link.source)];
        count = std::uint8_t(count + (count < 2 ? 1 : 0));
    }
    for (std::size_t i = 0; i < circuit.inputIds.size(); ++i) {
        if (linksFrom[i] != 1) {
            faults.push_back(InputFaultLine(circuit.inputIds[i], circuit.inputValues[i]));
        }
    }
    for (std::size_t i = 0; i < circuit.gateIds.size(); ++i) {
        const int kind = circuit.gateKinds[i];
        const int count = circuit.linksInto[i];
        if (IsOneInputKind(kind) ? count != 1 : count < 2) {
            faults.push_back(GateFaultLine(kind, circuit.gateIds[i], count, kWrongInputCount));
        }
    }
    if (faults.empty()) {
        return TCompileOutcome::Passed;
    }
    SortCompileErrorLines(faults);
    return TCompileOutcome::Faults;
}

int RunFlatCircuit(const TFlatCircuit& circuit, std::vector<std::uint8_t>& values) {
    const int n = int(circuit.gateIds.size());
    TReadiness readiness(circuit);
    values.assign(std::size_t(n), std::uint8_t(kUnknown));
    // Each gate once it has all its inputs: the values do not depend on the order.
    std::vector<int> queue;
    queue.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        if (readiness.Ready(i)) {
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int gate = queue[head];
        values[std::size_t(gate)] =
            std::uint8_t(readiness.Evaluate(gate, [&](int ready) { queue.push_back(ready); }));
    }
    return n - int(queue.size());
}

TStepStatus StepFlatCircuit(const TFlatCircuit& circuit,
                            const std::function<void(int position, int value)>& onStep) {
    const int n = int(circuit.gateIds.size());
    TReadiness readiness(circuit);
    TLastFirstPositions ready{std::size_t(n)};
    for (int i = 0; i < n; ++i) {
        if (readiness.Ready(i)) {
            ready.Add(i);
        }
    }
    int steps = 0;
    while (!ready.Empty()) {
        const int gate = ready.TakeLast();
        const int value = readiness.Evaluate(gate, [&](int next) { ready.Add(next); });
        ++steps;
        onStep(gate, value);
    }
    return steps == n ? TStepStatus::AllTraversed : TStepStatus::Blocked;
}
