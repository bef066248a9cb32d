#pragma once

#include "ElementFamily.h"
#include "GateKind.h"
#include "TInputSlot.h"

#include <cstddef>

// What evaluation does to a gate's first `count` fan-in slots, for any table of slots that
// slots[i] reaches: a gate's own table or a flat copy of it, of TInputSlot or any slot with
// the same three fields.

// Writes the value into every slot fed by the gate with this identifier; returns how many of
// those slots were still unknown.
template <class Slots> int PushIntoSlots(Slots& slots, int count, int sourceId, int value) {
    int became = 0;
    for (int i = 0; i < count; ++i) {
        auto& slot = slots[std::size_t(i)];
        if (slot.sourceKind == kGateFamily && slot.sourceId == sourceId) {
            became += slot.value == kUnknown ? 1 : 0;
            slot.value = static_cast<decltype(slot.value)>(value);
        }
    }
    return became;
}

// The slots fed by gates whose value is still unknown.
template <class Slots> int CountUnknownGateSlots(const Slots& slots, int count) {
    int unknown = 0;
    for (int i = 0; i < count; ++i) {
        const auto& slot = slots[std::size_t(i)];
        unknown += (slot.sourceKind == kGateFamily && slot.value == kUnknown) ? 1 : 0;
    }
    return unknown;
}
