/*
 * Fills a circuit with inputs, then gates, then links, each link joining elements already made.
 * Positions grow with the index, so choosing a source with a nearby index mostly gives a source
 * nearby in the area. The records are appended directly, and the identifiers and input counts are
 * set here.
 */
#include "LargeRandomCircuit.h"

#include "GateKind.h"
#include "TCircuit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void BuildLargeRandom(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area) {
    const auto between = [&rng](int low, int high) {
        // `high` is excluded and must be above `low`, or the remainder would divide by zero.
        return low + int(rng() % unsigned(high - low));
    };
    // Element i stands about i / count of the way across, anywhere up and down.
    const auto across = [&](int i, int count) {
        // 64 bits wide for the product below: a span of 1,000,000 times i = 5,000 is already too
        // much for an int.
        const std::int64_t span = std::int64_t(area.right) - area.left;
        const int x = area.left + int(span * i / count) + between(-300, 300);
        return std::clamp(x, area.left, area.right - 1);
    };
    // Mostly an element near the i-th, now and then one anywhere.
    const auto near = [&](int i, int count) {
        if (rng() % 8 == 0) {
            return int(rng() % unsigned(count));
        }
        return std::clamp(i + between(-40, 40), 0, count - 1);
    };
    const int linkCount = 3 * gates;
    // Chance splits the links between the two families, so room is kept for either to get them
    // all.
    circuit.ReserveRecords(gates, gates, linkCount, linkCount);
    std::vector<TInput*> inputs;
    std::vector<TGate*> made;
    for (int i = 0; i < gates; ++i) {
        TInput* input = circuit.AppendNewInput(int(rng() % 2));
        input->m_id = i + 1;
        // Index 0 matches here and in the gates' loop, so the first of each family stands at x =
        // 0.
        input->m_x = i % 89 == 0 ? 0 : across(i, gates);
        input->m_y = between(area.top, area.bottom);
        inputs.push_back(input);
    }
    for (int i = 0; i < gates; ++i) {
        TGate* gate = circuit.AppendNewGate(int(rng() % (EQUIVALENCE + 1)));
        gate->m_id = i + 1;
        gate->m_x = i % 97 == 0 ? 0 : across(i, gates);
        gate->m_y = between(area.top, area.bottom);
        made.push_back(gate);
    }
    int inputLinkId = 0;
    int gateLinkId = 0;
    for (int k = 0; k < linkCount; ++k) {
        const int at = int(rng() % unsigned(gates));
        TGate* target = made[std::size_t(at)];
        ++target->m_inputCount;
        if (rng() % 3 == 0) {
            TInput* source = inputs[std::size_t(near(at, gates))];
            circuit.AppendNewInputLink(source, target)->m_id = ++inputLinkId;
        } else {
            TGate* source = made[std::size_t(near(at, gates))];
            circuit.AppendNewGateLink(source, target)->m_id = ++gateLinkId;
        }
    }
    // Comes last, when positions, links and input counts are all final.
    circuit.LayoutLinkEnds();
}
