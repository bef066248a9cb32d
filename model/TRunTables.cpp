#include "TRunTables.h"

#include "FanInSlots.h"
#include "TPositionIndex.h"

void GateLinkTargets(const TList<TGate>& gates, const TList<TGateLink>& links,
                     std::vector<int>& start, std::vector<int>& targets) {
    const TPositionIndex<TGate> positions(gates);
    const std::size_t n = std::size_t(gates.GetCount());
    // Each source's count, summed up to the end of its range; the targets then go in from
    // the last link back, which leaves each start at the beginning of its range and every
    // range in link-list order, with no table besides the two.
    start.assign(n + 1, 0);
    for (const TGateLink* link : links) {
        ++start[std::size_t(positions.PositionOf(link->m_source))];
    }
    for (std::size_t i = 1; i <= n; ++i) {
        start[i] += start[i - 1];
    }
    targets.resize(std::size_t(links.GetCount()));
    for (auto at = links.end(); at != links.begin();) {
        const TGateLink* link = *--at;
        const std::size_t source = std::size_t(positions.PositionOf(link->m_source));
        targets[std::size_t(--start[source])] = positions.PositionOf(link->m_target);
    }
}

TRunTables::TRunTables(const TList<TGate>& gates, const TList<TGateLink>& links) {
    const std::size_t n = std::size_t(gates.GetCount());
    m_ids.reserve(n);
    m_kinds.reserve(n);
    m_values.reserve(n);
    m_slotStart.reserve(n + 1);
    std::size_t slotCount = 0;
    for (const TGate* gate : gates) {
        slotCount += std::size_t(gate->m_inputCount > 0 ? gate->m_inputCount : 0);
    }
    m_slots.reserve(slotCount);
    m_slotStart.push_back(0);
    for (const TGate* gate : gates) {
        m_ids.push_back(gate->m_id);
        m_kinds.push_back(gate->m_kind);
        m_values.push_back(gate->m_value);
        const int count = gate->m_inputCount > 0 ? gate->m_inputCount : 0;
        for (int i = 0; i < count; ++i) {
            const TInputSlot& slot = gate->m_slots[std::size_t(i)];
            m_slots.push_back(
                TSlot{slot.sourceId, std::int16_t(slot.sourceKind), std::int16_t(slot.value)});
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
    TSlot* slots = m_slots.data() + m_slotStart[t];
    return PushIntoSlots(slots, m_slotStart[t + 1] - m_slotStart[t], sourceId, value);
}

void TRunTables::WriteBack(const TList<TGate>& gates) const {
    std::size_t p = 0;
    for (TGate* gate : gates) {
        gate->m_value = m_values[p];
        const int first = m_slotStart[p];
        for (int k = first; k < m_slotStart[p + 1]; ++k) {
            const int value = m_slots[std::size_t(k)].value;
            const TGate& reading = *gate;
            const std::size_t i = std::size_t(k - first);
            if (reading.m_slots[i].value != value) {
                gate->m_slots[i].value = value;
            }
        }
        ++p;
    }
}
