#pragma once

class TCircuit;
class TSurface;

// The passes that apply the element and link operations to a whole circuit. Each is one walk
// over the lists in list order; none keeps state between calls. Every redraw is built from
// them: the paint of a view is EraseAll then DrawAll, and a change of links is HideDrawnLinks,
// the circuit's LayoutLinkEnds, then EraseAll and DrawAll.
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
// other way round select nothing. The present selection is not looked at.
void SelectInRect(TCircuit& circuit, TSurface& surface, int left, int top, int right, int bottom);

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

// Deselect on every selected link of the family.
void DeselectInputLinks(TCircuit& circuit, TSurface& surface);
void DeselectGateLinks(TCircuit& circuit, TSurface& surface);

// Draw or Hide on the input link that leaves the input element with this identifier, and 0;
// -1 when no link leaves it.
int DrawInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId);
int HideInputLinkOf(TCircuit& circuit, TSurface& surface, int inputId);

} // namespace drawing
