#pragma once

#include "CircuitBuilder.h"

#include <algorithm>
#include <random>
#include <vector>

// A random circuit whose gate list runs against its signal flow in random places: a gate
// takes its gate inputs from gates of lower rank, a random order. With `loops`, from any gate,
// so loops (and gates linked to themselves) appear.
inline void BuildRandom(TCircuit& c, std::mt19937& rng, int gates, bool loops) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<TGate*> list;
    std::vector<int> rank(static_cast<std::size_t>(gates));
    for (int i = 0; i < gates; ++i) {
        list.push_back(AddTestGate(c, pick(8)));
        rank[std::size_t(i)] = i;
    }
    std::shuffle(rank.begin(), rank.end(), rng);
    for (int i = 0; i < gates; ++i) {
        TGate* gate = list[std::size_t(i)];
        const int arity = IsOneInputKind(gate->m_kind) ? 1 : 1 + pick(4);
        for (int k = 0; k < arity; ++k) {
            const int from = pick(gates);
            const bool allowed = loops || rank[std::size_t(from)] < rank[std::size_t(i)];
            if (allowed && pick(3) != 0) {
                LinkTest(c, list[std::size_t(from)], gate);
            } else {
                LinkTest(c, AddTestInput(c, pick(2)), gate);
            }
        }
    }
}
