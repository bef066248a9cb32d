/*
 * Carries out the drawing, hiding, selecting and hit-testing of single elements and links across a
 * whole circuit. Small templates walk a range of record pointers, so the main passes exist twice:
 * over the circuit's own lists, or over the few records that a refreshed TSpatialIndex finds. The
 * two forms share the marks m_selected and m_drawn, kept in the records themselves, which decide
 * what a pass touches. Pictures and lines go on by exclusive-or, so the passes rely on order:
 * squares are blanked before elements are drawn, and links come off before their ends or colours
 * change.
 */
#include "CircuitDrawing.h"

#include "CompileCheck.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TCircuit.h"
#include "TKeptSelection.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace drawing {
namespace {

// DrawAll's picture for one element: a selected element gets only the second half of Select,
// its selected picture, onto a blank square.
void DrawElement(TGate& element, TSurface& surface) {
    const int half = HalfSide(element);
    // m_x and m_y are the centre of the element, while pictures are placed by their top-left
    // corner: with m_x = 100 and a half side of 16, left is 84.
    const int left = element.m_x - half;
    const int top = element.m_y - half;
    if (element.m_selected == 1) {
        // Exclusive-or combines with whatever is already there, so on a square that still held a
        // picture the result would be a mixture of both.
        surface.XorPicture(GetPicture(SelectedPictureNumber(element)), left, top);
        return;
    }
    Draw(element, surface, left, top);
}

} // namespace

void RedrawElement(TGate& element, TSurface& surface) {
    // The erase has to come first, because DrawElement relies on a blank square.
    Erase(element, surface);
    DrawElement(element, surface);
}

