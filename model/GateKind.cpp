/*
 * Translates gate kinds to words and back through one table, whose order must follow the GateKind
 * values 0 to 7.
 */
#include "GateKind.h"

#include <cstring>

namespace {
const char* const kKindWords[] = {"AND", "OR",  "NAND",   "NOR",
                                  "NOT", "XOR", "BUFFER", "EQUIVALENCE"};
}

const char* GateKindWord(int kind) {
    return IsGateKind(kind) ? kKindWords[kind] : nullptr;
}

// Case counts: "and" gives -1.
int GateKindFromWord(const char* word) {
    for (int kind = AND; kind <= EQUIVALENCE; ++kind) {
        if (std::strcmp(word, kKindWords[kind]) == 0) {
            return kind;
        }
    }
    return -1;
}
