#include "TLiveValues.h"

#include "ElementFamily.h"
#include "FanInSlots.h"
#include "GateFold.h"
#include "LinkWalk.h"
#include "TCircuit.h"
#include "TPositionIndex.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {

int Flipped(int value) {
    return value == kFalse ? kTrue : kFalse;
}

// The slots of the gate fed by the input element with this identifier take its value.
void WriteInputSlots(TGate& gate, int inputId, int value) {
    for (int i = 0; i < gate.m_inputCount; ++i) {
        TInputSlot& slot = gate.m_slots[std::size_t(i)];
        if (slot.sourceKind == kInputFamily && slot.sourceId == inputId) {
            slot.value = value;
        }
    }
}

int Fold(const TGate& gate) {
    return FoldInputs(gate.m_kind, gate.m_inputCount,
                      [&](std::size_t i) { return gate.m_slots[i].value; });
}

// Counts per key turned into the starts of each key's run: start[k] .. start[k + 1).
void CountsToStarts(std::vector<int>& start) {
    int sum = 0;
    for (int& entry : start) {
        const int count = entry;
        entry = sum;
        sum += count;
    }
}

// The links of a family grouped by their source's position, in list order within a group:
// source i's links are links[start[i] .. start[i + 1]), their targets' positions beside them.
// The links are walked once, their ends asked for ahead (they lie anywhere in memory); the
// grouping works on the positions found.
template <class Link, class SourceIndex>
void GroupBySource(const TList<Link>& list, int sources, const SourceIndex& sourcePositions,
                   const TPositionIndex<TGate>& targetPositions, std::vector<int>& start,
                   std::vector<Link*>& links, std::vector<int>& targets) {
    std::vector<int> from;
    std::vector<int> to;
    from.reserve(std::size_t(list.GetCount()));
    to.reserve(std::size_t(list.GetCount()));
    WalkLinks(list, [&](const Link& link) {
        from.push_back(sourcePositions.PositionOf(link.m_source));
        to.push_back(targetPositions.PositionOf(link.m_target));
    });
    start.assign(std::size_t(sources) + 1, 0);
    for (const int source : from) {
        ++start[std::size_t(source)];
    }
    CountsToStarts(start);
    links.resize(from.size());
    targets.resize(from.size());
    std::vector<int> next(start.begin(), start.end() - 1);
    std::size_t i = 0;
    for (Link* link : list) {
        const int k = next[std::size_t(from[i])]++;
        links[std::size_t(k)] = link;
        targets[std::size_t(k)] = to[i++];
    }
}

} // namespace

TLiveValues::TLiveValues(TCircuit& circuit) : m_circuit(&circuit) {
    circuit.AddListener(*this);
}

TLiveValues::~TLiveValues() {
    if (m_circuit) {
        m_circuit->RemoveListener(*this);
    }
}

void TLiveValues::Forget() {
    m_prepared = false;
    m_inputPositions.reset();
}

void TLiveValues::Added(TGate&) {
    Forget();
}
void TLiveValues::Added(TInputLink&) {
    Forget();
}
void TLiveValues::Added(TGateLink&) {
    Forget();
}
void TLiveValues::Removing(TGate&) {
    Forget();
}
void TLiveValues::Removing(TInputLink&) {
    Forget();
}
void TLiveValues::Removing(TGateLink&) {
    Forget();
}

void TLiveValues::CircuitGoing() {
    Forget();
    m_circuit = nullptr;
}

