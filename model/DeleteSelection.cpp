#include "DeleteSelection.h"

#include "TCircuit.h"
#include "TDeleteListener.h"
#include "TKeptSelection.h"
#include "TLinkCounts.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

const char* const kInputHasLinks = "Input has links, remove them, first";
const char* const kGateHasLinks = "Gate has links, remove them, first";

// The positions of the selected records of a list, rising: from the marks of every record, or,
// when the selection is kept, from where those few records stand.
template <class T>
std::vector<int> SelectedPositions(const TList<T>& list, const std::vector<T*>* kept) {
    std::vector<int> positions;
    if (!kept) {
        int position = 0;
        for (const T* record : list) {
            if (record->m_selected == 1) {
                positions.push_back(position);
            }
            ++position;
        }
        return positions;
    }
    constexpr std::size_t kFew = 8;
    if (kept->size() <= kFew) {
        for (const T* record : *kept) {
            const auto found = std::find(list.begin(), list.end(), record);
            if (found != list.end()) {
                positions.push_back(int(found - list.begin()));
            }
        }
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    const std::unordered_set<const T*> wanted(kept->begin(), kept->end());
    int position = 0;
    for (const T* record : list) {
        if (wanted.count(record) != 0) {
            positions.push_back(position);
        }
        ++position;
    }
    return positions;
}

// The selected records of each family, when the selection is kept.
struct TKeptRecords {
    std::vector<TInput*> inputs;
    std::vector<TGate*> gates;
    std::vector<TInputLink*> inputLinks;
    std::vector<TGateLink*> gateLinks;

    explicit TKeptRecords(TKeptSelection& kept) {
        kept.ForEachSelectedInput(
            [&](TGate& input) { inputs.push_back(static_cast<TInput*>(&input)); });
        kept.ForEachSelectedGate([&](TGate& gate) { gates.push_back(&gate); });
        kept.ForEachSelectedInputLink([&](TInputLink& link) { inputLinks.push_back(&link); });
        kept.ForEachSelectedGateLink([&](TGateLink& link) { gateLinks.push_back(&link); });
    }
};

// Removes the link at the position with the bookkeeping a deleted link needs.
template <class TLink>
void RemoveLink(TCircuit& circuit, const TList<TLink>& links, int position,
                void (TCircuit::*remove)(int), TDeleteListener& listener) {
    TLink& link = *links.GetAt(position);
    TGate& target = *link.m_target;
    listener.BeforeRemoveLink(link);
    --target.m_inputCount;
    listener.AfterInputCountLowered(target);
    (circuit.*remove)(position);
    circuit.MarkStructureChanged();
    listener.BeforeLayout();
    circuit.LayoutLinkEnds();
    listener.AfterLayout();
}

// The elements that no deletion may take while links point at them. Steps 3 and 4 remove
// only elements without links, so the set stays true while they run.
std::unordered_set<const TGate*> LinkedElements(const TCircuit& circuit) {
    std::unordered_set<const TGate*> linked;
    for (const TInputLink* link : circuit.InputLinks()) {
        linked.insert(link->m_source);
        linked.insert(link->m_target);
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        linked.insert(link->m_source);
        linked.insert(link->m_target);
    }
    return linked;
}

// Whether links still point at the element: the circuit's counts say, or, when they cannot,
// the set of every linked element, made once.
class TLinkedElements {
public:
    explicit TLinkedElements(const TCircuit& circuit) : m_circuit(circuit) {}

    bool Has(const TGate& element) {
        const TLinkCounts::TAnswer answer = m_circuit.LinkCounts().Ask(element);
        if (answer != TLinkCounts::TAnswer::Unknown) {
            return answer == TLinkCounts::TAnswer::Linked;
        }
        if (!m_linked) {
            m_linked = LinkedElements(m_circuit);
        }
        return m_linked->count(&element) != 0;
    }

private:
    const TCircuit& m_circuit;
    std::optional<std::unordered_set<const TGate*>> m_linked;
};

// Removes the selected elements of the family, first in list order first, until one still
// has links: false then, with the refusal in the verdict. The elements go out of the list
// together once each has been told of, so that a long selection costs one pass.
template <class T, class HasLinks>
bool RemoveSelectedElements(TCircuit& circuit, const TList<T>& list,
                            const std::vector<int>& selected,
                            void (TCircuit::*remove)(const std::vector<int>&), HasLinks hasLinks,
                            const char* refusal, int& removed, TDeleteVerdict& verdict,
                            TDeleteListener& listener) {
    std::vector<int> positions;
    bool complete = true;
    for (const int position : selected) {
        T& element = *list.GetAt(position);
        if (hasLinks(element)) {
            verdict.refused = true;
            verdict.message = refusal;
            verdict.caption = kDeleteErrorCaption;
            complete = false;
            break;
        }
        listener.BeforeRemoveElement(element);
        positions.push_back(position);
    }
    if (!positions.empty()) {
        (circuit.*remove)(positions);
        circuit.MarkStructureChanged();
        removed += int(positions.size());
    }
    return complete;
}

TDeleteVerdict Delete(TCircuit& circuit, TDeleteListener& listener, TKeptSelection* kept) {
    TDeleteVerdict verdict;
    // The links first: each removal lays the ends out again, which selects nothing.
    std::optional<TKeptRecords> records;
    if (kept) {
        records.emplace(*kept);
    }
    const auto only = [](const std::vector<int>& positions) {
        return positions.size() == 1 ? positions.front() : -1;
    };
    if (const int position =
            only(SelectedPositions(circuit.InputLinks(), records ? &records->inputLinks : nullptr));
        position >= 0) {
        RemoveLink(circuit, circuit.InputLinks(), position, &TCircuit::RemoveInputLinkAt, listener);
        verdict.removedInputLinks = 1;
    }
    if (const int position =
            only(SelectedPositions(circuit.GateLinks(), records ? &records->gateLinks : nullptr));
        position >= 0) {
        RemoveLink(circuit, circuit.GateLinks(), position, &TCircuit::RemoveGateLinkAt, listener);
        verdict.removedGateLinks = 1;
    }

    TLinkedElements linked(circuit);
    const auto inputHasLinks = [&](const TInput& input) { return linked.Has(input); };
    if (!RemoveSelectedElements(
            circuit, circuit.Inputs(),
            SelectedPositions(circuit.Inputs(), records ? &records->inputs : nullptr),
            &TCircuit::RemoveInputsAt, inputHasLinks, kInputHasLinks, verdict.removedInputs,
            verdict, listener)) {
        return verdict;
    }
    // A gate counts its inputs itself; the links are asked too, so that no link is ever left
    // pointing at a removed gate.
    const auto gateHasLinks = [&](const TGate& gate) {
        return gate.m_inputCount != 0 || linked.Has(gate);
    };
    RemoveSelectedElements(circuit, circuit.Gates(),
                           SelectedPositions(circuit.Gates(), records ? &records->gates : nullptr),
                           &TCircuit::RemoveGatesAt, gateHasLinks, kGateHasLinks,
                           verdict.removedGates, verdict, listener);
    return verdict;
}

} // namespace

TDeleteVerdict DeleteSelection(TCircuit& circuit, TDeleteListener& listener) {
    return Delete(circuit, listener, nullptr);
}

TDeleteVerdict DeleteSelection(TCircuit& circuit, TDeleteListener& listener,
                               TKeptSelection& selection) {
    return Delete(circuit, listener, &selection);
}
