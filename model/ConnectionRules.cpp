/*
 * Decides whether two elements may be joined and, if so, adds the link to the circuit. A request
 * comes as two points of the view or as two positions from the dialog, and each form has its own
 * judge, which finds the ends and tests the rules in a fixed order. The first rule broken picks
 * the message. The request functions then mark the structure changed if a link was added, and the
 * view's one also settles the mouse mode.
 */
#include "ConnectionRules.h"

#include "TCircuit.h"

#include <memory>

namespace {

const char* const kTwoInputs = "Links between two input values are not allowed";
const char* const kInputTaken = "The selected input value is already connected to a gate";
const char* const kInputTakenDialog =
    "The selected input value has already been joined with a logical gate. Please select "
    "another free input value or delete the existing link and try again";
const char* const kOneInputFull = "Only one input can be connected to this gate";
const char* const kSelfLink = "You cannot join a gate to itself";
const char* const kRecursive = "Recursive connections are not allowed";
const char* const kExists = "This link already exists";
// The 50 is spelled out here while IsGateFull tests kMaxGateInputs, so the two must be changed
// together.
const char* const kTooManyInputs =
    "A logical gate can have at most 50 inputs. Please choose another gate";

bool IsInputTaken(const TCircuit& circuit, const TInput& input) {
    return circuit.FindInputLinkBySource(input.m_id) >= 0;
}

bool IsOneInputGateFull(const TGate& gate) {
    return IsOneInputKind(gate.m_kind) && gate.m_inputCount == 1;
}

bool IsGateFull(const TGate& gate) {
    // Both limits trust m_inputCount instead of counting links, so it has to stay equal to the
    // number of links that end at the gate.
    return gate.m_inputCount >= kMaxGateInputs;
}

TLinkVerdict Refuse(const char* message, bool keepsLinkMode = false) {
    TLinkVerdict verdict;
    verdict.outcome = TLinkOutcome::Refused;
    verdict.message = message;
    verdict.keepsLinkMode = keepsLinkMode;
    return verdict;
}

// Records an added link (nullptr: there was no room, and nothing happened) and raises the
// target's input count.
template <class Link> TLinkVerdict Accept(Link* added, Link* TLinkVerdict::*slot, TGate& target) {
    TLinkVerdict verdict;
    if (!added) {
        return verdict;
    }
    verdict.*slot = added;
    verdict.outcome = TLinkOutcome::Accepted;
    verdict.target = &target;
    // Must come after the null test: counting a link that was not added would make the gate seem
    // full too early.
    ++target.m_inputCount;
    return verdict;
}

TLinkVerdict AddInputLink(TCircuit& circuit, TInput& source, TGate& target) {
    // Ownership goes into the circuit with the unique_ptr; the verdict only borrows the pointer
    // that comes back.
    return Accept(circuit.AddInputLink(std::make_unique<TInputLink>(&source, &target)),
                  &TLinkVerdict::inputLink, target);
}

TLinkVerdict AddGateLink(TCircuit& circuit, TGate& source, TGate& target) {
    return Accept(circuit.AddGateLink(std::make_unique<TGateLink>(&source, &target)),
                  &TLinkVerdict::gateLink, target);
}

// What lies under a point: an input element wins over a gate.
struct TEnd {
    TInput* input = nullptr;
    TGate* gate = nullptr;
};

// At most one pointer is set, and both stay null where the point hits nothing, so the caller can
// pick its case by testing them.
TEnd EndAt(const TCircuit& circuit, int x, int y) {
    TEnd end;
    const int input = circuit.FindInputAt(x, y);
    if (input >= 0) {
        end.input = circuit.Inputs().GetAt(input);
        return end;
    }
    const int gate = circuit.FindGateAt(x, y);
    if (gate >= 0) {
        end.gate = circuit.Gates().GetAt(gate);
    }
    return end;
}

TLinkVerdict ViewInputLink(TCircuit& circuit, TInput& input, TGate& gate) {
    // Tested first, so an input already linked to this very gate is reported as taken, even when
    // the gate is full as well.
    if (IsInputTaken(circuit, input)) {
        return Refuse(kInputTaken);
    }
    if (IsOneInputGateFull(gate)) {
        return Refuse(kOneInputFull);
    }
    if (IsGateFull(gate)) {
        return Refuse(kTooManyInputs);
    }
    return AddInputLink(circuit, input, gate);
}

TLinkVerdict ViewGateLink(TCircuit& circuit, TGate& source, TGate& target) {
    // Unlike in the dialog, a gate joined to itself gets no refusal here, and link mode stays on.
    if (&source == &target) {
        TLinkVerdict verdict;
        verdict.keepsLinkMode = true;
        return verdict;
    }
    // Asked with the ends swapped, as this concerns a link that already runs the other way; the
    // same direction is tested next. It is the only refusal that keeps link mode.
    if (circuit.GateLinkExists(target, source)) {
        return Refuse(kRecursive, true);
    }
    if (circuit.FindGateLink(source.m_id, target.m_id) >= 0) {
        return Refuse(kExists);
    }
    if (IsOneInputGateFull(target)) {
        return Refuse(kOneInputFull);
    }
    if (IsGateFull(target)) {
        return Refuse(kTooManyInputs);
    }
    return AddGateLink(circuit, source, target);
}

TLinkVerdict JudgeViewLink(TCircuit& circuit, int startX, int startY, int endX, int endY) {
    const TEnd start = EndAt(circuit, startX, startY);
    const TEnd end = EndAt(circuit, endX, endY);
    if (start.input && end.input) {
        return start.input == end.input ? TLinkVerdict{} : Refuse(kTwoInputs);
    }
    if (start.input && end.gate) {
        return ViewInputLink(circuit, *start.input, *end.gate);
    }
    if (start.gate && end.input) {
        // An input can only be a source, so a drag from gate to input is turned round and makes
        // the same link. Between two gates the direction of the drag decides which one feeds the
        // other.
        return ViewInputLink(circuit, *end.input, *start.gate);
    }
    if (start.gate && end.gate) {
        return ViewGateLink(circuit, *start.gate, *end.gate);
    }
    return {};
}

TLinkVerdict JudgeDialogLink(TCircuit& circuit, int sourcePosition, int targetPosition) {
    // Source positions count the gates first, then the inputs. With 4 gates and 3 inputs, 0 to 3
    // are gates and 4 to 6 are inputs, so source 5 is input 1; a target must be 0 to 3. Other
    // positions are turned away before GetAt is reached.
    const int gateCount = circuit.Gates().GetCount();
    const int sourceCount = gateCount + circuit.Inputs().GetCount();
    if (sourcePosition < 0 || sourcePosition >= sourceCount || targetPosition < 0 ||
        targetPosition >= gateCount) {
        return {};
    }
    TGate& target = *circuit.Gates().GetAt(targetPosition);
    if (sourcePosition >= gateCount) {
        TInput& input = *circuit.Inputs().GetAt(sourcePosition - gateCount);
        if (IsInputTaken(circuit, input)) {
            return Refuse(kInputTakenDialog);
        }
        if (IsGateFull(target)) {
            return Refuse(kTooManyInputs);
        }
        return AddInputLink(circuit, input, target);
    }
    TGate& source = *circuit.Gates().GetAt(sourcePosition);
    if (&source == &target) {
        return Refuse(kSelfLink);
    }
    if (circuit.FindGateLink(source.m_id, target.m_id) >= 0) {
        return Refuse(kExists);
    }
    if (IsGateFull(target)) {
        return Refuse(kTooManyInputs);
    }
    return AddGateLink(circuit, source, target);
}

} // namespace

TLinkVerdict RequestViewLink(TCircuit& circuit, int startX, int startY, int endX, int endY) {
    TLinkVerdict verdict = JudgeViewLink(circuit, startX, startY, endX, endY);
    if (verdict.outcome == TLinkOutcome::Accepted) {
        circuit.MarkStructureChanged();
    }
    // Reached after accepted links and refusals alike: the mouse goes back to selecting unless the
    // verdict asks to stay, which lets the user try another target at once.
    if (!verdict.keepsLinkMode) {
        circuit.SetMouseMode(kSelectMode);
        circuit.SetDragging(0);
    }
    return verdict;
}

// A link made in the dialog is an edit like one made by dragging.
TLinkVerdict RequestDialogLink(TCircuit& circuit, int sourcePosition, int targetPosition) {
    TLinkVerdict verdict = JudgeDialogLink(circuit, sourcePosition, targetPosition);
    if (verdict.outcome == TLinkOutcome::Accepted) {
        circuit.MarkStructureChanged();
    }
    return verdict;
}