void TLiveValues::Prepare() {
    if (m_prepared || !m_circuit) {
        return;
    }
    const TCircuit& circuit = *m_circuit;
    const int n = circuit.Gates().GetCount();
    m_gates.assign(circuit.Gates().begin(), circuit.Gates().end());
    const TPositionIndex<TGate> positions(circuit.Gates());

    // Gate links by source, and each gate's count of links arriving.
    GroupBySource(circuit.GateLinks(), n, positions, positions, m_outStart, m_outLinks,
                  m_outTargets);
    std::vector<int> waiting(std::size_t(n), 0);
    for (const int target : m_outTargets) {
        ++waiting[std::size_t(target)];
    }

    // Levels in signal order from the gates no gate feeds; a gate on a loop, or behind one,
    // never runs out of links to wait for and keeps -1.
    m_level.assign(std::size_t(n), -1);
    std::vector<int> ready;
    ready.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        if (waiting[std::size_t(i)] == 0) {
            m_level[std::size_t(i)] = 0;
            ready.push_back(i);
        }
    }
    for (std::size_t r = 0; r < ready.size(); ++r) {
        const int g = ready[r];
        for (int k = m_outStart[std::size_t(g)]; k < m_outStart[std::size_t(g) + 1]; ++k) {
            const int t = m_outTargets[std::size_t(k)];
            int& level = m_level[std::size_t(t)];
            level = std::max(level, m_level[std::size_t(g)] + 1);
            if (--waiting[std::size_t(t)] == 0) {
                ready.push_back(t);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (waiting[std::size_t(i)] != 0) {
            m_level[std::size_t(i)] = -1;
        }
    }

    // Input links by source.
    m_inputPositions.emplace(circuit.Inputs());
    GroupBySource(circuit.InputLinks(), circuit.Inputs().GetCount(), *m_inputPositions, positions,
                  m_inStart, m_inLinks, m_inTargets);

    m_queued.assign(std::size_t(n), 0);
    m_heap.clear();
    m_prepared = true;
}

const std::vector<TGate*>& TLiveValues::Flip(std::span<TInput* const> inputs,
                                             const TWatcher& watcher) {
    m_changed.clear();
    if (!m_circuit || inputs.empty()) {
        return m_changed;
    }
    if (m_circuit->GetCompiled() == 1) {
        FlipLive(inputs, watcher);
    } else {
        FlipOnly(inputs, watcher);
    }
    m_circuit->SetSaved(0);
    return m_changed;
}

// The fan-in tables may not match the links: only the inputs change, and each is told with
// the links that leave it, found in one walk over the input links.
void TLiveValues::FlipOnly(std::span<TInput* const> inputs, const TWatcher& watcher) {
    std::unordered_map<const TGate*, std::vector<TInputLink*>> leaving;
    if (watcher.inputFlipping) {
        for (TInput* input : inputs) {
            leaving.emplace(input, std::vector<TInputLink*>{});
        }
        for (TInputLink* link : m_circuit->InputLinks()) {
            const auto found = leaving.find(link->m_source);
            if (found != leaving.end()) {
                found->second.push_back(link);
            }
        }
    }
    for (TInput* input : inputs) {
        if (watcher.inputFlipping) {
            watcher.inputFlipping(*input, leaving[input]);
        }
        input->m_value = Flipped(input->m_value);
    }
}

void TLiveValues::Queue(int gate) {
    std::uint8_t& queued = m_queued[std::size_t(gate)];
    const int level = m_level[std::size_t(gate)];
    if (queued != 0 || level < 0 || m_gates[std::size_t(gate)]->m_value == kUnknown) {
        return;
    }
    queued = 1;
    m_heap.push_back(std::uint64_t(level) << 32 | std::uint32_t(gate));
    std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
}

void TLiveValues::FlipLive(std::span<TInput* const> inputs, const TWatcher& watcher) {
    Prepare();
    for (TInput* input : inputs) {
        const std::size_t j = std::size_t(m_inputPositions->PositionOf(input));
        const int first = m_inStart[j];
        const int last = m_inStart[j + 1];
        if (watcher.inputFlipping) {
            watcher.inputFlipping(*input, std::span<TInputLink* const>(m_inLinks.data() + first,
                                                                       std::size_t(last - first)));
        }
        input->m_value = Flipped(input->m_value);
        for (int k = first; k < last; ++k) {
            const int t = m_inTargets[std::size_t(k)];
            WriteInputSlots(*m_gates[std::size_t(t)], input->m_id, input->m_value);
            Queue(t);
        }
    }
    // Least level first: every gate that could change a gate's inputs is done before it.
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        const int g = int(std::uint32_t(m_heap.back()));
        m_heap.pop_back();
        m_queued[std::size_t(g)] = 0;
        TGate& gate = *m_gates[std::size_t(g)];
        const int value = Fold(gate);
        if (value == gate.m_value) {
            continue;
        }
        const int first = m_outStart[std::size_t(g)];
        const int last = m_outStart[std::size_t(g) + 1];
        if (watcher.gateChanging) {
            watcher.gateChanging(gate, std::span<TGateLink* const>(m_outLinks.data() + first,
                                                                   std::size_t(last - first)));
        }
        gate.m_value = value;
        m_changed.push_back(&gate);
        for (int k = first; k < last; ++k) {
            const int t = m_outTargets[std::size_t(k)];
            TGate& target = *m_gates[std::size_t(t)];
            PushIntoSlots(target.m_slots, target.m_inputCount, gate.m_id, value);
            Queue(t);
        }
    }
}
