// Compilation, evaluation and stepping of a circuit.
#include "FanInSlots.h"
#include "GateFold.h"
#include "LinkWalk.h"
#include "TCircuit.h"
#include "TPositionIndex.h"
#include "TRunTables.h"
#include "TStepQueue.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace {

// The gate's function over its filled slots.
int Fold(const TGate& gate) {
    return FoldInputs(gate.m_kind, gate.m_inputCount,
                      [&](std::size_t i) { return gate.m_slots[i].value; });
}

int PushInto(TGate& target, const TGate& source, int value) {
    return PushIntoSlots(target.m_slots, target.m_inputCount, source.m_id, value);
}

int CountUnknownGateSlots(const TGate& gate) {
    return CountUnknownGateSlots(gate.m_slots, gate.m_inputCount);
}

void AppendSlot(TGate& gate, int sourceId, int sourceKind, int value) {
    if (gate.m_inputCount >= kMaxGateInputs) {
        return; // the connection rules and the file reader keep a gate within its table
    }
    gate.m_slots[std::size_t(gate.m_inputCount++)] = TInputSlot{sourceId, sourceKind, value};
}

// The first half of an evaluation: -1 when the gate has no input, -2 when its value is
// already known (nothing changes), else the gate takes its folded value, which is returned
// for the caller to push along the gate's links.
int SetEvaluatedValue(TGate& gate) {
    if (gate.m_inputCount == 0) {
        return -1;
    }
    if (gate.m_value != kUnknown) {
        return -2;
    }
    gate.m_value = Fold(gate);
    return gate.m_value;
}

// How many input links leave each input identifier: links from inputs that share an
// identifier count for all of them. A table over the inputs' identifiers when they are dense,
// else a hash map; links from identifiers outside the inputs' range are never asked for.
class TLinkCountsById {
public:
    TLinkCountsById(const TList<TInput>& inputs, const TList<TInputLink>& links)
        : m_range(IdRangeOf(inputs)) {
        if (m_range.dense) {
            m_table.assign(m_range.Span(), 0);
            WalkLinks(links, [&](const TInputLink& link) {
                const int id = link.m_source->m_id;
                if (m_range.Holds(id)) {
                    ++m_table[m_range.Offset(id)];
                }
            });
            return;
        }
        m_map.reserve(std::size_t(inputs.GetCount()));
        for (const TInputLink* link : links) {
            ++m_map[link->m_source->m_id];
        }
    }

    int CountFrom(int id) const {
        if (m_range.dense) {
            return m_range.Holds(id) ? m_table[m_range.Offset(id)] : 0;
        }
        const auto found = m_map.find(id);
        return found == m_map.end() ? 0 : found->second;
    }

private:
    TIdRange m_range;
    std::vector<int> m_table; // by identifier - lowest, when the range is dense
    std::unordered_map<int, int> m_map;
};

// A set of gate positions, a bit each, for turns taken in order of position: a cheap stand-in
// for a queue of positions when most gates pass through it.
class TPositionBits {
public:
    explicit TPositionBits(int n) : m_words((std::size_t(n) + 63) / 64, 0) {}

    bool Empty() const { return m_count == 0; }
    void Add(int position) {
        m_words[std::size_t(position) / 64] |= Bit(position);
        ++m_count;
    }
    void Remove(int position) {
        m_words[std::size_t(position) / 64] &= ~Bit(position);
        --m_count;
    }
    // The first position of the set at or after `from`; the set must hold one there.
    int FirstFrom(int from) const {
        std::size_t w = std::size_t(from) / 64;
        std::uint64_t word = m_words[w] & (~std::uint64_t(0) << (std::size_t(from) % 64));
        while (word == 0) {
            word = m_words[++w];
        }
        return int(w * 64 + std::size_t(__builtin_ctzll(word)));
    }

private:
    static std::uint64_t Bit(int position) {
        return std::uint64_t(1) << (std::size_t(position) % 64);
    }

    std::vector<std::uint64_t> m_words;
    int m_count = 0;
};

} // namespace

void TCircuit::ClearShownFlags() {
    if (m_stepQueue) {
        m_stepQueue->Drop();
    }
    for (TGate* gate : m_gates) {
        gate->m_visited = 0;
    }
}

void TCircuit::BuildFanIn(TGate& gate) {
    gate.m_inputCount = 0;
    for (const TInputLink* link : m_inputLinks) {
        if (link->m_target == &gate) {
            AppendSlot(gate, link->m_source->m_id, kInputFamily, link->m_source->m_value);
        }
    }
    for (const TGateLink* link : m_gateLinks) {
        if (link->m_target == &gate) {
            AppendSlot(gate, link->m_source->m_id, kGateFamily, link->m_source->m_value);
        }
    }
}

