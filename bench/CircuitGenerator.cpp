#include "CircuitGenerator.h"

#include "ElementGeometry.h"
#include "TCircuit.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// Grid of the layout: a gate column every kColumnWidth pixels; a gate's input elements stand
// in one column kInputOffset to its left, between it and the previous gate column.
constexpr int kColumnWidth = 160;
constexpr int kFirstColumnX = 160;
constexpr int kInputOffset = 80;
constexpr int kTopY = 40;
constexpr int kMinRowHeight = 2 * kGateHalfSide + 32; // a gate and a gap
constexpr int kInputPitch = 2 * kInputHalfSide + 2;   // input elements, one above the other
constexpr int kMaxInputs = 8;

// Draws numbers from a fixed engine with our own arithmetic: std::mt19937's sequence is fixed
// by the standard, the library's distributions are not.
class TDraw {
public:
    explicit TDraw(unsigned seed) : m_engine(seed) {}

    // 0 to n - 1, for n from 1 up.
    int Below(int n) {
        assert(n > 0);
        const std::uint64_t word = std::uint32_t(m_engine());
        return int((word * std::uint64_t(n)) >> 32);
    }

    // True in `percent` cases out of 100.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// The smallest r with r * r >= n, without floating point.
int CeilSqrt(int n) {
    int r = 0;
    while (std::int64_t(r) * r < n) {
        ++r;
    }
    return r;
}

// Per cent of the gates with two, up to three, four and five inputs (the rest have six to
// eight), and of the inputs fed by a gate rather than an input element, per profile.
struct TProfileShares {
    int upToTwo, upToThree, upToFour, upToFive;
    int fromGate;
};

// Ordered: mostly two inputs, fewer three and four, rarely up to eight; 80% from gates.
// Shuffled: wider gates (2.6 inputs per gate with the one-input kinds) and 62% from gates,
// which leaves about one input element per gate.
TProfileShares SharesOf(TGeneratorProfile profile) {
    if (profile == TGeneratorProfile::Shuffled) {
        return {40, 70, 85, 93, 62};
    }
    return {55, 80, 92, 97, 80};
}

int DrawInputCount(TDraw& draw, int kind, const TProfileShares& shares) {
    if (IsOneInputKind(kind)) {
        return 1;
    }
    const int u = draw.Below(100);
    if (u < shares.upToTwo) {
        return 2;
    }
    if (u < shares.upToThree) {
        return 3;
    }
    if (u < shares.upToFour) {
        return 4;
    }
    if (u < shares.upToFive) {
        return 5;
    }
    return 6 + draw.Below(kMaxInputs - 5);
}

// Fisher-Yates with our own draws, so the order is the same on every machine.
template <class T> void Shuffle(TDraw& draw, std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[std::size_t(draw.Below(int(i)))]);
    }
}

struct TPlan {
    int kind = AND;
    int column = 0;
    int row = 0;
    std::vector<int> fromGates; // signal-order indices of the feeding gates
    int inputElements = 0;
};

// A feeding gate for the planned gate: mostly a near neighbour in the previous
// column, sometimes any gate of an earlier column. -1 when the draw hits a gate that already
// feeds this one (no doubled links) a few times running.
int DrawFeedingGate(TDraw& draw, const TPlan& plan, int perColumn) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        int source;
        if (draw.Chance(85)) {
            const int row = std::clamp(plan.row + draw.Below(9) - 4, 0, perColumn - 1);
            source = (plan.column - 1) * perColumn + row;
        } else {
            source = draw.Below(plan.column * perColumn);
        }
        const auto& used = plan.fromGates;
        if (std::find(used.begin(), used.end(), source) == used.end()) {
            return source;
        }
    }
    return -1;
}

// The position of every gate in the gate list, by signal order: most gates keep their place,
// some move a few columns' worth either way and a few go anywhere, so the list is close to
// signal order but a Run needs more than one pass.
std::vector<int> DrawListOrder(TDraw& draw, int gateCount, int perColumn) {
    std::vector<std::pair<std::int64_t, int>> keys(static_cast<std::size_t>(gateCount));
    const int reach = 2 * perColumn;
    for (int g = 0; g < gateCount; ++g) {
        std::int64_t key = std::int64_t(g) * 4;
        const int u = draw.Below(100);
        if (u >= 98) {
            key = std::int64_t(draw.Below(gateCount)) * 4 + 1;
        } else if (u >= 88) {
            key += std::int64_t(draw.Below(2 * reach + 1) - reach) * 4 + 2;
        }
        keys[std::size_t(g)] = {key, g};
    }
    std::sort(keys.begin(), keys.end()); // the pairs are distinct, so the order is fixed
    std::vector<int> order(static_cast<std::size_t>(gateCount));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].second;
    }
    return order;
}

} // namespace

