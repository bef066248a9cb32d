#include "TAig.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr std::size_t kFewestSlots = 1024;

std::size_t SlotOf(TAig::TLit a, TAig::TLit b, std::size_t mask) {
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

} // namespace

TAig::TAig(int inputCount)
    : m_inputCount(inputCount), m_fanins(2 * (std::size_t(inputCount) + 1), 0) {}

bool TAig::Full(std::size_t ands, std::size_t slots) {
    return 4 * ands > 3 * slots;
}

void TAig::Reserve(std::size_t more) {
    m_fanins.reserve(m_fanins.size() + 2 * more);
    const std::size_t ands = m_ands + more;
    if (Full(ands, m_slots.size())) {
        Grow(std::bit_ceil(ands + ands / 3 + 1));
    }
}

void TAig::Grow(std::size_t slots) {
    std::vector<TSlot> old(std::max(slots, kFewestSlots), TSlot{0, 0, 0});
    old.swap(m_slots); // the new slots in place, the old ones to be put in again
    const std::size_t mask = m_slots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.node == 0) {
            continue;
        }
        std::size_t at = SlotOf(slot.a, slot.b, mask);
        while (m_slots[at].node != 0) {
            at = (at + 1) & mask;
        }
        m_slots[at] = slot;
    }
}

TAig::TLit TAig::And(TLit a, TLit b) {
    if (a > b) {
        std::swap(a, b);
    }
    if (a == kFalse || a == Not(b)) {
        return kFalse;
    }
    if (a == kTrue || a == b) {
        return b;
    }
    if (Full(m_ands + 1, m_slots.size())) {
        Grow(2 * std::max(m_slots.size(), kFewestSlots));
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = SlotOf(a, b, mask);
    while (m_slots[at].node != 0) {
        if (m_slots[at].a == a && m_slots[at].b == b) {
            return TLit(2 * m_slots[at].node);
        }
        at = (at + 1) & mask;
    }
    const std::uint32_t node = std::uint32_t(NodeCount());
    m_slots[at] = TSlot{a, b, node};
    m_fanins.push_back(a);
    m_fanins.push_back(b);
    ++m_ands;
    return TLit(2 * node);
}
