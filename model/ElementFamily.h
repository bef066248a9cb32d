#pragma once

// The two families of elements, where a record names a family by number: the source of a
// gate's input (TInputSlot::sourceKind) and the element a fault is about
// (TCompileError::elementKind).
constexpr int kInputFamily = 0;
constexpr int kGateFamily = 1;