namespace {

// Counts along with the walk so that the result can be handed to GetAt. Where several links are
// hit, the one earliest in the list wins; an empty list falls through to -1.
template <class T> int FirstHit(const TList<T>& list, int x, int y) {
    int position = 0;
    for (const T* link : list) {
        if (HitTest(*link, x, y) == 1) {
            return position;
        }
        ++position;
    }
    return -1;
}

template <class T> void DeselectSelected(const TList<T>& list, TSurface& surface) {
    for (T* link : list) {
        if (link->m_selected == 1) {
            Deselect(*link, surface);
        }
    }
}

// The walks below take a circuit's list or the records an index found.
template <class TRecords> void HideDrawn(const TRecords& links, TSurface& surface) {
    for (auto* link : links) {
        if (link->m_drawn == 1) {
            Hide(*link, surface);
        }
    }
}

// The mark keeps a line from being drawn twice: a second exclusive-or along the same route would
// take it off again instead of leaving it shown.
template <class TRecords> void DrawUndrawn(const TRecords& links, TSurface& surface) {
    for (auto* link : links) {
        if (link->m_drawn == 0) {
            Draw(*link, surface);
        }
    }
}

// Changes the marks and no pixel, so it fits only a surface that has just been filled. With the
// old lines still there, the next DrawUndrawn would draw over them.
template <class TRecords> void MarkUndrawn(const TRecords& links) {
    for (auto* link : links) {
        link->m_drawn = 0;
    }
}

// Overloading picks the Erase that suits the record type, so one template serves elements and
// links. Links are erased whatever their m_drawn says.
template <class TRecords> void EraseEvery(const TRecords& records, TSurface& surface) {
    for (auto* record : records) {
        Erase(*record, surface);
    }
}

template <class TRecords>
void SelectInside(const TCircuit& circuit, const TRecords& elements, TSurface& surface, int left,
                  int top, int right, int bottom) {
    for (auto* element : elements) {
        // An element selected already stays selected and shown so: Select expects a plain
        // picture, and on a selected one it would turn it back.
        if (element->m_selected == 0 && InRect(*element, left, top, right, bottom) == 1) {
            Select(*element, surface);
            // Only newly selected elements are noted here; those selected earlier were skipped by
            // the test above.
            circuit.KeptSelection().Note(*element);
        }
    }
}

// Does not tell the kept selection about what it selects, which is why both forms of SelectAll
// call Forget first.
template <class TRecords> void SelectUnselected(const TRecords& elements, TSurface& surface) {
    for (auto* element : elements) {
        if (element->m_selected == 0) {
            Select(*element, surface);
        }
    }
}

// Select's mark on every element of the list that is not selected, without the drawing.
template <class T> void MarkUnselectedSelected(const TList<T>& elements) {
    for (T* element : elements) {
        if (element->m_selected == 0) {
            element->m_selected = 1;
        }
    }
}

// Rectangles that do not meet give reversed edges: 0 to 99 with 200 to 299 yields left 200 and
// right 99. The caller has to test the result with Empty before using it.
TPixelRect Intersection(const TPixelRect& a, const TPixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The records that can touch the surface.
const TRecordsInRect& OnSurface(const TCircuit& circuit, const TSurface& surface,
                                TSpatialIndex& index) {
    // The refresh must precede Find, or records would be looked up where they lay before the last
    // change. The result is a reference, not a copy, and the callers here finish with it before
    // they ask the index again.
    index.Refresh(circuit);
    return index.Find(SurfaceRect(surface));
}

void DrawElements(const TRecordsInRect& shown, TSurface& surface) {
    for (TGate* gate : shown.gates) {
        DrawElement(*gate, surface);
    }
    // An input element converts to TGate&, so the same DrawElement serves both lists.
    for (TInput* input : shown.inputs) {
        DrawElement(*input, surface);
    }
}

} // namespace

void DrawAll(TCircuit& circuit, TSurface& surface) {
    for (TGate* gate : circuit.Gates()) {
        DrawElement(*gate, surface);
    }
    for (TInput* input : circuit.Inputs()) {
        DrawElement(*input, surface);
    }
    DrawUndrawn(circuit.InputLinks(), surface);
    DrawUndrawn(circuit.GateLinks(), surface);
}

void EraseAll(TCircuit& circuit, TSurface& surface) {
    EraseEvery(circuit.Inputs(), surface);
    EraseEvery(circuit.Gates(), surface);
    EraseEvery(circuit.InputLinks(), surface);
    EraseEvery(circuit.GateLinks(), surface);
}

void RepaintAll(TCircuit& circuit, TSurface& surface) {
    surface.Fill(RgbColor(255, 255, 255));
    // Still needed on a white surface: without it, links marked as drawn would be skipped by
    // DrawAll and be missing from the picture.
    EraseAll(circuit, surface);
    DrawAll(circuit, surface);
}

void HideDrawnLinks(TCircuit& circuit, TSurface& surface) {
    HideDrawn(circuit.InputLinks(), surface);
    HideDrawn(circuit.GateLinks(), surface);
}

void SelectInRect(TCircuit& circuit, TSurface& surface, int left, int top, int right, int bottom) {
    SelectInside(circuit, circuit.Gates(), surface, left, top, right, bottom);
    SelectInside(circuit, circuit.Inputs(), surface, left, top, right, bottom);
}

// Every element is selected: the kept selection would hold every record, and learns it again
// when it is next asked.
void SelectAll(TCircuit& circuit, TSurface& surface) {
    circuit.KeptSelection().Forget();
    SelectUnselected(circuit.Inputs(), surface);
    SelectUnselected(circuit.Gates(), surface);
}

void DrawAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    const TRecordsInRect& shown = OnSurface(circuit, surface, index);
    DrawElements(shown, surface);
    DrawUndrawn(shown.inputLinks, surface);
    DrawUndrawn(shown.gateLinks, surface);
}

void EraseAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    const TRecordsInRect& shown = OnSurface(circuit, surface, index);
    EraseEvery(shown.inputs, surface);
    EraseEvery(shown.gates, surface);
    EraseEvery(shown.inputLinks, surface);
    EraseEvery(shown.gateLinks, surface);
}

// On a white surface EraseAll would paint nothing: it only leaves the links undrawn.
void RepaintAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    surface.Fill(RgbColor(255, 255, 255));
    const TRecordsInRect& shown = OnSurface(circuit, surface, index);
    MarkUndrawn(shown.inputLinks);
    MarkUndrawn(shown.gateLinks);
    // Asks the index again, but nothing has moved since, so it finds the same links whose marks
    // were just cleared and draws them all.
    DrawAll(circuit, surface, index);
}

void HideDrawnLinks(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    const TRecordsInRect& shown = OnSurface(circuit, surface, index);
    HideDrawn(shown.inputLinks, surface);
    HideDrawn(shown.gateLinks, surface);
}