namespace {

// Appends a slot for each link to its target's table, in list order. The ends of a link some
// way ahead are asked for early, and, nearer, the place in its target's table that it will
// write: both lie anywhere in memory.
template <class Link> void AppendSlotsOfLinks(const TList<Link>& links, int sourceFamily) {
    constexpr int kNear = 8;
    const int count = links.GetCount();
    auto near = links.begin() + std::min(kNear, count);
    int k = 0;
    WalkLinks(links, [&](const Link& link) {
        if (k++ + kNear < count) {
            const TGate& target = *(*near++)->m_target;
            __builtin_prefetch(target.m_slots.PlaceOf(std::size_t(target.m_inputCount)), 1);
        }
        AppendSlot(*link.m_target, link.m_source->m_id, sourceFamily, link.m_source->m_value);
    });
}

} // namespace

// Every gate's table at once, in the same slot order as BuildFanIn: a gate's input links in
// list order, then its gate links in list order.
void TCircuit::BuildAllFanIns() {
    for (TGate* gate : m_gates) {
        // The links that end at the gate, as counted so far: room for its table in one go.
        gate->m_slots.Reserve(gate->m_inputCount);
        gate->m_inputCount = 0;
    }
    AppendSlotsOfLinks(m_inputLinks, kInputFamily);
    AppendSlotsOfLinks(m_gateLinks, kGateFamily);
}

void TCircuit::Reset() {
    // The values and the shown flags in one walk over the gates.
    for (TGate* gate : m_gates) {
        gate->m_value = kUnknown;
        gate->m_visited = 0;
    }
    BuildAllFanIns();
    m_stepCount = 0;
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

    const TLinkCountsById linksFrom(m_inputs, m_inputLinks);
    for (const TInput* input : m_inputs) {
        if (linksFrom.CountFrom(input->m_id) != 1) {
            RecordError(input->m_id, kInputFamily, kInputNotLinkedOnce);
        }
    }
    for (const TGate* gate : m_gates) {
        const bool wrongCount = IsOneInputKind(gate->m_kind) ? gate->m_inputCount != 1
                                : IsGateKind(gate->m_kind)   ? gate->m_inputCount < 2
                                                             : false;
        if (wrongCount) {
            RecordError(gate->m_id, kGateFamily, kWrongInputCount);
        }
    }
    m_compiled = 1;
}

int TCircuit::IsGateReady(const TGate& gate) const {
    return CountUnknownGateSlots(gate) == 0 ? 1 : 0;
}

int TCircuit::EvaluateGate(TGate& gate) {
    const int r = SetEvaluatedValue(gate);
    if (r < 0) {
        return r;
    }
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
    TRunTables tables(m_gates, m_gateLinks);
    const int n = tables.GateCount();
    // This pass's turns: those given before it began, by position, merged with those given
    // during it, which always stand behind the gate that gave them, so that the set of them
    // is looked at only from the last turn on.
    std::vector<int> current;
    TPositionBits during(n);
    std::vector<int> next; // the next pass's turns, in the order they were given
    for (int i = 0; i < n; ++i) {
        if (tables.Waiting(i) == 0 && tables.Value(i) == kUnknown) {
            current.push_back(i);
        }
    }
    while (!current.empty()) {
        std::size_t k = 0;
        int from = 0;   // every turn given during the pass stands here or behind
        int given = -1; // the first of them, once looked for; -1 when not known
        while (k < current.size() || !during.Empty()) {
            if (given < 0) {
                given = during.Empty() ? n : during.FirstFrom(from);
            }
            int position = 0;
            if (k == current.size() || given < current[k]) {
                position = given;
                during.Remove(given);
                given = -1;
            } else {
                position = current[k++];
            }
            from = position + 1;
            tables.Evaluate(position, [&](int t, int resolved) {
                std::uint8_t& waiting = tables.Waiting(t);
                waiting = std::uint8_t(waiting - resolved);
                if (waiting == 0 && tables.Value(t) == kUnknown) {
                    if (t > position) {
                        during.Add(t);
                        given = given >= 0 && t < given ? t : given;
                    } else {
                        next.push_back(t);
                    }
                }
            });
        }
        std::sort(next.begin(), next.end());
        current.swap(next);
        next.clear();
    }
    tables.WriteBack(m_gates);
    int unknown = 0;
    for (int i = 0; i < n; ++i) {
        unknown += tables.Value(i) == kUnknown ? 1 : 0;
    }
    return unknown;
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
    if (!m_stepQueue) {
        m_stepQueue = std::make_unique<TStepQueue>();
    }
    // A reset leaves the step count at 0 and may have changed anything.
    if (m_stepCount == 0 || !m_stepQueue->Follows(*this)) {
        m_stepQueue->Build(*this);
    }
    const int position = m_stepQueue->LastReady(*this);
    if (position >= 0) {
        choice.status = TStepStatus::Ready;
        choice.gate = m_gates.GetAt(position);
        choice.position = position;
        return choice;
    }
    const bool anyUnshown = std::any_of(m_gates.begin(), m_gates.end(),
                                        [](const TGate* gate) { return gate->m_visited == 0; });
    choice.status = anyUnshown ? TStepStatus::Blocked : TStepStatus::AllShown;
    return choice;
}

