/*
 * Turns presses, pointer motion, releases, arrow-key moves and the Delete command into circuit
 * edits, drawing each result on the surface straight away and gathering in m_changed the area to
 * show again. Press branches on the mouse mode, Motion then either drags or stretches a rubber
 * rectangle, and Release finishes what was begun. Between these calls the state lives in the g_
 * variables (anchor, rectangle, rubber link) and in the circuit's dragging flag, which decides
 * between a drag and a rectangle. Edits are wrapped in history steps where a history exists; a
 * drag's step stays open across calls until Release or the next Press.
 */
#include "TViewEditor.h"

#include "CircuitDrawing.h"
#include "ConnectionRules.h"
#include "DeleteSelection.h"
#include "ElementEdits.h"
#include "GateDrawing.h"
#include "GateKind.h"
#include "LinkDrawing.h"
#include "PaintedArea.h"
#include "RubberFeedback.h"
#include "TCircuit.h"
#include "TDeleteListener.h"
#include "TEditHistory.h"
#include "TKeptSelection.h"
#include "TMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewGestures.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws the Delete command's removals as they happen.
class TDeleteDrawing : public TDeleteListener {
public:
    TDeleteDrawing(TCircuit& circuit, TSurface& surface, TSpatialIndex& index)
        : m_circuit(circuit), m_surface(surface), m_index(index) {}

    void BeforeRemoveLink(TInputLink& link) override { EraseRemoved(link); }
    void BeforeRemoveLink(TGateLink& link) override { EraseRemoved(link); }
    // The old picture comes off before the gate is drawn at the same centre with its lowered
    // count.
    void AfterInputCountLowered(TGate& gate) override {
        drawing::Erase(gate, m_surface);
        drawing::ShowInputCount(gate, m_surface, gate.m_x, gate.m_y);
    }
    // Links must come off while they still have the routes they were drawn with; AfterLayout draws
    // again once the layout has changed them.
    void BeforeLayout() override { drawing::HideDrawnLinks(m_circuit, m_surface, m_index); }
    void AfterLayout() override { drawing::RedrawAfterLayout(m_circuit, m_surface, m_index); }
    void BeforeRemoveElement(TGate& element) override {
        // Select's transfers turn the selected picture back into the plain one, which Hide
        // then takes away.
        drawing::Select(element, m_surface);
        drawing::Hide(element, m_surface, element.m_x, element.m_y);
    }

private:
    template <class TLink> void EraseRemoved(TLink& link) { drawing::Erase(link, m_surface); }

    TCircuit& m_circuit;
    TSurface& m_surface;
    TSpatialIndex& m_index;
};

// One step of the circuit's history around an edit: what the circuit's edit functions change
// while the scope lives is one step (none without a history).
class TStepScope {
public:
    // Scopes must not be nested: Begin ends a step that is already open, so an inner scope would
    // cut the outer one short.
    TStepScope(TEditHistory* history, std::string name, bool keyMove = false) : m_history(history) {
        if (m_history) {
            m_history->Begin(std::move(name), keyMove);
        }
    }
    // Ending in the destructor closes the step on early returns too. The area End returns is not
    // used, because the editor collects its own in m_changed.
    ~TStepScope() {
        if (m_history) {
            m_history->End();
        }
    }
    TStepScope(const TStepScope&) = delete;
    TStepScope& operator=(const TStepScope&) = delete;

    void Rename(std::string name) {
        if (m_history) {
            m_history->Rename(std::move(name));
        }
    }

private:
    TEditHistory* m_history;
};

// The two input codes are dealt with first, so GateKindWord is asked only about the remaining
// codes.
std::string PlacementName(int placementCode) {
    if (placementCode == kPlaceTrueInput) {
        return "Place TRUE input";
    }
    if (placementCode == kPlaceFalseInput) {
        return "Place FALSE input";
    }
    const char* word = GateKindWord(placementCode);
    return std::string("Place ") + (word ? word : "gate") + " gate";
}

