// Compilation, evaluation and stepping of a circuit.
#include "Logic.h"
#include "TCircuit.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

namespace {

// The gate's function folded over its filled slots from slot 0 up. NAND, NOR and
// EQUIVALENCE with three or more inputs negate the n-input AND, OR and XOR.
int Fold(const TGate& gate) {
    const auto& slots = gate.m_slots;
    const int n = gate.m_inputCount;
    int r = slots[0].value;
    switch (gate.m_kind) {
    case BUFFER:
        return r;
    case NOT:
        return LogicNot(r);
    case NAND:
    case NOR:
    case EQUIVALENCE:
        if (n == 2) {
            const int b = slots[1].value;
            return gate.m_kind == NAND  ? LogicNand(r, b)
                   : gate.m_kind == NOR ? LogicNor(r, b)
                                        : LogicEquivalence(r, b);
        }
        break;
    default:
        break;
    }
    if (n == 1) {
        return r;
    }
    int (*step)(int, int) = LogicAnd;
    if (gate.m_kind == OR || gate.m_kind == NOR) {
        step = LogicOr;
    } else if (gate.m_kind == XOR || gate.m_kind == EQUIVALENCE) {
        step = LogicXor;
    }
    for (int i = 1; i < n; ++i) {
        r = step(r, slots[std::size_t(i)].value);
    }
    const bool negated = gate.m_kind == NAND || gate.m_kind == NOR || gate.m_kind == EQUIVALENCE;
    return negated ? LogicNot(r) : r;
}

// Writes the value into every slot of the target fed by the source gate; returns how many
// of those slots were still unknown.
int PushInto(TGate& target, const TGate& source, int value) {
    int resolved = 0;
    for (int i = 0; i < target.m_inputCount; ++i) {
        TInputSlot& slot = target.m_slots[std::size_t(i)];
        if (slot.sourceKind == 1 && slot.sourceId == source.m_id) {
            resolved += slot.value == kUnknown ? 1 : 0;
            slot.value = value;
        }
    }
    return resolved;
}

int CountUnknownGateSlots(const TGate& gate) {
    int unknown = 0;
    for (int i = 0; i < gate.m_inputCount; ++i) {
        const TInputSlot& slot = gate.m_slots[std::size_t(i)];
        unknown += (slot.sourceKind == 1 && slot.value == kUnknown) ? 1 : 0;
    }
    return unknown;
}

void AppendSlot(TGate& gate, int sourceId, int sourceKind, int value) {
    if (gate.m_inputCount >= kMaxGateInputs) {
        return; // the connection rules and the file reader keep a gate within its table
    }
    gate.m_slots[std::size_t(gate.m_inputCount++)] = TInputSlot{sourceId, sourceKind, value};
}

} // namespace

void TCircuit::ClearShownFlags() {
    for (TGate* gate : m_gates) {
        gate->m_visited = 0;
    }
}

void TCircuit::BuildFanIn(TGate& gate) {
    gate.m_inputCount = 0;
    for (const TInputLink* link : m_inputLinks) {
        if (link->m_target == &gate) {
            AppendSlot(gate, link->m_source->m_id, 0, link->m_source->m_value);
        }
    }
    for (const TGateLink* link : m_gateLinks) {
        if (link->m_target == &gate) {
            AppendSlot(gate, link->m_source->m_id, 1, link->m_source->m_value);
        }
    }
}

// Every gate's table at once, in the same slot order as BuildFanIn: a gate's input links in
// list order, then its gate links in list order.
void TCircuit::BuildAllFanIns() {
    for (TGate* gate : m_gates) {
        gate->m_inputCount = 0;
    }
    for (const TInputLink* link : m_inputLinks) {
        AppendSlot(*link->m_target, link->m_source->m_id, 0, link->m_source->m_value);
    }
    for (const TGateLink* link : m_gateLinks) {
        AppendSlot(*link->m_target, link->m_source->m_id, 1, link->m_source->m_value);
    }
}

void TCircuit::Reset() {
    for (TGate* gate : m_gates) {
        gate->m_value = kUnknown;
    }
    BuildAllFanIns();
    m_stepCount = 0;
    ClearShownFlags();
    m_compiled = 0;
}

void TCircuit::RecordError(int elementId, int elementKind, int code) {
    if (m_errorCount == static_cast<int>(m_errors.size())) {
        m_errors.emplace_back();
    }
    m_errors[std::size_t(m_errorCount++)] = TCompileError{elementId, elementKind, code};
    m_hasErrors = 1;
}

void TCircuit::CheckIntegrity() {
    m_hasErrors = 0;
    m_errorCount = 0;
    m_compiled = 0;
    Reset();

    std::unordered_map<int, int> linksFrom; // input identifier -> input links leaving it
    linksFrom.reserve(std::size_t(m_inputs.GetCount()));
    for (const TInputLink* link : m_inputLinks) {
        ++linksFrom[link->m_source->m_id];
    }
    for (const TInput* input : m_inputs) {
        const auto found = linksFrom.find(input->m_id);
        if (found == linksFrom.end() || found->second != 1) {
            RecordError(input->m_id, 0, 1);
        }
    }
    for (const TGate* gate : m_gates) {
        const bool wrongCount = IsOneInputKind(gate->m_kind) ? gate->m_inputCount != 1
                                : IsGateKind(gate->m_kind)   ? gate->m_inputCount < 2
                                                             : false;
        if (wrongCount) {
            RecordError(gate->m_id, 1, 0);
        }
    }
    m_compiled = 1;
}

