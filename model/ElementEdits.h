#pragma once

#include "TKeptLinks.h"

#include <string>
#include <vector>

class TCircuit;
class TGate;
class TInput;
struct TInputLink;
struct TGateLink;

// Placing and moving input elements and gates: each function checks and applies one edit of
// the circuit and says what it did, so that the view only draws the outcome.

// An insert command: the next press in the view places the element of the placement code
// (0 to 7 a gate of that kind, kPlaceTrueInput, kPlaceFalseInput).
void ArmPlacement(TCircuit& circuit, int placementCode);
// The Link command: the next press and release in the view request a link.
void ArmLinkMode(TCircuit& circuit);

// What a press in place mode did.
struct TPlacement {
    // The new element (a TInput for an input code), for the caller to draw; nullptr when
    // nothing was placed.
    TGate* element = nullptr;
    // Set when the element was refused because its family has used up its identifiers: show
    // it to the user. Nothing changed.
    std::string refusal;
};

// A press in place mode at (x, y): adds the element the placement code names, centred at the
// press point, and leaves place mode with the circuit marked unsaved and not compiled. When
// the code places nothing, or the element is refused, nothing changes.
TPlacement PlaceElement(TCircuit& circuit, int x, int y);

// What one step of an element drag moves: the selected input element when it is the only
// selected one, and the selected gate when it is the only selected one (either may be null).
struct TDraggedElements {
    TInput* input = nullptr;
    TGate* gate = nullptr;
};
TDraggedElements ElementsMovedByDrag(const TCircuit& circuit);

// An arrow key moves every selected element this far: every selected input element, then
// every selected gate, each family in list order.
constexpr int kKeyMoveStep = 10;
std::vector<TGate*> ElementsMovedByKeys(const TCircuit& circuit);

// The links whose line changes when the element moves (TElementLinks), in list order, from
// the links the circuit keeps for the elements asked about lately: the steps of a drag after
// the first find them without walking every link.
TElementLinks LinksMovedWith(const TCircuit& circuit, const TGate& element);

// Puts the element's centre at (x, y) and brings its stored link ends along: the links into
// a gate end on its new left edge, moved up or down as far as the gate, and the gate links
// from it start at its new output pin; an input link's start follows its input element by
// itself. Marks the circuit unsaved, and tells the circuit's listeners of the element and its
// links before and after. Take the links of LinksMovedWith off the screen first, and draw them
// after.
void MoveElement(TCircuit& circuit, TGate& element, int x, int y);
