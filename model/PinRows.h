#pragma once

// The picture row (from the top edge of a gate's 64 x 64 picture) of input pin `place`
// (0 for the topmost) of a gate with `count` inputs, for count 2 and more.
int InputPinRow(int count, int place);

// A gate with one input: NOT and BUFFER take it on the middle row; the others on the upper
// row of their two-input picture when the source lies level or higher, else on the lower.
constexpr int kOneInputPinRow = 25;
constexpr int kLoneInputHighRow = 20;
constexpr int kLoneInputLowRow = 29;
constexpr int kOutputPinRow = 25;
