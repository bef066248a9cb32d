#pragma once

// What a gate computes; INPUT marks the gate part of an input element.
enum GateKind : int {
    AND = 0,
    OR = 1,
    NAND = 2,
    NOR = 3,
    NOT = 4,
    XOR = 5,
    BUFFER = 6,
    EQUIVALENCE = 7,
    INPUT = 9,
};

// What the next click in the view places (m_insertKind): 0 to 7 a gate of that kind, or:
constexpr int kPlaceNothing = 8;
constexpr int kPlaceTrueInput = 20;
constexpr int kPlaceFalseInput = 21;

// Logic values.
constexpr int kFalse = 0;
constexpr int kTrue = 1;
constexpr int kUnknown = 2;

// A gate has room for this many inputs.
constexpr int kMaxGateInputs = 50;

inline bool IsGateKind(int kind) {
    return kind >= AND && kind <= EQUIVALENCE;
}
inline bool IsOneInputKind(int kind) {
    return kind == NOT || kind == BUFFER;
}

// The upper-case word of a gate kind ("AND" ... "EQUIVALENCE"), or nullptr for other kinds.
const char* GateKindWord(int kind);
// The kind whose word this is, or -1.
int GateKindFromWord(const char* word);