// The gate ChooseStep chose is evaluated along the links the queue keeps for it, which are
// those EvaluateGate finds in the list, in the same order; any other gate by EvaluateGate.
void TCircuit::CompleteStep(TGate& gate) {
    const int position =
        m_stepQueue && m_stepQueue->Follows(*this) ? m_stepQueue->PositionOf(*this, gate) : -1;
    if (position < 0) {
        EvaluateGate(gate);
        gate.m_visited = 1;
        ++m_stepCount;
        return;
    }
    if (const int value = SetEvaluatedValue(gate); value >= 0) {
        for (const TGateLink* link : m_stepQueue->LeavingOf(position)) {
            PushInto(*link->m_target, gate, value);
        }
    }
    gate.m_visited = 1;
    ++m_stepCount;
    m_stepQueue->Stepped(*this, position);
}

std::vector<TGateLink*> TCircuit::GateLinksLeaving(const TStepChoice& choice) const {
    if (!choice.gate) {
        return {};
    }
    if (m_stepQueue && m_stepQueue->Follows(*this) &&
        m_stepQueue->PositionOf(*this, *choice.gate) >= 0) {
        return m_stepQueue->LeavingOf(choice.position);
    }
    std::vector<TGateLink*> leaving;
    for (TGateLink* link : m_gateLinks) {
        if (link->m_source == choice.gate) {
            leaving.push_back(link);
        }
    }
    return leaving;
}

// Readiness and the shown flag only ever grow while stepping, so the ready gates not yet
// shown are kept by position and the last of them is always the one ChooseStep would take.
// The steps work on Run's flat tables: each stepped gate's record gets its value and its
// shown flag before onStep sees it, and the fan-in tables of the records are brought up to
// date when the sequence ends.
TStepStatus TCircuit::StepAll(const std::function<void(TGate&)>& onStep) {
    const TStepChoice first = ChooseStep();
    if (first.status != TStepStatus::Ready) {
        return first.status;
    }
    TRunTables tables(m_gates, m_gateLinks);
    const int n = tables.GateCount();
    std::vector<std::uint8_t> shown(std::size_t(n), 0);
    std::priority_queue<int> ready; // positions, the last first
    int position = 0;
    for (const TGate* gate : m_gates) {
        const std::size_t i = std::size_t(position);
        shown[i] = gate->m_visited != 0 ? 1 : 0;
        if (tables.Waiting(position) == 0 && shown[i] == 0) {
            ready.push(position);
        }
        ++position;
    }
    const auto done = [&](TStepStatus status) {
        tables.WriteBack(m_gates);
        return status;
    };
    for (;;) {
        if (m_stepCount == n) {
            return done(TStepStatus::AllTraversed);
        }
        if (m_stepCount > n) {
            return done(TStepStatus::PastEnd);
        }
        if (ready.empty()) {
            const bool anyUnshown =
                std::any_of(shown.begin(), shown.end(), [](std::uint8_t s) { return s == 0; });
            return done(anyUnshown ? TStepStatus::Blocked : TStepStatus::AllShown);
        }
        const int stepped = ready.top();
        ready.pop();
        tables.Evaluate(stepped, [&](int t, int resolved) {
            std::uint8_t& waiting = tables.Waiting(t);
            waiting = std::uint8_t(waiting - resolved);
            if (waiting == 0 && shown[std::size_t(t)] == 0) {
                ready.push(t);
            }
        });
        TGate& gate = *m_gates.GetAt(stepped);
        gate.m_value = tables.Value(stepped);
        gate.m_visited = 1;
        shown[std::size_t(stepped)] = 1;
        ++m_stepCount;
        onStep(gate);
    }
}
