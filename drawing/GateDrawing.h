#pragma once

class TGate;
class TInput;
class TSurface;

// How gates and input elements appear on the schematic. A gate occupies the 64 x 64 square
// around its centre, an input element (a TInput, whose gate part has kind INPUT) the 24 x 24
// square (ElementGeometry.h); every operation below works on both, by the element's kind. Pictures
// are put on by exclusive-or, so drawing a picture twice in the same place removes it; only Erase
// paints the square unconditionally.
namespace drawing {

// Half the side of the element's square: 32 for a gate, 12 for an input element.
int HalfSide(const TGate& element);

// The plain picture with its top-left corner at (left, top).
void Draw(const TGate& element, TSurface& surface, int left, int top);
// The plain picture centred at (x, y): removes it when it is there.
void Hide(const TGate& element, TSurface& surface, int x, int y);
// Paints the element's square white.
void Erase(const TGate& element, TSurface& surface);
// Turns the plain picture at the element's centre into the selected one; m_selected = 1.
void Select(TGate& element, TSurface& surface);
// Turns the selected picture back into the plain one (Select's transfers once more);
// m_selected = 0.
void Deselect(TGate& element, TSurface& surface);
// Moves a selected element, shown selected at (oldX, oldY), to (newX, newY), where it is
// shown selected again, and sets its centre there. The old place is taken from the arguments
// alone, so the move may follow the model's MoveElement, which has set the centre already.
void Move(TGate& element, TSurface& surface, int oldX, int oldY, int newX, int newY);
// 1 when the element's whole square lies inside the rectangle, borders included; else 0.
int InRect(const TGate& element, int left, int top, int right, int bottom);
// The not-shown plain picture for the gate's kind and present input count, centred at
// (x, y), and 0; -1 without drawing when the gate has no inputs.
int ShowInputCount(const TGate& gate, TSurface& surface, int x, int y);
// Input elements have no input count to show.
int ShowInputCount(const TInput& input, TSurface& surface, int x, int y) = delete;

} // namespace drawing
