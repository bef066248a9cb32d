#include "TFlatCircuit.h"

#include "CompileErrorText.h"
#include "GateKind.h"
#include "TCompileError.h"

#include <queue>

namespace {

// What an evaluation in order of readiness needs: per gate the number of TRUE inputs known so
// far and of gate links still to deliver a value, and the gate links by source, as one array
// of targets with each source's run of it.
class TReadiness {
public:
    explicit TReadiness(const TFlatCircuit& circuit)
        : m_circuit(circuit), m_trues(circuit.gateIds.size(), 0),
          m_waiting(circuit.gateIds.size(), 0), m_outStart(circuit.gateIds.size() + 1, 0),
          m_outTargets(circuit.gateLinks.size()) {
        const std::uint8_t* const values = circuit.inputValues.data();
        for (const TFlatLink& link : circuit.inputLinks) {
            m_trues[std::size_t(link.target)] += values[link.source];
        }
        for (const TFlatLink& link : circuit.gateLinks) {
            ++m_outStart[std::size_t(link.source) + 1];
            ++m_waiting[std::size_t(link.target)];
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

    bool Ready(int gate) const { return m_waiting[std::size_t(gate)] == 0; }

    // The gate's value from its inputs, all known, which it passes on along its links;
    // `becameReady` is told of each gate that has all its inputs then.
    template <class OnReady> int Evaluate(int gate, OnReady becameReady) {
        const std::size_t g = std::size_t(gate);
        const int count = m_circuit.linksInto[g];
        const int trues = m_trues[g];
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
            m_trues[t] = std::uint8_t(m_trues[t] + value);
            if (--m_waiting[t] == 0) {
                becameReady(int(t));
            }
        }
        return value;
    }

private:
    const TFlatCircuit& m_circuit;
    std::vector<std::uint8_t> m_trues;
    std::vector<std::uint8_t> m_waiting;
    std::vector<int> m_outStart;
    std::vector<int> m_outTargets;
};

} // namespace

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
    std::vector<int> room;
    room.reserve(std::size_t(n));
    std::priority_queue<int> ready(std::less<int>(), std::move(room)); // the last first
    for (int i = 0; i < n; ++i) {
        if (readiness.Ready(i)) {
            ready.push(i);
        }
    }
    int steps = 0;
    while (!ready.empty()) {
        const int gate = ready.top();
        ready.pop();
        const int value = readiness.Evaluate(gate, [&](int next) { ready.push(next); });
        ++steps;
        onStep(gate, value);
    }
    return steps == n ? TStepStatus::AllTraversed : TStepStatus::Blocked;
}
