#pragma once

#include "GateKind.h"
#include "TInputSlot.h"

#include <cassert>
#include <cstddef>
#include <vector>

// A gate's fan-in table: room for kMaxGateInputs slots, but held only as far as slots were
// ever written, so a gate with three inputs keeps three and an input element keeps none. A
// slot never written reads as a fresh one, and slots are never given back, so a table reads
// exactly as a full array of slots would.
class TFanInTable {
public:
    const TInputSlot& operator[](std::size_t index) const {
        assert(index < std::size_t(kMaxGateInputs));
        return index < m_slots.size() ? m_slots[index] : kFreshSlot;
    }
    TInputSlot& operator[](std::size_t index) {
        assert(index < std::size_t(kMaxGateInputs));
        if (index >= m_slots.size()) {
            m_slots.resize(index + 1);
        }
        return m_slots[index];
    }
    // Makes room for this many slots at once, before a table is filled.
    void Reserve(int count) {
        if (count > 0) {
            m_slots.reserve(std::size_t(count < kMaxGateInputs ? count : kMaxGateInputs));
        }
    }

    // Where slot `index` is or would be written, for a walk that asks for it early; the
    // table's start (or null) when it has no room for it yet. Never read through.
    const void* PlaceOf(std::size_t index) const {
        return index < m_slots.capacity() ? m_slots.data() + index : m_slots.data();
    }

private:
    static inline const TInputSlot kFreshSlot{};
    std::vector<TInputSlot> m_slots;
};
