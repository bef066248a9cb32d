#pragma once

#include "GateKind.h"
#include "Logic.h"

#include <cstddef>

// The gate's function folded over its first `count` input values from input 0 up, for any
// table of values: value(i) is input i's value. NAND, NOR and EQUIVALENCE with three or more
// inputs negate the n-input AND, OR and XOR; a single input passes through.
template <class Value> int FoldInputs(int kind, int count, Value value) {
    int r = value(std::size_t(0));
    switch (kind) {
    case BUFFER:
        return r;
    case NOT:
        return LogicNot(r);
    case NAND:
    case NOR:
    case EQUIVALENCE:
        if (count == 2) {
            const int b = value(std::size_t(1));
            return kind == NAND  ? LogicNand(r, b)
                   : kind == NOR ? LogicNor(r, b)
                                 : LogicEquivalence(r, b);
        }
        break;
    default:
        break;
    }
    if (count == 1) {
        return r;
    }
    int (*step)(int, int) = LogicAnd;
    if (kind == OR || kind == NOR) {
        step = LogicOr;
    } else if (kind == XOR || kind == EQUIVALENCE) {
        step = LogicXor;
    }
    for (int i = 1; i < count; ++i) {
        r = step(r, value(std::size_t(i)));
    }
    const bool negated = kind == NAND || kind == NOR || kind == EQUIVALENCE;
    return negated ? LogicNot(r) : r;
}
