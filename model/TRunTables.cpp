#include "TRunTables.h"

#include "FanInSlots.h"
#include "GateFold.h"
#include "TPositionIndex.h"

void GateLinkTargets(const TList<TGate>& gates, const TList<TGateLink>& links,
                     std::vector<int>& start, std::vector<int>& targets) {
    const TPositionIndex<TGate> positions(gates);
    const std::size_t n = std::size_t(gates.GetCount());
    start.assign(n + 1, 0);
    std::vector<int> from;
    from.reserve(std::size_t(links.GetCount()));
    for (const TGateLink* link : links) {
        from.push_back(positions.PositionOf(link->m_source));
        ++start[std::size_t(from.back()) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        start[i + 1] += start[i];
    }
    targets.resize(from.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    std::size_t k = 0;
    for (const TGateLink* link : links) {
        targets[std::size_t(fill[std::size_t(from[k++])]++)] = positions.PositionOf(link->m_target);
    }
}

TRunTables::TRunTables(const TList<TGate>& gates, const TList<TGateLink>& links)
    : m_gates(gates.begin(), gates.end()) {
    const std::size_t n = m_gates.size();
    m_ids.reserve(n);
    m_kinds.reserve(n);
    m_values.reserve(n);
    m_slotStart.reserve(n + 1);
    m_slotStart.push_back(0);
    for (const TGate* gate : m_gates) {
        m_ids.push_back(gate->m_id);
        m_kinds.push_back(gate->m_kind);
        m_values.push_back(gate->m_value);
        const int count = gate->m_inputCount > 0 ? gate->m_inputCount : 0;
        for (int i = 0; i < count; ++i) {
            m_slots.push_back(gate->m_slots[std::size_t(i)]);
        }
        m_slotStart.push_back(int(m_slots.size()));
    }

    GateLinkTargets(gates, links, m_outStart, m_outTargets);
}

int TRunTables::UnknownGateSlots(int position) const {
    const std::size_t p = std::size_t(position);
    return CountUnknownGateSlots(m_slots.data() + m_slotStart[p],
                                 m_slotStart[p + 1] - m_slotStart[p]);
}

int TRunTables::PushInto(int target, int sourceId, int value) {
    const std::size_t t = std::size_t(target);
    TInputSlot* slots = m_slots.data() + m_slotStart[t];
    return PushIntoSlots(slots, m_slotStart[t + 1] - m_slotStart[t], sourceId, value);
}

void TRunTables::WriteBack() const {
    for (std::size_t p = 0; p < m_gates.size(); ++p) {
        TGate& gate = *m_gates[p];
        gate.m_value = m_values[p];
        const int first = m_slotStart[p];
        for (int k = first; k < m_slotStart[p + 1]; ++k) {
            const int value = m_slots[std::size_t(k)].value;
            const TGate& reading = gate;
            const std::size_t i = std::size_t(k - first);
            if (reading.m_slots[i].value != value) {
                gate.m_slots[i].value = value;
            }
        }
    }
}
