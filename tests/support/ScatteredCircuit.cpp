/*
 * Places all gates first, then feeds each one from a random gate or from a new input element
 * placed relative to it. About one source in three is a gate, which may be the target itself.
 */
#include "ScatteredCircuit.h"

#include "CircuitBuilder.h"

#include <vector>

void BuildScattered(TCircuit& circuit, std::mt19937& rng, int gates, const TScatterArea& area) {
    const auto between = [&](int low, int high) {
        // Both ends are included here, hence the `high - 1` in `coordinate` for the area's
        // excluded edge.
        return low + int(rng() % unsigned(high - low + 1));
    };
    const auto coordinate = [&](int low, int high) {
        // One time in twenty the coordinate is 0, even where the area does not reach 0.
        return between(0, 19) == 0 ? 0 : between(low, high - 1);
    };
    std::vector<TGate*> placed;
    for (int i = 0; i < gates; ++i) {
        placed.push_back(AddTestGate(circuit, between(AND, EQUIVALENCE),
                                     coordinate(area.left, area.right),
                                     coordinate(area.top, area.bottom)));
    }
    for (TGate* gate : placed) {
        const int inputs = IsOneInputKind(gate->m_kind) ? 1 : between(2, 4);
        for (int k = 0; k < inputs; ++k) {
            if (between(0, 2) == 0) {
                AddTestLink(circuit, placed[std::size_t(between(0, gates - 1))], gate);
                continue;
            }
            // Now and then level with the pin column, so that the line runs straight up or down.
            const int dx = between(0, 5) == 0 ? -32 : between(-240, 240);
            const int dy = between(0, 3) == 0 ? between(-40, 40) : between(-300, 300);
            AddTestLink(circuit,
                        AddTestInput(circuit, int(rng() % 2), gate->m_x + dx, gate->m_y + dy),
                        gate);
        }
    }
    // Needs the final places and links, so it follows the loops.
    circuit.LayoutLinkEnds();
}
