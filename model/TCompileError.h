#pragma once

#include "ElementFamily.h"

// What the integrity check found wrong with an element (TCompileError::code).
constexpr int kWrongInputCount = 0;    // a gate without the number of inputs its kind needs
constexpr int kInputNotLinkedOnce = 1; // an input element that does not feed exactly one gate

// One fault found by the integrity check.
struct TCompileError {
    int elementId = 0;
    int elementKind = kInputFamily; // kInputFamily or kGateFamily
    int code = kWrongInputCount;
};
