/*
 * Copies the selected part of a circuit to text, removes it, and puts such a text back into a
 * circuit as new elements. Cutting writes the text first and then removes the selection; pasting
 * reads the text into a circuit of its own, checks that it fits, and only then changes the target
 * circuit. Links travel only when both their elements do. Both edits run between a history's Begin
 * and End, which also yields the area that changed. The gates' input counts are kept by hand here,
 * in step with each link added or removed.
 */
#include "CircuitPiece.h"

#include "CircuitReader.h"
#include "CircuitText.h"
#include "PaintedArea.h"
#include "SelectionEdits.h"
#include "TCircuit.h"
#include "TEditHistory.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Starts from 0, so an empty list gives 0 and the first identifier handed out after it is 1.
template <class T> int LargestIdOf(const TList<T>& list) {
    int largest = 0;
    for (const T* record : list) {
        largest = std::max(largest, record->m_id);
    }
    return largest;
}

template <class T> void PlaceCopy(const T& from, T& copy, int id, int dx, int dy) {
    copy.m_id = id;
    copy.m_x = from.m_x + dx;
    copy.m_y = from.m_y + dy;
}

} // namespace

// Builds a separate circuit from copies of the selected elements and writes that out, leaving the
// given circuit as it is. Elements keep their identifiers and positions. An empty string means
// that nothing was selected, which CutSelection relies on to stop early.
std::string SelectedPieceText(const TCircuit& circuit, const std::string& title) {
    TCircuit piece;
    // From each selected element to its copy, for inputs and gates alike, so that a link can find
    // its new ends whatever their kind.
    std::unordered_map<const TGate*, TGate*> copies;
    for (const TInput* input : circuit.Inputs()) {
        if (input->m_selected == 1) {
            auto copy = std::make_unique<TInput>(input->m_value);
            PlaceCopy(*input, *copy, input->m_id, 0, 0);
            copies.emplace(input, piece.AppendInput(std::move(copy)));
        }
    }
    for (const TGate* gate : circuit.Gates()) {
        if (gate->m_selected == 1) {
            auto copy = std::make_unique<TGate>(gate->m_kind);
            PlaceCopy(*gate, *copy, gate->m_id, 0, 0);
            copies.emplace(gate, piece.AppendGate(std::move(copy)));
        }
    }
    if (copies.empty()) {
        return {};
    }
    const auto copyOf = [&copies](const TGate* element) {
        const auto found = copies.find(element);
        return found == copies.end() ? nullptr : found->second;
    };
    for (const TInputLink* link : circuit.InputLinks()) {
        TGate* source = copyOf(link->m_source);
        TGate* target = copyOf(link->m_target);
        // A link with one end outside the selection is left out, since the piece holds nothing to
        // join it to.
        if (source && target) {
            auto copy = std::make_unique<TInputLink>(static_cast<TInput*>(source), target);
            // Links are numbered afresh from 1: the count is read before the append, so the first
            // copy gets 0 + 1.
            copy->m_id = piece.InputLinks().GetCount() + 1;
            copy->m_endX = link->m_endX;
            copy->m_endY = link->m_endY;
            // Only links that are carried over count: a gate fed by three links, two of them from
            // selected elements, gains 2 here.
            ++target->m_inputCount;
            piece.AppendInputLink(std::move(copy));
        }
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        TGate* source = copyOf(link->m_source);
        TGate* target = copyOf(link->m_target);
        if (source && target) {
            auto copy = std::make_unique<TGateLink>(source, target);
            copy->m_id = piece.GateLinks().GetCount() + 1;
            copy->m_startX = link->m_startX;
            copy->m_startY = link->m_startY;
            copy->m_endX = link->m_endX;
            copy->m_endY = link->m_endY;
            ++target->m_inputCount;
            piece.AppendGateLink(std::move(copy));
        }
    }
    return CircuitText(piece, title);
}

