#pragma once

#include "TCircuitListener.h"

#include <array>
#include <cstdint>
#include <vector>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// How many links start or end at each input element and gate of one circuit, by identifier,
// kept as links come and go, so that Delete can tell whether an element is still linked
// without walking every link. Made from the lists when first asked and made again when the
// lists hold other numbers of records than it was told of (records appended past the edit
// functions). It cannot answer while two elements of a family share an identifier.
class TLinkCounts : public TCircuitListener {
public:
    explicit TLinkCounts(const TCircuit& circuit) : m_circuit(&circuit) {}

    // Whether any link starts or ends at the element; empty when the counts cannot tell.
    enum class TAnswer { Linked, Free, Unknown };
    TAnswer Ask(const TGate& element);

    void Added(TGate& element) override;
    void Added(TInputLink& link) override;
    void Added(TGateLink& link) override;
    void Removing(TGate& element) override;
    void Removing(TInputLink& link) override;
    void Removing(TGateLink& link) override;
    void CircuitGoing() override;

private:
    // One family's counts: by identifier - lowest, with whether an element has it now.
    struct TFamily {
        std::int64_t lowest = 0;
        std::vector<std::int32_t> links;
        std::vector<std::uint8_t> present;

        bool Holds(int id) const;
        std::int32_t& At(int id);
    };
    bool Current() const;
    void Build();
    bool Place(TFamily& family, int id);
    void Count(const TGate& element, int change);
    TFamily& FamilyOf(const TGate& element);

    const TCircuit* m_circuit;
    bool m_built = false;
    bool m_usable = false;
    std::array<TFamily, 2> m_families; // input elements, gates
    std::array<int, 4> m_seen{};       // records of each list, as told of
};
