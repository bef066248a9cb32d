#pragma once

#include "ElementFamily.h"
#include "GateKind.h"

// One input of a gate: where it comes from and the value last known there.
struct TInputSlot {
    int sourceId = 0;
    int sourceKind = kInputFamily; // kInputFamily or kGateFamily
    int value = kUnknown;
};
