#include "TWordEvaluator.h"

#include "TCircuit.h"

#include <algorithm>

namespace {

using TWord = TWordEvaluator::TWord;

// A gate's function over its operands as Run folds it: NOT and BUFFER take their first
// input, any other gate with one input passes it through, and NAND, NOR and EQUIVALENCE
// negate the AND, OR and XOR of all their inputs.
TWord Fold(int kind, const int* operands, int count, const TWord* words) {
    const TWord first = words[operands[0]];
    if (kind == BUFFER) {
        return first;
    }
    if (kind == NOT) {
        return ~first;
    }
    if (count == 1) {
        return first;
    }
    TWord r = first;
    if (kind == OR || kind == NOR) {
        for (int i = 1; i < count; ++i) {
            r |= words[operands[i]];
        }
    } else if (kind == XOR || kind == EQUIVALENCE) {
        for (int i = 1; i < count; ++i) {
            r ^= words[operands[i]];
        }
    } else {
        for (int i = 1; i < count; ++i) {
            r &= words[operands[i]];
        }
    }
    const bool negated = kind == NAND || kind == NOR || kind == EQUIVALENCE;
    return negated ? ~r : r;
}

} // namespace

TWordEvaluator::TWordEvaluator(const TCircuit& circuit)
    : m_inputCount(circuit.Inputs().GetCount()), m_gateCount(circuit.Gates().GetCount()),
      m_known(std::size_t(m_gateCount), 0), m_words(std::size_t(m_inputCount + m_gateCount), 0) {
    int position = 0;
    for (const TInput* input : circuit.Inputs()) {
        m_inputPositions.emplace(input, position++);
    }
    position = 0;
    for (const TGate* gate : circuit.Gates()) {
        m_gatePositions.emplace(gate, position++);
    }

    // Each gate's operands in the order of its fan-in table: input links in list order, then
    // gate links, no more than the table holds. Gate operands are counted as waits.
    std::vector<std::vector<int>> operands(static_cast<std::size_t>(m_gateCount));
    std::vector<int> waits(static_cast<std::size_t>(m_gateCount), 0);
    std::vector<std::vector<int>> feeds(static_cast<std::size_t>(m_gateCount));
    for (const TInputLink* link : circuit.InputLinks()) {
        std::vector<int>& list = operands[std::size_t(m_gatePositions.at(link->m_target))];
        if (int(list.size()) < kMaxGateInputs) {
            list.push_back(m_inputPositions.at(link->m_source));
        }
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        const int target = m_gatePositions.at(link->m_target);
        std::vector<int>& list = operands[std::size_t(target)];
        if (int(list.size()) < kMaxGateInputs) {
            const int source = m_gatePositions.at(link->m_source);
            list.push_back(m_inputCount + source);
            ++waits[std::size_t(target)];
            feeds[std::size_t(source)].push_back(target);
        }
    }

    // Gates whose operands are all known, in the order they become so. A gate without
    // inputs never gets a value, so the gates it feeds keep waiting, as in Run.
    std::vector<int> ready;
    for (int g = 0; g < m_gateCount; ++g) {
        if (waits[std::size_t(g)] == 0) {
            ready.push_back(g);
        }
    }
    for (std::size_t next = 0; next < ready.size(); ++next) {
        const int g = ready[next];
        const std::vector<int>& list = operands[std::size_t(g)];
        if (list.empty()) {
            continue;
        }
        m_known[std::size_t(g)] = 1;
        m_steps.push_back(TStep{m_inputCount + g, circuit.Gates().GetAt(g)->m_kind,
                                int(m_operands.size()), int(list.size())});
        m_operands.insert(m_operands.end(), list.begin(), list.end());
        for (const int t : feeds[std::size_t(g)]) {
            if (--waits[std::size_t(t)] == 0) {
                ready.push_back(t);
            }
        }
    }
}

int TWordEvaluator::InputPosition(const TInput* input) const {
    const auto found = m_inputPositions.find(input);
    return found == m_inputPositions.end() ? -1 : found->second;
}

int TWordEvaluator::GatePosition(const TGate* gate) const {
    const auto found = m_gatePositions.find(gate);
    return found == m_gatePositions.end() ? -1 : found->second;
}

void TWordEvaluator::Evaluate(const std::vector<TWord>& inputWords) {
    std::copy_n(inputWords.begin(), std::min<std::size_t>(inputWords.size(), m_inputCount),
                m_words.begin());
    TWord* words = m_words.data();
    const int* operands = m_operands.data();
    for (const TStep& step : m_steps) {
        words[step.target] =
            Fold(step.kind, operands + step.firstOperand, step.operandCount, words);
    }
}

std::uint64_t RowWord(int index, int count, std::uint64_t firstRow) {
    // Within a word the low six bits of the row number run through every pattern: bit b of
    // the row number is 1 in the rows k whose bit b is 1.
    static constexpr std::uint64_t kLowBits[6] = {
        0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
        0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL,
    };
    const int bit = count - 1 - index;
    if (bit < 6) {
        return kLowBits[bit];
    }
    return ((firstRow >> bit) & 1U) != 0 ? ~std::uint64_t(0) : 0;
}
