#include "DeleteSelection.h"

#include "TCircuit.h"
#include "TDeleteListener.h"

#include <unordered_set>
#include <vector>

namespace {

const char* const kInputHasLinks = "Input has links, remove them, first";
const char* const kGateHasLinks = "Gate has links, remove them, first";

template <class T> int FirstSelectedFrom(const TList<T>& list, int position) {
    for (; position < list.GetCount(); ++position) {
        if (list.GetAt(position)->m_selected == 1) {
            return position;
        }
    }
    return -1;
}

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

// Removes the selected elements of the family, first in list order first, until one still
// has links: false then, with the refusal in the verdict. The elements go out of the list
// together once each has been told of, so that a long selection costs one pass.
template <class T, class HasLinks>
bool RemoveSelectedElements(TCircuit& circuit, const TList<T>& list,
                            void (TCircuit::*remove)(const std::vector<int>&), HasLinks hasLinks,
                            const char* refusal, int& removed, TDeleteVerdict& verdict,
                            TDeleteListener& listener) {
    std::vector<int> positions;
    bool complete = true;
    for (int position = FirstSelectedFrom(list, 0); position >= 0;
         position = FirstSelectedFrom(list, position + 1)) {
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

} // namespace

TDeleteVerdict DeleteSelection(TCircuit& circuit, TDeleteListener& listener) {
    TDeleteVerdict verdict;
    if (circuit.CountSelectedInputLinks() == 1) {
        RemoveLink(circuit, circuit.InputLinks(), FirstSelectedFrom(circuit.InputLinks(), 0),
                   &TCircuit::RemoveInputLinkAt, listener);
        verdict.removedInputLinks = 1;
    }
    if (circuit.CountSelectedGateLinks() == 1) {
        RemoveLink(circuit, circuit.GateLinks(), FirstSelectedFrom(circuit.GateLinks(), 0),
                   &TCircuit::RemoveGateLinkAt, listener);
        verdict.removedGateLinks = 1;
    }

    const std::unordered_set<const TGate*> linked = LinkedElements(circuit);
    const auto inputHasLinks = [&](const TInput& input) { return linked.count(&input) != 0; };
    if (!RemoveSelectedElements(circuit, circuit.Inputs(), &TCircuit::RemoveInputsAt, inputHasLinks,
                                kInputHasLinks, verdict.removedInputs, verdict, listener)) {
        return verdict;
    }
    // A gate counts its inputs itself; the links are asked too, so that no link is ever left
    // pointing at a removed gate.
    const auto gateHasLinks = [&](const TGate& gate) {
        return gate.m_inputCount != 0 || linked.count(&gate) != 0;
    };
    RemoveSelectedElements(circuit, circuit.Gates(), &TCircuit::RemoveGatesAt, gateHasLinks,
                           kGateHasLinks, verdict.removedGates, verdict, listener);
    return verdict;
}