// "3 elements", "1 link".
std::string Counted(int count, const char* one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// Two inputs, one gate and one gate link removed give "Delete of 3 elements and 1 link". A family
// with a count of zero is left out, along with the "and".
std::string DeleteName(const TDeleteVerdict& verdict) {
    const int elements = verdict.removedInputs + verdict.removedGates;
    const int links = verdict.removedInputLinks + verdict.removedGateLinks;
    std::string name = "Delete of ";
    if (elements > 0) {
        name += Counted(elements, "element");
    }
    if (elements > 0 && links > 0) {
        name += " and ";
    }
    if (links > 0) {
        name += Counted(links, "link");
    }
    return name;
}

} // namespace

void TChangedArea::Add(const TPixelRect& rect) {
    // AddCorners would widen even an empty rectangle by its spare pixels, and so pull the area
    // towards a place where nothing changed.
    if (!rect.Empty()) {
        AddCorners(rect.left, rect.top, rect.right, rect.bottom);
    }
}

// The corners may come in any order. From (10, 20) and (4, 25) come left 3, top 19, right 12 and
// bottom 27; right and bottom lie one past the last pixel covered, hence 2 is added there but only
// 1 taken off at left and top.
void TChangedArea::AddCorners(int x1, int y1, int x2, int y2) {
    // Once the whole window is to be shown again, no rectangle can add to it.
    if (whole) {
        return;
    }
    // One pixel to spare on every side: a line's last pixel and a picture's edge.
    const int l = std::min(x1, x2) - 1;
    const int t = std::min(y1, y2) - 1;
    const int r = std::max(x1, x2) + 2;
    const int b = std::max(y1, y2) + 2;
    // The edges of an empty area mean nothing, so the first rectangle replaces them; min and max
    // against them could stretch the area for no reason.
    if (Empty()) {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

// The history is looked up once, here, so it must already be listening to the circuit when the
// editor is made. Without one m_history is null and editing goes on unrecorded. The circuit,
// surface, index and boxes are kept by reference and must outlive the editor.
TViewEditor::TViewEditor(TCircuit& circuit, TSurface& surface, TSpatialIndex& index,
                         TMessageBoxes& boxes, const std::string& appTitle)
    : m_circuit(circuit), m_surface(surface), m_index(index), m_boxes(boxes), m_appTitle(appTitle),
      m_history(TEditHistory::Of(circuit)) {}

void TViewEditor::Press(int x, int y, bool shift) {
    if (m_history) {
        // A drag whose release was never seen ends here, and so does a run of arrow keys.
        m_history->End();
        m_history->EndRun();
        // This must come before the mode is acted on: PlainPress may afterwards tell the history
        // the exact selection, which a later call here would wipe out again.
        m_history->SelectionChanged();
    }
    // The anchor is set in every mode; Motion and Release use it as the fixed corner of the rubber
    // rectangle when the press started no drag.
    g_anchorX = x;
    g_anchorY = y;
    g_anchorSet = true;
    switch (m_circuit.GetMouseMode()) {
    case kLinkMode:
        PressInLinkMode(x, y);
        return;
    case kPlaceMode:
        PressInPlaceMode(x, y);
        return;
    case kSelectMode:
        if (shift) {
            ShiftPress(x, y);
        } else {
            PlainPress(x, y);
        }
        return;
    default:
        return;
    }
}

void TViewEditor::PressInLinkMode(int x, int y) {
    // Dragging is set even when the press hits no element, which keeps Motion from drawing a
    // selection rectangle and Release from selecting with one while in link mode.
    m_circuit.SetDragging(1);
    g_linkStarted = drawing::InputAt(m_circuit, m_index, x, y) != nullptr ||
                    drawing::GateAt(m_circuit, m_index, x, y) != nullptr;
    if (g_linkStarted) {
        // No rubber line is on the surface yet, so the first DragStep must not try to take one
        // off.
        g_linkShown = 0;
        g_linkStartX = x;
        g_linkStartY = y;
    }
}

void TViewEditor::PressInPlaceMode(int x, int y) {
    // The step is opened before PlaceElement so that the added element is recorded in it. A
    // refused placement that changes no record leaves an empty step, which End drops.
    TStepScope step(m_history, PlacementName(m_circuit.GetInsertKind()));
    const TPlacement placement = PlaceElement(m_circuit, x, y);
    if (placement.element) {
        // Draw is given the point half a side up and left of the click: with a half side of 16, a
        // click at (100, 60) draws from (84, 44).
        const int half = drawing::HalfSide(*placement.element);
        drawing::Draw(*placement.element, m_surface, x - half, y - half);
        AddElement(*placement.element);
        return;
    }
    // A placement with neither an element nor a refusal text ends without a message.
    if (!placement.refusal.empty()) {
        m_boxes.Show(placement.refusal, m_appTitle, TBoxIcon::Error, TBoxButtons::Ok);
    }
}

void TViewEditor::PlainPress(int x, int y) {
    // Any selection on the window may change.
    m_changed.AddWhole();
    // What is selected afterwards, when the click leaves nothing else selected: every family
    // is cleared but for what the click hits, unless it toggles a selected element off.
    TInputLink* inputLink = nullptr;
    TGateLink* gateLink = nullptr;
    TGate* input = nullptr;
    TGate* gate = nullptr;
    bool inputsKnown = true;
    bool gatesKnown = true;
    TKeptSelection& kept = m_circuit.KeptSelection();
    if (m_circuit.InputLinks().GetCount() > 0) {
        // The hit link is deselected along with the others and then selected again, so a second
        // click on a link leaves it selected, unlike an element, which toggles.
        inputLink = drawing::InputLinkAt(m_circuit, m_index, x, y);
        kept.ForEachSelectedInputLink(
            [this](TInputLink& link) { drawing::Deselect(link, m_surface); });
        if (inputLink) {
            drawing::Select(*inputLink, m_surface);
            // Each Select in this function is followed by Note, so that the kept selection, which
            // later deselecting and dragging go through, learns of the new record.
            kept.Note(*inputLink);
        }
    }
    if (m_circuit.GateLinks().GetCount() > 0) {
        gateLink = drawing::GateLinkAt(m_circuit, m_index, x, y);
        kept.ForEachSelectedGateLink(
            [this](TGateLink& link) { drawing::Deselect(link, m_surface); });
        if (gateLink) {
            drawing::Select(*gateLink, m_surface);
            kept.Note(*gateLink);
        }
    }
    if (m_circuit.Inputs().GetCount() > 0) {
        TInput* hitInput = drawing::InputAt(m_circuit, m_index, x, y);
        if (!hitInput) {
            DeselectEveryInput();
        } else if (hitInput->m_selected == 1) {
            // Toggling off touches this input alone. Other inputs may stay selected, so the exact
            // selection is no longer known, and this branch starts no drag.
            drawing::Deselect(*hitInput, m_surface);
            inputsKnown = false;
        } else {
            DeselectEveryInput();
            m_circuit.SetDragging(1);
            drawing::Select(*hitInput, m_surface);
            kept.Note(*hitInput);
            input = hitInput;
        }
    }
    if (m_circuit.Gates().GetCount() > 0) {
        TGate* hitGate = drawing::GateAt(m_circuit, m_index, x, y);
        if (!hitGate) {
            DeselectEveryGate();
        } else if (hitGate->m_selected == 1) {
            drawing::Deselect(*hitGate, m_surface);
            gatesKnown = false;
        } else {
            DeselectEveryGate();
            // A newly hit gate wins over an input at the same point: inputs are cleared again,
            // including one selected just above. That also makes the inputs' state certain after a
            // toggle, hence inputsKnown is set back to true.
            DeselectEveryInput();
            m_circuit.SetDragging(1);
            drawing::Select(*hitGate, m_surface);
            kept.Note(*hitGate);
            gate = hitGate;
            input = nullptr;
            inputsKnown = true;
        }
    }
    // If either family is uncertain, the history is told nothing more and the SelectionChanged
    // from Press stands.
    if (m_history && inputsKnown && gatesKnown) {
        std::vector<TGate*> elements;
        // At most one of the two is set here, since selecting a gate resets input to null.
        for (TGate* element : {input, gate}) {
            if (element) {
                elements.push_back(element);
            }
        }
        m_history->SelectionIs(std::move(elements), inputLink, gateLink);
    }
}

// Nothing is deselected, and where an input and a gate overlap both are added. The history needs
// no word of it, as Press has already marked the selection as changed.
void TViewEditor::ShiftPress(int x, int y) {
    if (m_circuit.Inputs().GetCount() > 0) {
        if (TInput* hit = drawing::InputAt(m_circuit, m_index, x, y)) {
            AddToSelection(*hit);
        }
    }
    if (m_circuit.Gates().GetCount() > 0) {
        if (TGate* hit = drawing::GateAt(m_circuit, m_index, x, y)) {
            AddToSelection(*hit);
        }
    }
}

void TViewEditor::AddToSelection(TGate& element) {
    // Set for an element already selected as well, so a drag can start from it.
    m_circuit.SetDragging(1);
    // An element already selected stays so, and shown so: Select expects a plain picture.
    if (element.m_selected != 1) {
        drawing::Select(element, m_surface);
        m_circuit.KeptSelection().Note(element);
        AddElement(element);
    }
}

void TViewEditor::Motion(int x, int y, bool leftHeld) {
    g_mouseX = x;
    g_mouseY = y;
    if (!leftHeld) {
        return;
    }
    if (m_circuit.GetDragging() == 1) {
        DragStep(x, y);
        return;
    }
    // After a rectangle is finished the anchor is unset, and motion with the button held draws
    // nothing until the next press.
    if (!g_anchorSet) {
        return;
    }
    // Drawing the same rectangle a second time takes it off, so the corners must be exactly those
    // last drawn. The old and the new area are both noted as changed.
    if (g_bandShown) {
        drawing::DrawRubberRect(m_surface, g_anchorX, g_anchorY, g_bandX, g_bandY);
        m_changed.AddCorners(g_anchorX, g_anchorY, g_bandX, g_bandY);
    }
    drawing::DrawRubberRect(m_surface, g_anchorX, g_anchorY, x, y);
    m_changed.AddCorners(g_anchorX, g_anchorY, x, y);
    g_bandX = x;
    g_bandY = y;
    g_bandShown = true;
}

void TViewEditor::DragStep(int x, int y) {
    if (m_circuit.GetMouseMode() == kLinkMode) {
        if (!g_linkStarted) {
            return;
        }
        // The rubber line comes off like the rectangle, by being drawn again between the same two
        // points.
        if (g_linkShown == 1) {
            drawing::DrawRubberLink(m_surface, g_linkStartX, g_linkStartY, g_linkEndX, g_linkEndY);
            m_changed.AddCorners(g_linkStartX, g_linkStartY, g_linkEndX, g_linkEndY);
        }
        drawing::DrawRubberLink(m_surface, g_linkStartX, g_linkStartY, x, y);
        m_changed.AddCorners(g_linkStartX, g_linkStartY, x, y);
        g_linkShown = 1;
        g_linkEndX = x;
        g_linkEndY = y;
        // No element follows the pointer while a link is drawn: the release must find the
        // elements where they were.
        return;
    }
    // The elements ElementsMovedByDrag names, found among the selected ones alone.
    TKeptSelection& kept = m_circuit.KeptSelection();
    const TDraggedElements dragged{static_cast<TInput*>(kept.OnlySelectedInput()),
                                   kept.OnlySelectedGate()};
    // One drag, press to release, is one step.
    if (m_history && !m_history->StepOpen() && (dragged.input || dragged.gate)) {
        // Begun at the first motion that has an element to move, so a mere click opens no step.
        // The StepOpen test matters because another Begin would end the step and split the drag
        // into one step per motion.
        m_history->Begin("Move");
    }
    if (dragged.input) {
        DragElement(*dragged.input, x, y);
    }
    if (dragged.gate) {
        DragElement(*dragged.gate, x, y);
    }
}

void TViewEditor::DragElement(TGate& element, int x, int y) {
    // MoveElement changes the element's centre, so the old one is saved for drawing::Move.
    g_oldX = element.m_x;
    g_oldY = element.m_y;
    const TElementLinks links = LinksMovedWith(m_circuit, element);
    // The order counts: links come off and their old routes are noted while the ends are still in
    // place, then the element moves, and only then are the links put back and their new routes
    // noted.
    for (TInputLink* link : links.inputLinks) {
        AddRoute(*link);
        drawing::TakeOff(*link, m_surface);
    }
    for (TGateLink* link : links.gateLinks) {
        AddRoute(*link);
        drawing::TakeOff(*link, m_surface);
    }
    AddElement(element);
    MoveElement(m_circuit, element, x, y);
    drawing::Move(element, m_surface, g_oldX, g_oldY, x, y);
    // Noted a second time because the area is taken from the element's present place: once for
    // where it was, once for where it is now.
    AddElement(element);
    for (TInputLink* link : links.inputLinks) {
        drawing::PutBack(*link, m_surface);
        AddRoute(*link);
    }
    for (TGateLink* link : links.gateLinks) {
        drawing::PutBack(*link, m_surface);
        AddRoute(*link);
    }
}

void TViewEditor::Release(int x, int y) {
    if (m_history) {
        // This ends a drag's step. A link drawn by this release gets a step of its own later, in
        // FinishLinkDrag.
        m_history->End();
    }
    // Dragging still at 0 means that the press took hold of nothing, so this release belongs to a
    // selection rectangle.
    if (m_circuit.GetDragging() == 0) {
        // The rectangle comes off where the last motion drew it.
        if (g_bandShown) {
            drawing::DrawRubberRect(m_surface, g_anchorX, g_anchorY, g_bandX, g_bandY);
            m_changed.AddCorners(g_anchorX, g_anchorY, g_bandX, g_bandY);
        }
        if (g_anchorSet) {
            // Corners as they are: only a rectangle from upper left to lower right selects.
            drawing::SelectInRect(m_circuit, m_surface, m_index, g_anchorX, g_anchorY, x, y);
            m_changed.AddWhole();
            if (m_history) {
                m_history->SelectionChanged();
            }
        }
        g_anchorX = g_anchorY = 0;
        g_anchorSet = false;
        g_bandX = g_bandY = 0;
        g_bandShown = false;
    }
    if (m_circuit.GetMouseMode() == kLinkMode) {
        // When the verdict keeps link mode, both the mode and the dragging flag stay as they are
        // for another try. A link press that hit no element goes back to select mode instead.
        if (g_linkStarted && FinishLinkDrag(x, y)) {
            return;
        }
        m_circuit.SetMouseMode(kSelectMode);
    }
    m_circuit.SetDragging(0);
}

bool TViewEditor::FinishLinkDrag(int x, int y) {
    if (g_linkShown == 1) {
        drawing::DrawRubberLink(m_surface, g_linkStartX, g_linkStartY, g_linkEndX, g_linkEndY);
        m_changed.AddCorners(g_linkStartX, g_linkStartY, g_linkEndX, g_linkEndY);
    }
    g_linkShown = 0;
    // With link mode kept, dragging stays at 1 after the release, so it is this flag that stops
    // DragStep from drawing a line until the next press on an element.
    g_linkStarted = false;
    TStepScope step(m_history, "Link");
    // The link is asked for between the press point and the release point, not the last motion's
    // point. Outcomes other than Refused and Accepted pass without a message or drawing.
    const TLinkVerdict verdict = RequestViewLink(m_circuit, g_linkStartX, g_linkStartY, x, y);
    if (verdict.outcome == TLinkOutcome::Refused) {
        m_boxes.Show(verdict.message, kInsertLinkErrorCaption, TBoxIcon::Error, TBoxButtons::Ok);
    }
    if (verdict.outcome == TLinkOutcome::Accepted) {
        // The target is dereferenced only for an accepted link.
        TGate& target = *verdict.target;
        drawing::ShowInputCount(target, m_surface, target.m_x, target.m_y);
        // The step is still open here, so what the layout changes through the circuit's edit
        // functions is undone together with the link.
        drawing::LayOutAndRedraw(m_circuit, m_surface, m_index);
        m_changed.AddWhole();
    }
    return verdict.keepsLinkMode;
}

void TViewEditor::MoveSelection(int dx, int dy) {
    // Marked as a key move, so that a run of arrow presses on the same elements can join into one
    // step.
    TStepScope step(m_history, "Move", true);
    for (TGate* element : ElementsMovedByKeys(m_circuit)) {
        // Each element moves relative to its own centre, which keeps the group's shape: with dx -1
        // and dy 0, (40, 30) goes to (39, 30). A pointer drag instead passes the pointer's
        // position itself.
        DragElement(*element, element->m_x + dx, element->m_y + dy);
    }
}

void TViewEditor::Delete() {
    TDeleteDrawing listener(m_circuit, m_surface, m_index);
    // A provisional name: the counts for the final one are known only once DeleteSelection has
    // returned, while the step must be open before the first removal.
    TStepScope step(m_history, "Delete");
    const TDeleteVerdict verdict = DeleteSelection(m_circuit, listener, m_circuit.KeptSelection());
    step.Rename(DeleteName(verdict));
    m_changed.AddWhole();
    if (verdict.refused) {
        m_boxes.Show(verdict.message, verdict.caption, TBoxIcon::Error, TBoxButtons::Ok);
    }
}

void TViewEditor::DeselectEveryInput() {
    m_circuit.KeptSelection().ForEachSelectedInput(
        [this](TGate& input) { drawing::Deselect(input, m_surface); });
}

void TViewEditor::DeselectEveryGate() {
    m_circuit.KeptSelection().ForEachSelectedGate(
        [this](TGate& gate) { drawing::Deselect(gate, m_surface); });
}

void TViewEditor::AddElement(const TGate& element) {
    m_changed.Add(drawing::ElementArea(element));
}

void TViewEditor::AddRoute(const TInputLink& link) {
    m_changed.Add(drawing::LinkArea(link));
}

void TViewEditor::AddRoute(const TGateLink& link) {
    m_changed.Add(drawing::LinkArea(link));
}

// The tests run from links to inputs to gates, and each hit overwrites the answer before it, so
// the last family hit decides. An unselected hit sets the insert popup again: a selected link
// under an unselected gate gives 0, while a selected input with no gate over it gives 1.
int ContextPopupAt(const TCircuit& circuit, int x, int y) {
    constexpr int kInsertPopup = 0;
    constexpr int kInputPopup = 1;
    constexpr int kGatePopup = 2;
    constexpr int kLinkPopup = 3;
    int popup = kInsertPopup;
    if (const int hit = drawing::HitTestInputLink(circuit, x, y); hit >= 0) {
        popup = circuit.InputLinks().GetAt(hit)->m_selected == 1 ? kLinkPopup : kInsertPopup;
    }
    if (const int hit = drawing::HitTestGateLink(circuit, x, y); hit >= 0) {
        popup = circuit.GateLinks().GetAt(hit)->m_selected == 1 ? kLinkPopup : kInsertPopup;
    }
    if (const int hit = circuit.FindInputAt(x, y); hit >= 0) {
        popup = circuit.Inputs().GetAt(hit)->m_selected == 1 ? kInputPopup : kInsertPopup;
    }
    if (const int hit = circuit.FindGateAt(x, y); hit >= 0) {
        popup = circuit.Gates().GetAt(hit)->m_selected == 1 ? kGatePopup : kInsertPopup;
    }
    return popup;
}