namespace {

// The positions of the links of a family that touch a removed element; each target loses the
// input, the removed gates too, so that what each gate counted can be told back.
template <class T>
std::vector<int> LinksTouching(const TList<T>& links,
                               const std::unordered_set<const TGate*>& gone) {
    // Changes the input counts as well as collecting positions, so it must run exactly once for
    // each removal. The positions come out rising.
    std::vector<int> positions;
    int position = 0;
    for (T* link : links) {
        // One test for both ends, so a link between two removed elements is listed once and lowers
        // its target's count once.
        if (gone.count(link->m_source) != 0 || gone.count(link->m_target) != 0) {
            positions.push_back(position);
            --link->m_target->m_inputCount;
        }
        ++position;
    }
    return positions;
}

// Positions refer to the list as it stands at the call, in rising order, so they must be used
// before that list changes.
template <class T> std::vector<int> SelectedPositions(const TList<T>& list) {
    std::vector<int> positions;
    int position = 0;
    for (const T* record : list) {
        if (record->m_selected == 1) {
            positions.push_back(position);
        }
        ++position;
    }
    return positions;
}

} // namespace

// Returns how many elements were removed, links not counted; with nothing selected it returns 0
// and leaves the circuit untouched.
int RemoveSelection(TCircuit& circuit) {
    std::unordered_set<const TGate*> gone;
    for (const TInput* input : circuit.Inputs()) {
        if (input->m_selected == 1) {
            gone.insert(input);
        }
    }
    for (const TGate* gate : circuit.Gates()) {
        if (gate->m_selected == 1) {
            gone.insert(gate);
        }
    }
    if (gone.empty()) {
        return 0;
    }
    // Links go before elements: each link points at its two elements, and LinksTouching reads and
    // lowers the target through that pointer, so the elements must still exist.
    circuit.RemoveInputLinksAt(LinksTouching(circuit.InputLinks(), gone));
    circuit.RemoveGateLinksAt(LinksTouching(circuit.GateLinks(), gone));
    circuit.RemoveInputsAt(SelectedPositions(circuit.Inputs()));
    circuit.RemoveGatesAt(SelectedPositions(circuit.Gates()));
    circuit.LayoutLinkEnds();
    circuit.MarkStructureChanged();
    return int(gone.size());
}

// Text that reads correctly but holds no element is turned down too, so a piece accepted here has
// a real anchor.
bool ReadPiece(const std::string& text, TCircuit& piece) {
    if (ReadCircuit(text, piece) != 1) {
        return false;
    }
    return piece.Inputs().GetCount() + piece.Gates().GetCount() > 0;
}

