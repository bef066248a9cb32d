#pragma once

#include "PinRows.h"

// Where the elements lie on the schematic, in view pixels from an element's centre.

// Half the side of the square an element occupies: a gate's 64 x 64, an input element's 24 x 24.
constexpr int kGateHalfSide = 32;
constexpr int kInputHalfSide = 12;

// A gate's output pin lies on its right edge, at the output row of its picture (7 pixels
// above the centre); its input pins run down its left edge.
constexpr int kOutputPinDx = kGateHalfSide;
constexpr int kOutputPinDy = kOutputPinRow - kGateHalfSide;
constexpr int kInputPinDx = -kGateHalfSide;

// The y of a picture row of a gate whose centre is at `centreY`.
constexpr int GateRowY(int centreY, int row) {
    return centreY - kGateHalfSide + row;
}
