#pragma once

// One fault found by the integrity check.
struct TCompileError {
    int elementId = 0;
    int elementKind = 0; // 0 an input element, 1 a gate
    int code = 0;        // 1 an input element not linked exactly once, 0 a gate's input count
};