std::unique_ptr<TCircuit> GenerateCircuit(unsigned seed, int gateCount, TGeneratorProfile profile) {
    assert(gateCount >= 0);
    const TProfileShares shares = SharesOf(profile);
    TDraw draw(seed);
    auto circuit = std::make_unique<TCircuit>();
    const int perColumn = std::max(1, CeilSqrt(gateCount));

    // Plan every gate in signal order: its kind and where each of its inputs comes from.
    std::vector<TPlan> plans(static_cast<std::size_t>(gateCount));
    for (int g = 0; g < gateCount; ++g) {
        TPlan& plan = plans[std::size_t(g)];
        plan.kind = draw.Below(8);
        plan.column = g / perColumn;
        plan.row = g % perColumn;
        const int inputs = DrawInputCount(draw, plan.kind, shares);
        for (int i = 0; i < inputs; ++i) {
            const bool fromGate = plan.column > 0 && draw.Chance(shares.fromGate);
            const int source = fromGate ? DrawFeedingGate(draw, plan, perColumn) : -1;
            if (source >= 0) {
                plan.fromGates.push_back(source);
            } else {
                ++plan.inputElements;
            }
        }
    }

    // Build the gates and their input elements in signal order, down each column.
    std::vector<std::unique_ptr<TGate>> gates(static_cast<std::size_t>(gateCount));
    std::vector<std::unique_ptr<TInputLink>> inputLinks;
    int inputId = 0;
    int columnY = kTopY;
    for (int g = 0; g < gateCount; ++g) {
        const TPlan& plan = plans[std::size_t(g)];
        if (plan.row == 0) {
            columnY = kTopY;
        }
        const int height = std::max(kMinRowHeight, kInputPitch * plan.inputElements + 16);
        auto gate = std::make_unique<TGate>(plan.kind);
        gate->m_id = g + 1;
        gate->m_x = kFirstColumnX + plan.column * kColumnWidth;
        gate->m_y = columnY + height / 2;
        gate->m_inputCount = plan.inputElements + int(plan.fromGates.size());
        columnY += height;

        const int firstY = gate->m_y - (plan.inputElements - 1) * kInputPitch / 2;
        for (int e = 0; e < plan.inputElements; ++e) {
            auto input = std::make_unique<TInput>(draw.Below(2));
            input->m_id = ++inputId;
            input->m_x = gate->m_x - kInputOffset;
            input->m_y = firstY + e * kInputPitch;
            TInput* added = circuit->AppendInput(std::move(input));
            assert(added);
            inputLinks.push_back(std::make_unique<TInputLink>(added, gate.get()));
        }
        gates[std::size_t(g)] = std::move(gate);
    }

    std::vector<std::unique_ptr<TGateLink>> gateLinks;
    for (int g = 0; g < gateCount; ++g) {
        for (const int source : plans[std::size_t(g)].fromGates) {
            gateLinks.push_back(std::make_unique<TGateLink>(gates[std::size_t(source)].get(),
                                                            gates[std::size_t(g)].get()));
        }
    }

    const std::vector<int> listOrder = DrawListOrder(draw, gateCount, perColumn);
    if (profile == TGeneratorProfile::Shuffled) {
        Shuffle(draw, inputLinks);
        Shuffle(draw, gateLinks);
    }
    for (auto& link : inputLinks) {
        link->m_id = circuit->InputLinks().GetCount() + 1;
        circuit->AppendInputLink(std::move(link));
    }
    for (auto& link : gateLinks) {
        link->m_id = circuit->GateLinks().GetCount() + 1;
        circuit->AppendGateLink(std::move(link));
    }
    for (const int g : listOrder) {
        circuit->AppendGate(std::move(gates[std::size_t(g)]));
    }
    circuit->LayoutLinkEnds();
    return circuit;
}
