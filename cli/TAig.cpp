/*
 * Builds the AND graph so that each distinct pair of operands gets one node. And orders its
 * operands, folds trivial cases, then probes an open-addressed table and appends a node only when
 * the pair is missing. Node numbers come from the length of m_fanins, so a new slot and its two
 * fanins must be added together.
 */
#include "TAig.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr std::size_t kFewestSlots = 1024;

// A large table read at random is read faster through large pages (fewer misses of the
// address cache); the system is asked for them before the table is first touched.
template <class T> void MakeOfLargePages(std::vector<T>& table, std::size_t count, const T& fill) {
    table.clear();
    table.shrink_to_fit();
    table.reserve(count);
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kLargePage = std::size_t(1) << 21;
    char* const data = reinterpret_cast<char*>(table.data());
    const std::size_t bytes = count * sizeof(T);
    // The whole large pages within the table.
    const std::size_t skip =
        (kLargePage - reinterpret_cast<std::uintptr_t>(data) % kLargePage) % kLargePage;
    if (bytes > skip + kLargePage) {
        madvise(data + skip, (bytes - skip) / kLargePage * kLargePage, MADV_HUGEPAGE);
    }
#endif
    table.assign(count, fill);
}

std::size_t SlotOf(TAig::TLit a, TAig::TLit b, std::size_t mask) {
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

} // namespace

TAig::TAig(int inputCount)
    : m_inputCount(inputCount), m_fanins(2 * (std::size_t(inputCount) + 1), 0) {}

// Multiplied out to stay in integers: 1024 slots take 768 ANDs, and a 769th is too many (3076 >
// 3072). Zero slots are too few for even one AND.
bool TAig::Full(std::size_t ands, std::size_t slots) {
    return 4 * ands > 3 * slots;
}

void TAig::Reserve(std::size_t more) {
    m_fanins.reserve(m_fanins.size() + 2 * more);
    const std::size_t ands = m_ands + more;
    if (Full(ands, m_slots.size())) {
        // A third more than the ANDs keeps them within three quarters, and SlotOf's mask needs a
        // power of two: 1000 ANDs ask for 1334 and get 2048 slots.
        Grow(std::bit_ceil(ands + ands / 3 + 1));
    }
}

void TAig::Grow(std::size_t slots) {
    std::vector<TSlot> old;
    old.swap(m_slots); // the old slots to be put in again
    MakeOfLargePages(m_slots, std::max(slots, kFewestSlots), TSlot{0, 0, 0});
    const std::size_t mask = m_slots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.node == 0) {
            continue;
        }
        // The old pairs are all distinct, so the first empty slot will do without comparing
        // operands.
        std::size_t at = SlotOf(slot.a, slot.b, mask);
        while (m_slots[at].node != 0) {
            at = (at + 1) & mask;
        }
        m_slots[at] = slot;
    }
}

void TAig::ForgetTable() {
    std::vector<TSlot>().swap(m_slots);
}

void TAig::Prefetch(TLit a, TLit b) const {
    if (!m_slots.empty()) {
        __builtin_prefetch(&m_slots[SlotOf(std::min(a, b), std::max(a, b), m_slots.size() - 1)]);
    }
}

TAig::TLit TAig::And(TLit a, TLit b) {
    if (a > b) {
        std::swap(a, b);
    }
    // The constants are literals 0 and 1, so after the swap testing a alone finds them.
    if (a == kFalse || a == Not(b)) {
        return kFalse;
    }
    if (a == kTrue || a == b) {
        return b;
    }
    // Growing must precede the probe, as it moves the slots; the free quarter also ensures that
    // the loop below ends.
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