// Every element inside the rectangle touches it, wherever the rectangle lies.
void SelectInRect(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, int left, int top,
                  int right, int bottom) {
    index.Refresh(circuit);
    // The index only narrows the candidates. SelectInside still tests each one against the same
    // corners, so an element that merely overlaps the edge is not selected.
    const TRecordsInRect& inside = index.Find({left, top, right, bottom});
    SelectInside(circuit, inside.gates, surface, left, top, right, bottom);
    SelectInside(circuit, inside.inputs, surface, left, top, right, bottom);
}

void SelectAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    circuit.KeptSelection().Forget();
    const TRecordsInRect& shown = OnSurface(circuit, surface, index);
    SelectUnselected(shown.inputs, surface);
    SelectUnselected(shown.gates, surface);
    // What is still unselected lies off the surface and needs only the mark. Running this before
    // the two passes above would make them skip every element and leave plain pictures on the
    // surface.
    MarkUnselectedSelected(circuit.Inputs());
    MarkUnselectedSelected(circuit.Gates());
}

void LayOutAndRedraw(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    HideDrawnLinks(circuit, surface, index);
    circuit.LayoutLinkEnds();
    RedrawAfterLayout(circuit, surface, index);
}

void RedrawAfterLayout(TCircuit& circuit, TSurface& surface, TSpatialIndex& index) {
    EraseAll(circuit, surface, index);
    DrawAll(circuit, surface, index);
}

int CountSelectedGates(const TCircuit& circuit) {
    return circuit.CountSelectedGates();
}
int CountSelectedInputs(const TCircuit& circuit) {
    return circuit.CountSelectedInputs();
}
int CountSelectedInputLinks(const TCircuit& circuit) {
    return circuit.CountSelectedInputLinks();
}
int CountSelectedGateLinks(const TCircuit& circuit) {
    return circuit.CountSelectedGateLinks();
}

int HitTestInputLink(const TCircuit& circuit, int x, int y) {
    return FirstHit(circuit.InputLinks(), x, y);
}

int HitTestGateLink(const TCircuit& circuit, int x, int y) {
    return FirstHit(circuit.GateLinks(), x, y);
}

namespace {

// A link is hit within this many pixels of its line on both axes.
constexpr int kLinkHitMargin = 4;

int Clamped(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The sums are made in 64 bits and then clamped, so a point near the limits of int cannot
// overflow: with a 32-bit int, x = 2147483647 and margin 4 give a right edge of 2147483647. A
// margin of 0 gives the single point.
TPixelRect Around(int x, int y, int margin) {
    return {Clamped(std::int64_t(x) - margin), Clamped(std::int64_t(y) - margin),
            Clamped(std::int64_t(x) + margin), Clamped(std::int64_t(y) + margin)};
}

// Turns the -1 of a failed search into nullptr, so GetAt is not called with a negative position.
template <class T> T* AtPosition(const TList<T>& list, int position) {
    return position < 0 ? nullptr : list.GetAt(position);
}

// The index's answer, or the walk's where it has none.
template <class T, class Hits, class Walk>
T* FirstFound(const TCircuit& circuit, TSpatialIndex& index, const TPixelRect& near, Hits hits,
              Walk walk) {
    index.Refresh(circuit);
    // The test asks whether the index has an answer, not whether it found a record: an optional
    // holding nullptr is returned as it is. Only an empty optional leads to the walk, which is
    // passed as a callable so that its cost is paid only then.
    if (const std::optional<T*> found = index.FirstInList<T>(near, hits)) {
        return *found;
    }
    return walk();
}

} // namespace

TInput* InputAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y) {
    // The covering test given to the index and the walk must agree on what counts as a hit, or the
    // answer would depend on which of the two was used.
    return FirstFound<TInput>(
        circuit, index, Around(x, y, 0),
        [&](const TInput& input) { return TCircuit::InputCovers(input, x, y); },
        [&] { return AtPosition(circuit.Inputs(), circuit.FindInputAt(x, y)); });
}

TGate* GateAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y) {
    return FirstFound<TGate>(
        circuit, index, Around(x, y, 0),
        [&](const TGate& gate) { return TCircuit::GateCovers(gate, x, y); },
        [&] { return AtPosition(circuit.Gates(), circuit.FindGateAt(x, y)); });
}

