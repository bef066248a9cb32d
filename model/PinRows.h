#pragma once

// The picture row (from the top edge of a gate's 64 x 64 picture) of input pin `place`
// (0 for the topmost) of a gate with `count` inputs, for count 2 and more; a gate with one
// input uses row 25 for NOT and BUFFER, otherwise row 20 or 29 by its source's height.
int InputPinRow(int count, int place);

constexpr int kOneInputPinRow = 25;
constexpr int kOutputPinRow = 25;