int TCircuit::IsGateReady(const TGate& gate) const {
    return CountUnknownGateSlots(gate) == 0 ? 1 : 0;
}

int TCircuit::EvaluateGate(TGate& gate) {
    if (gate.m_inputCount == 0) {
        return -1;
    }
    if (gate.m_value != kUnknown) {
        return -2;
    }
    const int r = Fold(gate);
    gate.m_value = r;
    for (const TGateLink* link : m_gateLinks) {
        if (link->m_source == &gate) {
            PushInto(*link->m_target, gate, r);
        }
    }
    return r;
}

// The passes over the gate list, without walking them: every gate is evaluated at the same
// turn (pass, position) as in a literal pass-by-pass walk, so the values are exactly those of
// the walk even when tables hold values from before. Readiness only ever grows, so a gate
// that becomes ready through a push from position q is evaluated later in the same pass when
// it stands behind q, otherwise in the next pass. A walk stops when a pass changes nothing.
int TCircuit::Run() {
    const std::vector<TGate*> gates(m_gates.begin(), m_gates.end());
    const std::size_t n = gates.size();
    std::unordered_map<const TGate*, int> positionOf;
    positionOf.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        positionOf.emplace(gates[i], int(i));
    }
    // Targets of every gate's outgoing links, in link-list order.
    std::vector<int> outStart(n + 1, 0);
    std::vector<int> outTargets(std::size_t(m_gateLinks.GetCount()));
    for (const TGateLink* link : m_gateLinks) {
        ++outStart[std::size_t(positionOf.at(link->m_source)) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        outStart[i + 1] += outStart[i];
    }
    {
        std::vector<int> fill(outStart.begin(), outStart.end() - 1);
        for (const TGateLink* link : m_gateLinks) {
            const int from = positionOf.at(link->m_source);
            outTargets[std::size_t(fill[std::size_t(from)]++)] = positionOf.at(link->m_target);
        }
    }

    using Turn = std::pair<long long, int>; // (pass, position), earliest first
    std::priority_queue<Turn, std::vector<Turn>, std::greater<Turn>> turns;
    std::vector<int> unknownSlots(n);
    for (std::size_t i = 0; i < n; ++i) {
        unknownSlots[i] = CountUnknownGateSlots(*gates[i]);
        if (unknownSlots[i] == 0 && gates[i]->m_value == kUnknown) {
            turns.emplace(1, int(i));
        }
    }
    while (!turns.empty()) {
        const auto [pass, position] = turns.top();
        turns.pop();
        TGate& gate = *gates[std::size_t(position)];
        if (gate.m_inputCount == 0 || gate.m_value != kUnknown) {
            continue;
        }
        const int r = Fold(gate);
        gate.m_value = r;
        for (int k = outStart[std::size_t(position)]; k < outStart[std::size_t(position) + 1];
             ++k) {
            const int t = outTargets[std::size_t(k)];
            TGate& target = *gates[std::size_t(t)];
            const int resolved = PushInto(target, gate, r);
            if (resolved == 0) {
                continue;
            }
            unknownSlots[std::size_t(t)] -= resolved;
            if (unknownSlots[std::size_t(t)] == 0 && target.m_value == kUnknown) {
                turns.emplace(t > position ? pass : pass + 1, t);
            }
        }
    }
    return static_cast<int>(std::count_if(gates.begin(), gates.end(),
                                          [](const TGate* g) { return g->m_value == kUnknown; }));
}

TStepChoice TCircuit::ChooseStep() const {
    TStepChoice choice;
    if (m_compiled == 0) {
        choice.status = TStepStatus::NotCompiled;
        return choice;
    }
    const int n = m_gates.GetCount();
    if (m_stepCount == n) {
        choice.status = TStepStatus::AllTraversed;
        return choice;
    }
    if (m_stepCount > n) {
        choice.status = TStepStatus::PastEnd;
        return choice;
    }
    bool anyUnshown = false;
    int position = 0;
    for (TGate* gate : m_gates) {
        if (gate->m_visited == 0) {
            anyUnshown = true;
            if (IsGateReady(*gate)) {
                choice.gate = gate;
                choice.position = position;
            }
        }
        ++position;
    }
    if (choice.gate) {
        choice.status = TStepStatus::Ready;
        return choice;
    }
    choice.status = anyUnshown ? TStepStatus::Blocked : TStepStatus::AllShown;
    return choice;
}

void TCircuit::CompleteStep(TGate& gate) {
    EvaluateGate(gate);
    gate.m_visited = 1;
    ++m_stepCount;
}