// The topmost element's position, the leftmost of them on a tie. With elements at (40,10), (20,10)
// and (5,30) the anchor goes to (40,10), then (20,10), and stays there. An empty piece would leave
// both coordinates at the largest int, so callers need at least one element.
TPiecePoint PieceAnchor(const TCircuit& piece) {
    TPiecePoint anchor{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    const auto consider = [&anchor](const TGate& element) {
        if (element.m_y < anchor.y || (element.m_y == anchor.y && element.m_x < anchor.x)) {
            anchor = TPiecePoint{element.m_x, element.m_y};
        }
    };
    for (const TInput* input : piece.Inputs()) {
        consider(*input);
    }
    for (const TGate* gate : piece.Gates()) {
        consider(*gate);
    }
    return anchor;
}

// Gives the reason as a message, or an empty string when the piece fits. It changes neither
// circuit, so it can be asked before an edit begins.
std::string PasteRefusal(const TCircuit& circuit, const TCircuit& piece) {
    const std::string largest = std::to_string(kLargestElementId);
    // PastePiece numbers upwards from the largest identifier in use and fills no gaps, so only the
    // room above it counts: with 7 identifiers left, 7 inputs fit and 8 are refused. Subtracting
    // from the limit avoids a sum that could overflow.
    if (piece.Inputs().GetCount() > kLargestElementId - LargestIdOf(circuit.Inputs())) {
        return "The piece cannot be pasted: its input values would pass the largest identifier, " +
               largest;
    }
    if (piece.Gates().GetCount() > kLargestElementId - LargestIdOf(circuit.Gates())) {
        return "The piece cannot be pasted: its gates would pass the largest identifier, " +
               largest;
    }
    // Inputs are counted from the piece's own links. Pasted links join only pasted elements, so no
    // gate already in the circuit can gain an input.
    std::unordered_map<const TGate*, int> inputs;
    int most = 0;
    for (const TInputLink* link : piece.InputLinks()) {
        most = std::max(most, ++inputs[link->m_target]);
    }
    for (const TGateLink* link : piece.GateLinks()) {
        most = std::max(most, ++inputs[link->m_target]);
    }
    if (most > kMaxGateInputs) {
        return "The piece cannot be pasted: a gate in it would have more than " +
               std::to_string(kMaxGateInputs) + " inputs";
    }
    return {};
}

// Expects a piece that PasteRefusal let through; nothing here checks the limits again. The copies
// go to the end of each list, shifted by dx and dy, and end up as the selection.
TPasted PastePiece(TCircuit& circuit, const TCircuit& piece, int dx, int dy) {
    const int firstInput = circuit.Inputs().GetCount();
    const int firstGate = circuit.Gates().GetCount();
    // Where each piece element's copy will stand in the circuit. Inputs and gates share the map
    // but count in separate lists: with 3 inputs already there, two pasted ones get 3 and 4.
    std::unordered_map<const TGate*, int> positionOf;
    TCircuit::TPlaced<TInput> inputs;
    int id = LargestIdOf(circuit.Inputs());
    for (const TInput* input : piece.Inputs()) {
        auto copy = std::make_unique<TInput>(input->m_value);
        PlaceCopy(*input, *copy, ++id, dx, dy);
        positionOf.emplace(input, firstInput + int(inputs.size()));
        inputs.emplace_back(firstInput + int(inputs.size()), std::move(copy));
    }
    TCircuit::TPlaced<TGate> gates;
    id = LargestIdOf(circuit.Gates());
    for (const TGate* gate : piece.Gates()) {
        auto copy = std::make_unique<TGate>(gate->m_kind);
        PlaceCopy(*gate, *copy, ++id, dx, dy);
        positionOf.emplace(gate, firstGate + int(gates.size()));
        gates.emplace_back(firstGate + int(gates.size()), std::move(copy));
    }
    // The elements must be in the circuit before the links are made, because the loops below fetch
    // both ends from its lists by position.
    circuit.InsertInputs(std::move(inputs));
    circuit.InsertGates(std::move(gates));

    TCircuit::TPlaced<TInputLink> inputLinks;
    for (const TInputLink* link : piece.InputLinks()) {
        // An end that is not among the piece's elements makes at() throw. The target's position is
        // looked up in the gate list, so an input link must lead to a gate.
        TInput* source = circuit.Inputs().GetAt(positionOf.at(link->m_source));
        TGate* target = circuit.Gates().GetAt(positionOf.at(link->m_target));
        auto copy = std::make_unique<TInputLink>(source, target);
        // New links wait in the vector until both loops are done, so the list's count stands still
        // and the vector's size supplies the step: 5 links present give positions 5, 6 and
        // identifiers 6, 7.
        const int position = circuit.InputLinks().GetCount() + int(inputLinks.size());
        copy->m_id = position + 1;
        copy->m_endX = link->m_endX + dx;
        copy->m_endY = link->m_endY + dy;
        copy->m_drawn = 1;
        ++target->m_inputCount;
        inputLinks.emplace_back(position, std::move(copy));
    }
    TCircuit::TPlaced<TGateLink> gateLinks;
    for (const TGateLink* link : piece.GateLinks()) {
        TGate* source = circuit.Gates().GetAt(positionOf.at(link->m_source));
        TGate* target = circuit.Gates().GetAt(positionOf.at(link->m_target));
        auto copy = std::make_unique<TGateLink>(source, target);
        const int position = circuit.GateLinks().GetCount() + int(gateLinks.size());
        copy->m_id = position + 1;
        copy->m_startX = link->m_startX + dx;
        copy->m_startY = link->m_startY + dy;
        copy->m_endX = link->m_endX + dx;
        copy->m_endY = link->m_endY + dy;
        copy->m_drawn = 1;
        ++target->m_inputCount;
        gateLinks.emplace_back(position, std::move(copy));
    }
    circuit.InsertInputLinks(std::move(inputLinks));
    circuit.InsertGateLinks(std::move(gateLinks));
    circuit.LayoutLinkEnds();
    circuit.MarkStructureChanged();

    // Everything from the old counts onwards is new, since the copies were placed at the ends of
    // the lists.
    std::vector<TGate*> pasted;
    for (int position = firstInput; position < circuit.Inputs().GetCount(); ++position) {
        pasted.push_back(circuit.Inputs().GetAt(position));
    }
    for (int position = firstGate; position < circuit.Gates().GetCount(); ++position) {
        pasted.push_back(circuit.Gates().GetAt(position));
    }
    return TPasted{int(pasted.size()), SelectOnly(circuit, pasted)};
}

namespace {

std::string CountedElements(const char* what, int count) {
    return std::string(what) + " of " + std::to_string(count) +
           (count == 1 ? " element" : " elements");
}

} // namespace

// The text is taken before anything is removed. When it is empty the function returns before
// Begin, so no step is started in the history.
TCutOutcome CutSelection(TCircuit& circuit, TEditHistory* history, const std::string& title) {
    TCutOutcome outcome;
    outcome.text = SelectedPieceText(circuit, title);
    if (outcome.text.empty()) {
        return outcome;
    }
    // Without a history of its own, the circuit is watched for the area only.
    TEditHistory watch;
    if (!history) {
        watch.Attach(circuit);
        history = &watch;
    }
    history->Begin("Cut");
    outcome.elements = RemoveSelection(circuit);
    // The count is known only after the removal, so the step starts under a plain name and gets
    // its full one, such as "Cut of 1 element", before it ends.
    history->Rename(CountedElements("Cut", outcome.elements));
    outcome.area = history->End();
    return outcome;
}

// Unreadable or empty text returns the outcome as it was constructed, and a refusal adds its
// message; in both cases the circuit has not been touched.
TPasteOutcome PasteText(TCircuit& circuit, TEditHistory* history, const std::string& text,
                        const TPiecePoint* at, int offset) {
    TPasteOutcome outcome;
    TCircuit piece;
    if (!ReadPiece(text, piece)) {
        return outcome;
    }
    outcome.refusal = PasteRefusal(circuit, piece);
    if (!outcome.refusal.empty()) {
        outcome.result = TPasteOutcome::Refused;
        return outcome;
    }
    // A given point takes precedence over the offset and receives the anchor: with the anchor at
    // (20,10) and the point at (100,50) the shift is (80,40), so an element at (40,10) lands at
    // (120,50).
    int dx = offset;
    int dy = offset;
    if (at) {
        const TPiecePoint anchor = PieceAnchor(piece);
        dx = at->x - anchor.x;
        dy = at->y - anchor.y;
    }
    TEditHistory watch;
    if (!history) {
        watch.Attach(circuit);
        history = &watch;
    }
    history->Begin(CountedElements("Paste", piece.Inputs().GetCount() + piece.Gates().GetCount()));
    const TPasted pasted = PastePiece(circuit, piece, dx, dy);
    outcome.result = TPasteOutcome::Pasted;
    outcome.elements = pasted.elements;
    // Joins the area reported by the change of selection with that of the edit itself, so that one
    // area covers both.
    outcome.area = drawing::Union(pasted.selectionArea, history->End());
    history->SelectionChanged();
    return outcome;
}
