#pragma once

class TGate;

namespace drawing {

// Returned where no stored picture exists (a kind that is neither a gate nor an input);
// GetPicture gives an empty picture for it, so nothing is drawn.
constexpr int kNoPicture = 0;

// The white pictures that erase a square: a gate's 64 x 64, and for an input element the
// top-left 24 x 24 of a 32 x 32 picture.
constexpr int kGateErasePicture = 160;
constexpr int kInputErasePicture = 161;

// The picture an element shows while not selected: for a gate by its kind and input count,
// and, once its value is shown (m_visited 1), by that value; for an input element by its
// constant. A shown gate whose value is still unknown shows its not-shown picture.
int PlainPictureNumber(const TGate& element);

// The same choice among the selected pictures (the plain picture with a white border).
int SelectedPictureNumber(const TGate& element);

// The plain, not-shown picture of a gate for its kind and present input count, whatever its
// value: what a gate looks like right after a link was added or taken away.
int InputCountPictureNumber(const TGate& gate);

} // namespace drawing
