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

    int GateCount() const { return int(m_gates.size()) - 1; }
    int Value(int position) const { return m_gates[std::size_t(position)].value; }
    // Gate-family slots of the gate whose value is still unknown, as first counted; the
    // caller counts them down as Evaluate reports them resolved.
    std::uint8_t& Waiting(int position) { return m_gates[std::size_t(position)].waiting; }

    // Evaluates the gate as EvaluateGate does: -1 when it has no input, -2 when its value is
    // known, else its new value, pushed into every slot its links feed; calls
    // resolved(target position, slots that became known) for each target reached.
    template <class Resolved> int Evaluate(int position, Resolved resolved);

    // Every value that changed, into the records of the gate list the tables were made from.
    void WriteBack(const TList<TGate>& gates) const;

private:
    // What a push or an evaluation reads of a gate, in one entry, so that following a link to
    // a gate anywhere in a large circuit waits for one cache line, not one per table. The
    // entry after the last gate closes the last ranges.
    struct TGateEntry {
        int slotStart; // the gate's slots are m_slots[slotStart .. next entry's slotStart)
        int outStart;  // its link targets are m_outTargets[outStart .. next entry's outStart)
        int id;
        std::int16_t kind;
        std::int8_t value;
        std::uint8_t waiting;
    };
    // A fan-in slot as Run keeps it: the family and the value, which are small numbers, share
    // a word, so that the slots of all gates take two thirds of the records' room.
    struct TSlot {
        int sourceId;
        std::int16_t sourceKind;
        std::int16_t value;
    };

    int PushInto(int target, int sourceId, int value);

    std::vector<TGateEntry> m_gates;
    std::vector<TSlot> m_slots;
    std::vector<int> m_outTargets; // in link-list order
};

template <class Resolved> int TRunTables::Evaluate(int position, Resolved resolved) {
    TGateEntry& gate = m_gates[std::size_t(position)];
    const TGateEntry& after = (&gate)[1];
    const int count = after.slotStart - gate.slotStart;
    if (count == 0) {
        return -1;
    }
    if (gate.value != kUnknown) {
        return -2;
    }
    const TSlot* slots = m_slots.data() + gate.slotStart;
    const int r = FoldInputs(gate.kind, count, [&](std::size_t i) { return int(slots[i].value); });
    gate.value = std::int8_t(r);
    for (int k = gate.outStart; k < after.outStart; ++k) {
        const int t = m_outTargets[std::size_t(k)];
        const int became = PushInto(t, gate.id, r);
        if (became > 0) {
            resolved(t, became);
        }
    }
    return r;
}
