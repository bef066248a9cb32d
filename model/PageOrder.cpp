/*
 * Sorts copies of the circuit's pointer lists, so the lists keep their own order. Sinks are the
 * gates left over once the source of every gate link has been collected.
 */
#include "PageOrder.h"

#include "TCircuit.h"

#include <algorithm>
#include <unordered_set>

namespace {

template <class T> std::vector<const T*> Sorted(std::vector<const T*> elements) {
    // Has to be a stable sort, or elements with the same centre could swap places.
    std::stable_sort(elements.begin(), elements.end(), [](const T* a, const T* b) {
        return a->m_y != b->m_y ? a->m_y < b->m_y : a->m_x < b->m_x;
    });
    return elements;
}

} // namespace

std::vector<const TInput*> InputsInPageOrder(const TCircuit& circuit) {
    return Sorted(std::vector<const TInput*>(circuit.Inputs().begin(), circuit.Inputs().end()));
}

std::vector<const TGate*> GatesInPageOrder(const TCircuit& circuit) {
    return Sorted(std::vector<const TGate*>(circuit.Gates().begin(), circuit.Gates().end()));
}

std::vector<const TGate*> SinkGatesInPageOrder(const TCircuit& circuit) {
    // A gate with no links at all is not in this set either, so it counts as an output.
    std::unordered_set<const TGate*> feeding;
    for (const TGateLink* link : circuit.GateLinks()) {
        feeding.insert(link->m_source);
    }
    std::vector<const TGate*> sinks;
    for (const TGate* gate : circuit.Gates()) {
        if (feeding.count(gate) == 0) {
            sinks.push_back(gate);
        }
    }
    return Sorted(std::move(sinks));
}
