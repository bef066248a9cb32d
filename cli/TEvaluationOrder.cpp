#include "TEvaluationOrder.h"

#include "GateKind.h"
#include "TCircuit.h"

#include <cstdint>

namespace {

template <class TLink, class TSourceIndex>
void EndsOf(const TList<TLink>& links, const TSourceIndex& sourcePositions,
            const TPositionIndex<TGate>& targetPositions, std::vector<int>& sources,
            std::vector<int>& targets) {
    sources.reserve(std::size_t(links.GetCount()));
    targets.reserve(std::size_t(links.GetCount()));
    for (const TLink* link : links) {
        sources.push_back(sourcePositions.PositionOf(link->m_source));
        targets.push_back(targetPositions.PositionOf(link->m_target));
    }
}

} // namespace

TEvaluationOrder::TEvaluationOrder(const TCircuit& circuit)
    : m_inputCount(circuit.Inputs().GetCount()), m_gateCount(circuit.Gates().GetCount()),
      m_inputPositions(circuit.Inputs()), m_gatePositions(circuit.Gates()),
      m_known(std::size_t(m_gateCount), 0), m_feedsAny(std::size_t(m_gateCount), 0) {
    static_assert(kMaxGateInputs <= 255, "a gate's operands are counted in a byte");
    const std::size_t n = std::size_t(m_gateCount);
    // The links' ends by position, read from the records once.
    std::vector<int> inputSources;
    std::vector<int> inputTargets;
    EndsOf(circuit.InputLinks(), m_inputPositions, m_gatePositions, inputSources, inputTargets);
    std::vector<int> gateSources;
    std::vector<int> gateTargets;
    EndsOf(circuit.GateLinks(), m_gatePositions, m_gatePositions, gateSources, gateTargets);

    // Each gate's operands in the order of its fan-in table: input links in list order, then
    // gate links, no more than the table holds; the gate links taken are the waits. Operands
    // and fed gates go in ranges by gate position, each range filled from its start.
    std::vector<std::uint8_t> taken(n, 0);
    std::vector<std::uint8_t> waits(n, 0); // a byte a gate: the walk below jumps about in it
    std::vector<int> feedStart(n + 1, 0);
    for (const int target : inputTargets) {
        std::uint8_t& count = taken[std::size_t(target)];
        count = std::uint8_t(count + (count < kMaxGateInputs ? 1 : 0));
    }
    for (std::size_t k = 0; k < gateTargets.size(); ++k) {
        const std::size_t target = std::size_t(gateTargets[k]);
        const std::size_t source = std::size_t(gateSources[k]);
        m_feedsAny[source] = 1;
        if (taken[target] < kMaxGateInputs) {
            ++taken[target];
            ++waits[target];
            ++feedStart[source + 1];
        }
    }
    // Each gate's ranges and kind side by side, so that the walk in order of readiness, which
    // jumps from gate to gate, finds them together.
    struct TRanges {
        int firstOperand;
        int operandEnd; // filled up to here
        int operandLimit;
        int firstFeed;
        int feedEnd;
        int kind;
    };
    std::vector<TRanges> ranges(n);
    int operands = 0;
    std::size_t g = 0;
    for (const TGate* gate : circuit.Gates()) {
        const int feedLimit = feedStart[g + 1] + feedStart[g];
        feedStart[g + 1] = feedLimit;
        ranges[g] = TRanges{operands,     operands,     operands + taken[g],
                            feedStart[g], feedStart[g], gate->m_kind};
        operands += taken[g];
        ++g;
    }
    m_operands.resize(std::size_t(operands));
    std::vector<int> feeds(static_cast<std::size_t>(feedStart[n]));
    for (std::size_t k = 0; k < inputTargets.size(); ++k) {
        TRanges& target = ranges[std::size_t(inputTargets[k])];
        if (target.operandEnd < target.operandLimit) {
            m_operands[std::size_t(target.operandEnd++)] = inputSources[k];
        }
    }
    for (std::size_t k = 0; k < gateTargets.size(); ++k) {
        TRanges& target = ranges[std::size_t(gateTargets[k])];
        if (target.operandEnd < target.operandLimit) {
            const int source = gateSources[k];
            m_operands[std::size_t(target.operandEnd++)] = m_inputCount + source;
            feeds[std::size_t(ranges[std::size_t(source)].feedEnd++)] = gateTargets[k];
        }
    }

    // Gates whose operands are all known, in the order they become so. A gate without
    // inputs never gets a value, so the gates it feeds keep waiting, as in Run.
    std::vector<int> ready;
    ready.reserve(n);
    for (std::size_t p = 0; p < n; ++p) {
        if (waits[p] == 0) {
            ready.push_back(int(p));
        }
    }
    m_steps.reserve(n);
    for (std::size_t next = 0; next < ready.size(); ++next) {
        const std::size_t p = std::size_t(ready[next]);
        const TRanges& gate = ranges[p];
        const int count = gate.operandLimit - gate.firstOperand;
        if (count == 0) {
            continue;
        }
        m_known[p] = 1;
        m_steps.push_back(TStep{m_inputCount + int(p), gate.kind, gate.firstOperand, count});
        for (int k = gate.firstFeed; k < gate.feedEnd; ++k) {
            const std::size_t t = std::size_t(feeds[std::size_t(k)]);
            if (--waits[t] == 0) {
                ready.push_back(int(t));
            }
        }
    }
}
