#pragma once

// One input of a gate: where it comes from and the value last known there.
struct TInputSlot {
    int sourceId = 0;
    int sourceKind = 0; // 0 an input element, 1 a gate
    int value = 2;
};
