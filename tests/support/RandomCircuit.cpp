/*
 * Makes all gates first, so that a gate can be fed by one later in the list, then gives each its
 * inputs from other gates or from new input elements. The shuffled ranks decide which gates may
 * feed which.
 */
#include "RandomCircuit.h"

#include "CircuitBuilder.h"

#include <algorithm>
#include <vector>

void BuildRandom(TCircuit& circuit, std::mt19937& rng, int gates, bool loops) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<TGate*> list;
    std::vector<int> rank(static_cast<std::size_t>(gates));
    for (int i = 0; i < gates; ++i) {
        list.push_back(AddTestGate(circuit, pick(8)));
        rank[std::size_t(i)] = i;
    }
    std::shuffle(rank.begin(), rank.end(), rng);
    for (int i = 0; i < gates; ++i) {
        TGate* gate = list[std::size_t(i)];
        const int arity = IsOneInputKind(gate->m_kind) ? 1 : 1 + pick(4);
        for (int k = 0; k < arity; ++k) {
            const int from = pick(gates);
            // Strictly lower rank rules out loops and self-links; the gate of rank 0 then gets
            // input elements alone.
            const bool allowed = loops || rank[std::size_t(from)] < rank[std::size_t(i)];
            if (allowed && pick(3) != 0) {
                AddTestLink(circuit, list[std::size_t(from)], gate);
            } else {
                AddTestLink(circuit, AddTestInput(circuit, pick(2)), gate);
            }
        }
    }
}
