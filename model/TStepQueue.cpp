/*
 * Keeps the gates that can be stepped in a heap of list positions, so the next one is found
 * without searching the whole list. Build fills the heap and the table of leaving links, LastReady
 * picks a gate, and Stepped then adds the gates it feeds. Entries are checked again when they
 * reach the top, so outdated ones may stay below it.
 */
#include "TStepQueue.h"

#include "LinkWalk.h"
#include "TCircuit.h"
#include "TPositionIndex.h"

namespace {

// True also for a gate that is already shown, not just for one that is not ready; neither may be
// chosen.
bool Waits(const TCircuit& circuit, const TGate& gate) {
    return gate.m_visited != 0 || circuit.IsGateReady(gate) == 0;
}

} // namespace

bool TStepQueue::Follows(const TCircuit& circuit) const {
    const TList<TGate>& gates = circuit.Gates();
    // An empty circuit is never followed: the count is tested before GetAt(0), and the end gates
    // are compared by address only.
    return m_built && circuit.GetStepCount() == m_stepCount && gates.GetCount() == m_gateCount &&
           gates.GetCount() > 0 && gates.GetAt(0) == m_first &&
           gates.GetAt(gates.GetCount() - 1) == m_last;
}

void TStepQueue::Build(const TCircuit& circuit) {
    const TList<TGate>& gates = circuit.Gates();
    const int n = gates.GetCount();
    m_ready = {};
    m_start.assign(std::size_t(n) + 1, 0);
    m_links.clear();
    m_targets.clear();
    const TPositionIndex<TGate> positions(gates);
    // The links lie anywhere in memory, and so do their ends: the walks ask for them early.
    WalkLinks(circuit.GateLinks(), [&](const TGateLink& link) {
        // Counted one place up, so that the sums give the starts directly: 2, 0 and 1 links make
        // 0, 2, 0, 1 and then 0, 2, 2, 3.
        ++m_start[std::size_t(positions.PositionOf(link.m_source)) + 1];
    });
    for (std::size_t i = 1; i < m_start.size(); ++i) {
        m_start[i] += m_start[i - 1];
    }
    m_links.resize(m_start.back());
    m_targets.resize(m_start.back());
    // The cursors move in a copy, because LeavingOf and Stepped still need the range starts in
    // m_start.
    std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
    WalkLinks(circuit.GateLinks(), [&](TGateLink& link) {
        const std::uint32_t at = next[std::size_t(positions.PositionOf(link.m_source))]++;
        m_links[at] = &link;
        m_targets[at] = positions.PositionOf(link.m_target);
    });
    std::vector<int> ready;
    constexpr int kAhead = 16;
    for (int position = 0; position < n; ++position) {
        if (position + kAhead < n) {
            __builtin_prefetch(gates.GetAt(position + kAhead));
        }
        if (!Waits(circuit, *gates.GetAt(position))) {
            ready.push_back(position);
        }
    }
    m_ready = std::priority_queue<int>(std::less<int>(), std::move(ready));
    m_built = true;
    m_chosen = -1;
    m_gateCount = n;
    m_stepCount = circuit.GetStepCount();
    m_first = n > 0 ? gates.GetAt(0) : nullptr;
    m_last = n > 0 ? gates.GetAt(n - 1) : nullptr;
}

int TStepQueue::LastReady(const TCircuit& circuit) {
    while (!m_ready.empty()) {
        const int position = m_ready.top();
        if (!Waits(circuit, *circuit.Gates().GetAt(position))) {
            m_chosen = position;
            return position;
        }
        m_ready.pop();
    }
    m_chosen = -1;
    return -1;
}

int TStepQueue::PositionOf(const TCircuit& circuit, const TGate& gate) const {
    if (m_chosen < 0 || m_chosen >= circuit.Gates().GetCount() ||
        circuit.Gates().GetAt(m_chosen) != &gate) {
        return -1;
    }
    return m_chosen;
}

const std::vector<TGateLink*>& TStepQueue::LeavingOf(int position) {
    const std::size_t from = m_start[std::size_t(position)];
    const std::size_t to = m_start[std::size_t(position) + 1];
    m_leaving.assign(m_links.begin() + std::ptrdiff_t(from), m_links.begin() + std::ptrdiff_t(to));
    return m_leaving;
}

void TStepQueue::Stepped(const TCircuit& circuit, int position) {
    const std::size_t from = m_start[std::size_t(position)];
    const std::size_t to = m_start[std::size_t(position) + 1];
    for (std::size_t i = from; i < to; ++i) {
        const int target = m_targets[i];
        if (!Waits(circuit, *circuit.Gates().GetAt(target))) {
            // Two links to the same gate push it twice; LastReady drops the spare entry once the
            // gate is shown.
            m_ready.push(target);
        }
    }
    // Follows compares this count, so it has to be taken after the circuit has counted the step,
    // or the next step builds afresh.
    m_stepCount = circuit.GetStepCount();
}
