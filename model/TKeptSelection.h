#pragma once

#include "TCircuitListener.h"

#include <unordered_set>

class TCircuit;
class TGate;
struct TInputLink;
struct TGateLink;

// The records of one circuit that may be selected, kept as the selection changes, so that
// deselecting everything, or finding the one selected element, touches only them and not
// every record. While the set is known, every record whose m_selected is 1 is in it; a few
// that were deselected since may be too, and leave at the next look. Records join when they
// are selected through Note, and when they are added or moved, since whoever adds or moves an
// element may select it too (an undo, a paste); they leave when they are removed. A selection
// made past these (Select All, a mark set by hand) makes the set unknown through Forget, and
// the next look walks every list once to know it again.
class TKeptSelection : public TCircuitListener {
public:
    explicit TKeptSelection(const TCircuit& circuit) : m_circuit(&circuit) {}

    void Note(TGate& element);
    void Note(TInputLink& link);
    void Note(TGateLink& link);
    void Forget();
    bool Known() const { return m_known; }

    // Calls visit with every selected record of the family, in no particular order; visit may
    // change any record's mark, and must not add or remove records.
    template <class F> void ForEachSelectedInput(F&& visit) { Visit(m_inputs, visit); }
    template <class F> void ForEachSelectedGate(F&& visit) { Visit(m_gates, visit); }
    template <class F> void ForEachSelectedInputLink(F&& visit) { Visit(m_inputLinks, visit); }
    template <class F> void ForEachSelectedGateLink(F&& visit) { Visit(m_gateLinks, visit); }
    // The selected input element, or gate, when it is the only selected one of its family.
    TGate* OnlySelectedInput();
    TGate* OnlySelectedGate();

    void Added(TGate& element) override;
    void Removing(TGate& element) override;
    void Removing(TInputLink& link) override;
    void Removing(TGateLink& link) override;
    void Moved(TGate& element) override;
    void CircuitGoing() override;

private:
    void Learn();
    std::unordered_set<TGate*>& FamilyOf(const TGate& element);
    template <class T> TGate* OnlyOne(std::unordered_set<T*>& records);
    template <class T, class F> void Visit(std::unordered_set<T*>& records, F&& visit) {
        Learn();
        for (auto at = records.begin(); at != records.end();) {
            if ((*at)->m_selected == 1) {
                visit(**at);
            }
            // What visit deselected, and what was deselected elsewhere, leaves.
            at = (*at)->m_selected == 1 ? std::next(at) : records.erase(at);
        }
    }

    const TCircuit* m_circuit;
    bool m_known = false;
    std::unordered_set<TGate*> m_inputs;
    std::unordered_set<TGate*> m_gates;
    std::unordered_set<TInputLink*> m_inputLinks;
    std::unordered_set<TGateLink*> m_gateLinks;
};
