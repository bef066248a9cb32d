#pragma once

#include "GateFold.h"
#include "TGate.h"
#include "TGateLink.h"
#include "TList.h"

#include <cstdint>
#include <vector>

// The targets of every gate's gate links by gate position, in link-list order: gate i's are
// targets[start[i] .. start[i + 1]).
void GateLinkTargets(const TList<TGate>& gates, const TList<TGateLink>& links,
                     std::vector<int>& start, std::vector<int>& targets);

// What Run needs of a circuit, copied out of its records into a few flat tables by gate
// position: each gate's kind, value and fan-in slots side by side, and the targets of its
// gate links. Values pushed along the links touch only these tables, which are a small
// fraction of the records' memory; WriteBack then puts every changed value into the records.
class TRunTables {
public:
    TRunTables(const TList<TGate>& gates, const TList<TGateLink>& links);

    int GateCount() const { return int(m_ids.size()); }
    int Value(int position) const { return m_values[std::size_t(position)]; }
    // Gate-family slots of the gate whose value is still unknown.
    int UnknownGateSlots(int position) const;

    // Evaluates the gate as EvaluateGate does: -1 when it has no input, -2 when its value is
    // known, else its new value, pushed into every slot its links feed; calls
    // resolved(target position, slots that became known) for each target reached.
    template <class Resolved> int Evaluate(int position, Resolved resolved);

    // Every value that changed, into the records of the gate list the tables were made from.
    void WriteBack(const TList<TGate>& gates) const;

private:
    // A fan-in slot as Run keeps it: the family and the value, which are small numbers, share
    // a word, so that the slots of all gates take two thirds of the records' room.
    struct TSlot {
        int sourceId;
        std::int16_t sourceKind;
        std::int16_t value;
    };

    int PushInto(int target, int sourceId, int value);

    std::vector<int> m_ids;
    std::vector<int> m_kinds;
    std::vector<int> m_values;
    std::vector<int> m_slotStart; // gate i's slots are m_slots[m_slotStart[i] .. [i + 1])
    std::vector<TSlot> m_slots;
    std::vector<int> m_outStart;   // gate i's link targets are m_outTargets[m_outStart[i] ..)
    std::vector<int> m_outTargets; // in link-list order
};

template <class Resolved> int TRunTables::Evaluate(int position, Resolved resolved) {
    const std::size_t p = std::size_t(position);
    const int first = m_slotStart[p];
    const int count = m_slotStart[p + 1] - first;
    if (count == 0) {
        return -1;
    }
    if (m_values[p] != kUnknown) {
        return -2;
    }
    const TSlot* slots = m_slots.data() + first;
    const int r = FoldInputs(m_kinds[p], count, [&](std::size_t i) { return int(slots[i].value); });
    m_values[p] = r;
    for (int k = m_outStart[p]; k < m_outStart[p + 1]; ++k) {
        const int t = m_outTargets[std::size_t(k)];
        const int became = PushInto(t, m_ids[p], r);
        if (became > 0) {
            resolved(t, became);
        }
    }
    return r;
}
