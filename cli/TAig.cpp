#include "TAig.h"

#include <utility>

TAig::TAig(int inputCount)
    : m_inputCount(inputCount), m_fanins(2 * (std::size_t(inputCount) + 1), 0) {}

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
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    const auto [found, added] = m_made.try_emplace(key, TLit(m_fanins.size()));
    if (added) {
        m_fanins.push_back(a);
        m_fanins.push_back(b);
    }
    return found->second;
}
