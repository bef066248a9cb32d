/*
 * Carries out the view's edits on a circuit. Arming stores a mode, the dragging flag and, for
 * placement, an insert kind in the circuit; PlaceElement reads that kind and resets all three once
 * an element has been added. ElementsMovedByDrag and ElementsMovedByKeys change nothing and just
 * pick elements by their selection marks. MoveElement does the moving: it writes the new centre
 * and link ends between two rounds of notices to the circuit's listeners.
 */
#include "ElementEdits.h"

#include "ConnectionRules.h"
#include "ElementGeometry.h"
#include "TCircuit.h"

#include <memory>

namespace {

// A second marked record ends the walk, so no selection and a multiple selection both give
// nullptr.
template <class T> T* OnlySelected(const TList<T>& list) {
    T* selected = nullptr;
    for (T* member : list) {
        if (member->m_selected != 1) {
            continue;
        }
        if (selected) {
            return nullptr;
        }
        selected = member;
    }
    return selected;
}

// Adds behind what the vector already holds, so the order of the calls decides which family comes
// first.
template <class T> void AppendSelected(const TList<T>& list, std::vector<TGate*>& elements) {
    for (T* member : list) {
        if (member->m_selected == 1) {
            elements.push_back(member);
        }
    }
}

// The element joins the circuit at its place, so that the circuit's listeners see it there.
template <class T> std::unique_ptr<T> PlacedAt(std::unique_ptr<T> element, int x, int y) {
    element->m_x = x;
    element->m_y = y;
    return element;
}

// Gives nullptr both for a code that names no element and for a refused one; PlacementRefusal
// tells the two apart from the code.
TGate* AddPlacedElement(TCircuit& circuit, int placementCode, int x, int y) {
    if (IsGateKind(placementCode)) {
        return circuit.AddGate(PlacedAt(std::make_unique<TGate>(placementCode), x, y));
    }
    if (placementCode == kPlaceTrueInput || placementCode == kPlaceFalseInput) {
        const int value = placementCode == kPlaceTrueInput ? kTrue : kFalse;
        return circuit.AddInput(PlacedAt(std::make_unique<TInput>(value), x, y));
    }
    // kPlaceNothing is 8, one past the last gate kind, so it ends up here.
    return nullptr;
}

// Why a placement code that names an element placed nothing: AddGate and AddInput refuse
// only when the family's identifiers are used up. Empty for codes that place nothing.
std::string PlacementRefusal(int placementCode) {
    if (IsGateKind(placementCode)) {
        return "No more gates can be added to this circuit: a gate already has the largest "
               "identifier, " +
               std::to_string(kLargestElementId);
    }
    if (placementCode == kPlaceTrueInput || placementCode == kPlaceFalseInput) {
        return "No more input values can be added to this circuit: an input value already has "
               "the largest identifier, " +
               std::to_string(kLargestElementId);
    }
    return {};
}

} // namespace

void ArmPlacement(TCircuit& circuit, int placementCode) {
    circuit.SetInsertKind(placementCode);
    circuit.SetMouseMode(kPlaceMode);
    circuit.SetDragging(1);
}

void ArmLinkMode(TCircuit& circuit) {
    circuit.SetMouseMode(kLinkMode);
    circuit.SetDragging(1);
}

TPlacement PlaceElement(TCircuit& circuit, int x, int y) {
    const int code = circuit.GetInsertKind();
    TGate* element = AddPlacedElement(circuit, code, x, y);
    // The mode, insert kind and dragging flag stay as they were on this path.
    if (!element) {
        return TPlacement{nullptr, PlacementRefusal(code)};
    }
    // One arming places one element: until the next ArmPlacement, a further call finds
    // kPlaceNothing and returns an empty placement.
    circuit.SetInsertKind(kPlaceNothing);
    circuit.SetMouseMode(kSelectMode);
    circuit.SetDragging(0);
    circuit.MarkStructureChanged();
    return TPlacement{element, {}};
}

// Each family is judged by itself: one selected input element beside three selected gates gives
// that input and a null gate.
TDraggedElements ElementsMovedByDrag(const TCircuit& circuit) {
    return TDraggedElements{OnlySelected(circuit.Inputs()), OnlySelected(circuit.Gates())};
}

std::vector<TGate*> ElementsMovedByKeys(const TCircuit& circuit) {
    std::vector<TGate*> elements;
    AppendSelected(circuit.Inputs(), elements);
    AppendSelected(circuit.Gates(), elements);
    return elements;
}

TElementLinks LinksMovedWith(const TCircuit& circuit, const TGate& element) {
    return circuit.KeptLinks().Of(element);
}

namespace {

// Tells the listeners that the element and the links that go with it move, or have moved.
template <class Tell>
void TellMoves(const TCircuit& circuit, TGate& element, const TElementLinks& links, Tell tell) {
    // An input element is told of as a TGate, its static type here, while links are told of by
    // their own types.
    circuit.Notify([&](TCircuitListener& listener) {
        tell(listener, element);
        for (TInputLink* link : links.inputLinks) {
            tell(listener, *link);
        }
        for (TGateLink* link : links.gateLinks) {
            tell(listener, *link);
        }
    });
}

} // namespace

void MoveElement(TCircuit& circuit, TGate& element, int x, int y) {
    // Collected once, so that both rounds of notices name the same links.
    const TElementLinks links = LinksMovedWith(circuit, element);
    TellMoves(circuit, element, links, [](TCircuitListener& l, auto& record) { l.Moving(record); });
    // Must be taken before m_y is overwritten. A gate going from (100, 100) to (130, 110) has dy
    // 10: its incoming links end at x 98, 10 lower, and its outgoing ones start at (162, 103).
    const int dy = y - element.m_y;
    element.m_x = x;
    element.m_y = y;
    circuit.SetSaved(0);
    if (!element.IsInput()) {
        // The input links of a gate are those that end at it.
        for (TInputLink* link : links.inputLinks) {
            link->m_endX = x + kInputPinDx;
            // Shifted instead of recomputed, because the pin's row depends on the gate's inputs,
            // which a move leaves alone.
            link->m_endY += dy;
        }
        for (TGateLink* link : links.gateLinks) {
            if (link->m_source == &element) {
                link->m_startX = x + kOutputPinDx;
                link->m_startY = y + kOutputPinDy;
            }
            if (link->m_target == &element) {
                link->m_endX = x + kInputPinDx;
                link->m_endY += dy;
            }
        }
    }
    TellMoves(circuit, element, links, [](TCircuitListener& l, auto& record) { l.Moved(record); });
}
