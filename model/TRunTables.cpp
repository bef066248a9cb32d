/*
 * Copies a circuit's gates, fan-in slots and gate links into flat tables by gate position, lets
 * values be pushed through those tables, and puts the results back into the records. The
 * constructor fills slots and gate entries in one walk, then takes the link ranges from
 * GateLinkTargets. PushInto changes only the tables, so the records keep their old values until
 * WriteBack, which needs the same gates in the same order as at construction.
 */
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
    // With three gates having 2, 0 and 1 links, the counts 2, 0, 1, 0 become the range ends 2, 2,
    // 3, 3, and the backward pass lowers them to the starts 0, 2, 2, 3.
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
    static_assert(kMaxGateInputs <= 255, "a gate's waiting slots are counted in a byte");
    const std::size_t n = std::size_t(gates.GetCount());
    std::size_t slotCount = 0;
    for (const TGate* gate : gates) {
        slotCount += std::size_t(gate->m_inputCount > 0 ? gate->m_inputCount : 0);
    }
    m_slots.reserve(slotCount);
    m_gates.reserve(n + 1);
    for (const TGate* gate : gates) {
        const int first = int(m_slots.size());
        const int count = gate->m_inputCount > 0 ? gate->m_inputCount : 0;
        int waiting = 0;
        for (int i = 0; i < count; ++i) {
            const TInputSlot& slot = gate->m_slots[std::size_t(i)];
            m_slots.push_back(
                TSlot{slot.sourceId, std::int16_t(slot.sourceKind), std::int16_t(slot.value)});
            // Only slots fed by gates are counted, since Evaluate pushes gate values alone and
            // would never count down any other slot.
            waiting += (slot.sourceKind == kGateFamily && slot.value == kUnknown) ? 1 : 0;
        }
        m_gates.push_back(TGateEntry{first, 0, gate->m_id, std::int16_t(gate->m_kind),
                                     std::int8_t(gate->m_value), std::uint8_t(waiting)});
    }
    // The last gate's slot and link ranges end where this entry starts, so reading the entry after
    // any gate stays inside the table.
    m_gates.push_back(TGateEntry{int(m_slots.size()), 0, 0, 0, 0, 0});

    std::vector<int> outStart;
    GateLinkTargets(gates, links, outStart, m_outTargets);
    for (std::size_t p = 0; p <= n; ++p) {
        m_gates[p].outStart = outStart[p];
    }
}

int TRunTables::PushInto(int target, int sourceId, int value) {
    const TGateEntry& gate = m_gates[std::size_t(target)];
    TSlot* slots = m_slots.data() + gate.slotStart;
    return PushIntoSlots(slots, (&gate)[1].slotStart - gate.slotStart, sourceId, value);
}

void TRunTables::WriteBack(const TList<TGate>& gates) const {
    std::size_t p = 0;
    for (TGate* gate : gates) {
        gate->m_value = m_gates[p].value;
        const int first = m_gates[p].slotStart;
        for (int k = first; k < m_gates[p + 1].slotStart; ++k) {
            const int value = m_slots[std::size_t(k)].value;
            // Comparing through a const reference leaves the non-const access to m_slots for slots
            // whose value really differs.
            const TGate& reading = *gate;
            const std::size_t i = std::size_t(k - first);
            if (reading.m_slots[i].value != value) {
                gate->m_slots[i].value = value;
            }
        }
        ++p;
    }
}
