/*
 * Gives the model tests a set of identifier numberings and a random circuit with faults to try
 * them on. A test builds a circuit first and then renumbers it, since Renumber overwrites the
 * identifiers of the elements already in the lists.
 */
#include "Numberings.h"

#include "CircuitBuilder.h"
#include "RandomCircuit.h"
#include "TCircuit.h"

#include <climits>

const std::vector<TNumbering>& Numberings() {
    // For four records, "backwards with gaps" gives 12, 9, 6, 3. "Sparse" stays within int up to
    // position 2147.
    static const std::vector<TNumbering> numberings = {
        {"one up", [](int position, int) { return position + 1; }},
        {"backwards with gaps", [](int position, int count) { return 3 * (count - position); }},
        {"sparse", [](int position, int) { return 7 + position * 1000003; }},
        {"negative", [](int position, int) { return -5 - position; }},
        {"extremes",
         [](int position, int) {
             // Positions 0 to 3 give INT_MIN, INT_MAX - 1, INT_MIN + 2, INT_MAX - 3.
             return position % 2 == 0 ? INT_MIN + position : INT_MAX - position;
         }},
        {"pairs share one", [](int position, int) { return position / 2 + 1; }},
        {"all the same", [](int, int) { return 1; }},
    };
    return numberings;
}

void Renumber(TCircuit& circuit, const TNumbering& numbering) {
    const int inputs = circuit.Inputs().GetCount();
    int position = 0;
    for (TInput* input : circuit.Inputs()) {
        input->m_id = numbering.id(position++, inputs);
    }
    const int gates = circuit.Gates().GetCount();
    // Gates count from 0 again, so a gate and an input element may share an identifier.
    position = 0;
    for (TGate* gate : circuit.Gates()) {
        gate->m_id = numbering.id(position++, gates);
    }
}

void BuildRandomWithFaults(TCircuit& circuit, std::mt19937& rng, int gates) {
    BuildRandom(circuit, rng, gates, false);
    // Gives 0 to n - 1; n must not be 0, hence the guards in the link loop below.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int i = 0; i < gates / 4; ++i) {
        AddTestInput(circuit, pick(2));
    }
    const int inputs = circuit.Inputs().GetCount();
    for (int i = 0; i < gates / 4 && inputs > 0 && gates > 0; ++i) {
        AddTestLink(circuit, circuit.Inputs().GetAt(pick(inputs)),
                    circuit.Gates().GetAt(pick(gates)));
    }
    for (TInput* input : circuit.Inputs()) {
        input->m_x = pick(2000);
        input->m_y = pick(2000);
    }
    for (TGate* gate : circuit.Gates()) {
        gate->m_x = pick(2000);
        gate->m_y = pick(2000);
    }
}
