/*
 * Holds four sets of record pointers, one per family, which are empty while m_known is false.
 * Learn fills them from the circuit's lists, Note adds to them from then on, and the Removing
 * overrides take a record out so that no set keeps a pointer to it. Looks at the selection go
 * through Visit, which calls Learn first and drops unmarked records as it passes.
 */
#include "TKeptSelection.h"

#include "TCircuit.h"

namespace {

template <class T, class S> void CollectSelected(const TList<T>& list, S& records) {
    for (T* record : list) {
        if (record->m_selected == 1) {
            records.insert(record);
        }
    }
}

} // namespace

void TKeptSelection::Note(TGate& element) {
    // Nothing is noted while the set is unknown: Learn will find the record by its mark.
    if (m_known) {
        FamilyOf(element).insert(&element);
    }
}

void TKeptSelection::Note(TInputLink& link) {
    if (m_known) {
        m_inputLinks.insert(&link);
    }
}

void TKeptSelection::Note(TGateLink& link) {
    if (m_known) {
        m_gateLinks.insert(&link);
    }
}

void TKeptSelection::Forget() {
    m_known = false;
    m_inputs.clear();
    m_gates.clear();
    m_inputLinks.clear();
    m_gateLinks.clear();
}

void TKeptSelection::Learn() {
    // Without a circuit the sets stay empty, so a look visits nothing.
    if (m_known || !m_circuit) {
        return;
    }
    CollectSelected(m_circuit->Inputs(), m_inputs);
    CollectSelected(m_circuit->Gates(), m_gates);
    CollectSelected(m_circuit->InputLinks(), m_inputLinks);
    CollectSelected(m_circuit->GateLinks(), m_gateLinks);
    m_known = true;
}

std::unordered_set<TGate*>& TKeptSelection::FamilyOf(const TGate& element) {
    return element.IsInput() ? m_inputs : m_gates;
}

template <class T> TGate* TKeptSelection::OnlyOne(std::unordered_set<T*>& records) {
    TGate* only = nullptr;
    int count = 0;
    Visit(records, [&](T& record) {
        only = &record;
        ++count;
    });
    // With several selected, only holds the last one visited, so the count decides; none or
    // several give null.
    return count == 1 ? only : nullptr;
}

TGate* TKeptSelection::OnlySelectedInput() {
    return OnlyOne(m_inputs);
}

TGate* TKeptSelection::OnlySelectedGate() {
    return OnlyOne(m_gates);
}

void TKeptSelection::Added(TGate& element) {
    Note(element);
}

void TKeptSelection::Moved(TGate& element) {
    Note(element);
}

void TKeptSelection::Removing(TGate& element) {
    FamilyOf(element).erase(&element);
}

void TKeptSelection::Removing(TInputLink& link) {
    m_inputLinks.erase(&link);
}

void TKeptSelection::Removing(TGateLink& link) {
    m_gateLinks.erase(&link);
}

void TKeptSelection::CircuitGoing() {
    Forget();
    m_circuit = nullptr;
}