TInputLink* InputLinkAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y) {
    // The search rectangle has to reach as far as HitTest does, or the index would miss links that
    // the walk finds. For a horizontal line at y = 100 and a point at y = 104, it spans 100 to 108
    // and still touches the line.
    return FirstFound<TInputLink>(
        circuit, index, Around(x, y, kLinkHitMargin),
        [&](const TInputLink& link) { return HitTest(link, x, y) == 1; },
        [&] { return AtPosition(circuit.InputLinks(), HitTestInputLink(circuit, x, y)); });
}

TGateLink* GateLinkAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y) {
    return FirstFound<TGateLink>(
        circuit, index, Around(x, y, kLinkHitMargin),
        [&](const TGateLink& link) { return HitTest(link, x, y) == 1; },
        [&] { return AtPosition(circuit.GateLinks(), HitTestGateLink(circuit, x, y)); });
}

void DeselectInputLinks(TCircuit& circuit, TSurface& surface) {
    DeselectSelected(circuit.InputLinks(), surface);
}

void DeselectGateLinks(TCircuit& circuit, TSurface& surface) {
    DeselectSelected(circuit.GateLinks(), surface);
}

int DrawInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId) {
    const int position = circuit.FindInputLinkBySource(inputId);
    if (position < 0) {
        return -1;
    }
    // Unlike DrawUndrawn, this function does not look at m_drawn itself, so the caller decides
    // whether the link is to be drawn now.
    Draw(*circuit.InputLinks().GetAt(position), surface);
    return 0;
}

int HideInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId) {
    const int position = circuit.FindInputLinkBySource(inputId);
    if (position < 0) {
        return -1;
    }
    Hide(*circuit.InputLinks().GetAt(position), surface);
    return 0;
}

void StepAndRedraw(TCircuit& circuit, TSurface& surface, const TStepOver& step) {
    TGate* gate = step.choice.gate;
    // Returns before any link is hidden, so a choice without a ready gate leaves both the circuit
    // and the surface as they were.
    if (step.choice.status != TStepStatus::Ready || !gate) {
        return;
    }
    for (TGateLink* link : step.leaving) {
        Hide(*link, surface);
    }
    circuit.CompleteStep(*gate);
    RedrawElement(*gate, surface);
    for (TGateLink* link : step.leaving) {
        Draw(*link, surface);
    }
}

TPixelRect SurfaceRect(const TSurface& surface) {
    // Right and bottom are the last pixels shown, hence the - 1: an origin of 10 and a width of
    // 200 give 10 to 209.
    return {surface.OriginX(), surface.OriginY(), surface.OriginX() + surface.Width() - 1,
            surface.OriginY() + surface.Height() - 1};
}

// What touches the rectangle is drawn as it stands, on white, and nothing outside it changes:
// the passes above give each pixel the same colour whatever order they draw in, so this part
// equals the same part of a whole drawing of the circuit in its present state.
void RepaintRect(TCircuit& circuit, TSurface& surface, TSpatialIndex& index,
                 const TPixelRect& rect) {
    const TPixelRect area = Intersection(rect, SurfaceRect(surface));
    // Leaving here, before SetClip, means no clip stays behind on the surface.
    if (area.Empty()) {
        return;
    }
    // The clip must be set before anything is drawn. Elements and links found by the index may
    // stick out of the area, and drawing them again outside it by exclusive-or would spoil pixels
    // that are already right.
    surface.SetClip(area.left, area.top, area.right, area.bottom);
    surface.FillRect(area.left, area.top, area.right, area.bottom, RgbColor(255, 255, 255));
    index.Refresh(circuit);
    const TRecordsInRect& found = index.Find(area);
    DrawElements(found, surface);
    // DrawAsShown is used instead of Draw because the marks must stay as they are: later passes
    // still read them to learn which lines are on the whole surface.
    for (TInputLink* link : found.inputLinks) {
        DrawAsShown(*link, surface);
    }
    for (TGateLink* link : found.gateLinks) {
        DrawAsShown(*link, surface);
    }
    // Without this, later passes would draw only inside this rectangle.
    surface.ClearClip();
}

} // namespace drawing
