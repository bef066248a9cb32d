#pragma once

class TCircuit;
class TGate;
class TInput;
struct TInputLink;
struct TGateLink;
struct TPixelRect;
struct TStepOver;
class TSpatialIndex;
class TSurface;

// The passes that apply the element and link operations to a whole circuit. Each is one walk
// over the lists in list order; none keeps state between calls. Every redraw is built from
// them: the paint of a view is EraseAll then DrawAll, and a change of links is HideDrawnLinks,
// the circuit's LayoutLinkEnds, then EraseAll and DrawAll.
//
// Each pass that draws on a surface also comes with a spatial index of the circuit
// (TSpatialIndex.h), refreshed first: it then visits only the records that can touch the
// surface (or the rectangle), which leaves every pixel as the walk over the lists does. Within
// such a pass every transfer and line either works by exclusive-or, whose result does not
// depend on the order, or paints white, so the index's order of the records cannot change a
// pixel; a record that cannot touch the surface changes none.
//
// The marks: m_selected is set as by the walk, on every element. m_drawn is set as by the walk
// on every link that can touch the surface; a link that cannot keeps its mark. That mark has no
// effect on any pixel while no pixel of the link lies on the surface, and a link comes onto the
// surface only in ways that set its mark before it is read again: its element moves (the
// editor takes the line off, which leaves it undrawn, and puts it back), the link ends are laid
// out again (always followed by EraseAll and DrawAll), or the surface grows (and is then drawn
// afresh by RepaintAll before it is shown).
namespace drawing {

// Every gate, then every input element, shown plain or, when selected, selected; then every
// input link and every gate link that is not on the surface, with its normal line (selected
// links too, which stay selected). Expects blank squares and links off the surface, as
// EraseAll leaves them.
void DrawAll(TCircuit& circuit, TSurface& surface);
// Erase on every input element, gate, input link and gate link, in that order.
void EraseAll(TCircuit& circuit, TSurface& surface);
// A paint from a white background, as a window shows it after its background was erased:
// the whole surface white, then EraseAll (which marks every link off the surface) and DrawAll.
// Clears what the passes cannot reach, such as a line left on a route that has changed since.
void RepaintAll(TCircuit& circuit, TSurface& surface);
// Hide on every input link, then every gate link, whose normal line is on the surface; run it
// before the link ends move, since Hide removes a line only along its present route.
void HideDrawnLinks(TCircuit& circuit, TSurface& surface);
// Select on every gate, then every input element, whose square lies inside the rectangle with
// (left, top) as its top-left and (right, bottom) as its bottom-right corner; corners given the
// other way round select nothing. An element selected already stays selected and shown so.
void SelectInRect(TCircuit& circuit, TSurface& surface, int left, int top, int right, int bottom);
// Select on every input element, then every gate, that is not selected.
void SelectAll(TCircuit& circuit, TSurface& surface);

// Paints the element's square white and draws its picture as it stands: the selected one
// when it is selected, else the plain one.
void RedrawElement(TGate& element, TSurface& surface);
// Makes the step the choice names and shows it: the gate links leaving the stepped gate come
// off while they still show its old value, the gate is drawn with its new one (selected when
// it is), the links go back on in its colour. Nothing when the choice stepped no gate.
void StepAndRedraw(TCircuit& circuit, TSurface& surface, const TStepOver& step);
// The rectangle of schematic pixels that the surface shows, from its origin.
TPixelRect SurfaceRect(const TSurface& surface);
// Paints the rectangle of schematic pixels white and draws on it, and only on it, every
// element and link that touches it as it now stands (elements plain or selected, links as
// DrawAsShown shows them), changing no flag: the part of a fresh drawing of the circuit's
// present state that the rectangle covers.
void RepaintRect(TCircuit& circuit, TSurface& surface, TSpatialIndex& index,
                 const TPixelRect& rect);

// The same passes through the index.
void DrawAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);
void EraseAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);
void RepaintAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);
void HideDrawnLinks(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);
void SelectInRect(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, int left, int top,
                  int right, int bottom);
void SelectAll(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);

// The redraw after a change of links: HideDrawnLinks, the circuit's LayoutLinkEnds, then
// RedrawAfterLayout.
void LayOutAndRedraw(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);
// EraseAll and DrawAll after the link ends were laid out: the routes may all have changed, so
// the index finds every record again first.
void RedrawAfterLayout(TCircuit& circuit, TSurface& surface, TSpatialIndex& index);

// The number of selected members of a family; -1 when the family is empty (the circuit's own
// counts, beside the other passes).
int CountSelectedGates(const TCircuit& circuit);
int CountSelectedInputs(const TCircuit& circuit);
int CountSelectedInputLinks(const TCircuit& circuit);
int CountSelectedGateLinks(const TCircuit& circuit);

// The list position of the first link whose line passes within 4 pixels of (x, y) on both
// axes; -1 when none does or the family is empty.
int HitTestInputLink(const TCircuit& circuit, int x, int y);
int HitTestGateLink(const TCircuit& circuit, int x, int y);

// The same hit tests, and FindInputAt and FindGateAt of the circuit, through the index, which
// is refreshed first: the record the walk over the list finds, and nullptr where it finds
// none. Where the index cannot tell which of several hit records comes first in its list,
// the list is walked.
TInput* InputAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y);
TGate* GateAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y);
TInputLink* InputLinkAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y);
TGateLink* GateLinkAt(const TCircuit& circuit, TSpatialIndex& index, int x, int y);

// Deselect on every selected link of the family.
void DeselectInputLinks(TCircuit& circuit, TSurface& surface);
void DeselectGateLinks(TCircuit& circuit, TSurface& surface);

// Draw or Hide on the input link that leaves the input element with this identifier, and 0;
// -1 when no link leaves it.
int DrawInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId);
int HideInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId);

} // namespace drawing
