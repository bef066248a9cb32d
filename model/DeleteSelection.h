#pragma once

#include <string>

class TCircuit;
class TDeleteListener;
class TKeptSelection;

// Caption of every refused-deletion message box.
inline constexpr const char* kDeleteErrorCaption = "Delete Error Message";

// What the Delete command did.
struct TDeleteVerdict {
    // Set when an element was refused because it still has links: show `message` in a box
    // with `caption`. What was removed before the refusal stays removed.
    bool refused = false;
    std::string message;
    std::string caption;
    int removedInputLinks = 0;
    int removedGateLinks = 0;
    int removedInputs = 0;
    int removedGates = 0;
};

// The Delete command, in four steps: the selected input link when it is the only selected
// one, the same for gate links, then every selected input element, then every selected gate,
// each in list order. A removed link lowers its target's input count and has the link ends
// laid out again. An element that still has links is refused, which ends the command. Every
// removal marks the circuit unsaved; nothing is renumbered and the compiled flag stays.
TDeleteVerdict DeleteSelection(TCircuit& circuit, TDeleteListener& listener);
// The same, finding the selection among the records that the kept selection holds (the
// editor's), instead of looking at every record's mark.
TDeleteVerdict DeleteSelection(TCircuit& circuit, TDeleteListener& listener,
                               TKeptSelection& selection);
