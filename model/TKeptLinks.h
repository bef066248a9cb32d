#pragma once

#include "TCircuitListener.h"

#include <array>
#include <unordered_map>
#include <vector>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// The links whose line changes when an element moves: the input links that leave an input
// element; for a gate, the input links that end at it and the gate links that start or end
// at it (a link from the gate to itself once). Each in list order.
struct TElementLinks {
    std::vector<TInputLink*> inputLinks;
    std::vector<TGateLink*> gateLinks;
};

// The links of the elements asked about lately, kept as links come and go, so that each step
// of a drag finds the dragged element's links without walking every link. An element's links
// are found by one walk when it is first asked about, and again after a link was put in the
// middle of a list at one of its ends (its order among the others is not known then). All are
// found again when the lists hold other numbers of links than it was told of (links appended
// past the edit functions).
class TKeptLinks : public TCircuitListener {
public:
    explicit TKeptLinks(const TCircuit& circuit) : m_circuit(&circuit) {}

    // The element's links, in list order; valid until the next change of the circuit.
    const TElementLinks& Of(const TGate& element);
    // Whether the element's links are kept now, so that Of walks no list.
    bool Holds(const TGate& element) const;
    // Lets every element's links go: each is found by a walk when next asked about.
    void LetGo();

    void Added(TGate& element) override;
    void Added(TInputLink& link) override;
    void Added(TGateLink& link) override;
    void Removing(TGate& element) override;
    void Removing(TInputLink& link) override;
    void Removing(TGateLink& link) override;
    void CircuitGoing() override;

private:
    bool Current() const;
    template <class TLink> void Add(TLink& link);
    template <class TLink> void Remove(TLink& link);

    const TCircuit* m_circuit;
    std::unordered_map<const TGate*, TElementLinks> m_links;
    std::array<int, 2> m_seen{}; // input links, gate links, as told of
};
