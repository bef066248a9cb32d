#include "Logic.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Logic, TwoInputTruthTables) {
    struct Row {
        int a, b, andV, orV, nandV, norV, xorV, eqV;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 1, 1, 0, 1},  {0, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 0},
        {1, 1, 1, 1, 0, 0, 0, 1},  {2, 7, 1, 1, 0, 0, 0, 1}, // any non-zero operand is TRUE
        {-1, 0, 0, 1, 1, 0, 1, 0},                           //
    };
    for (const Row& r : rows) {
        EXPECT_EQ(LogicAnd(r.a, r.b), r.andV) << r.a << r.b;
        EXPECT_EQ(LogicOr(r.a, r.b), r.orV) << r.a << r.b;
        EXPECT_EQ(LogicNand(r.a, r.b), r.nandV) << r.a << r.b;
        EXPECT_EQ(LogicNor(r.a, r.b), r.norV) << r.a << r.b;
        EXPECT_EQ(LogicXor(r.a, r.b), r.xorV) << r.a << r.b;
        EXPECT_EQ(LogicEquivalence(r.a, r.b), r.eqV) << r.a << r.b;
    }
    EXPECT_EQ(LogicNot(0), 1);
    EXPECT_EQ(LogicNot(1), 0);
    EXPECT_EQ(LogicNot(5), 0);
}

// One gate of the kind fed by input elements of the given values, evaluated.
int EvaluateWithInputs(int kind, const std::vector<int>& values) {
    TCircuit c;
    TGate* gate = AddTestGate(c, kind);
    for (int v : values) {
        AddTestLink(c, AddTestInput(c, v), gate);
    }
    c.Reset();
    return c.EvaluateGate(*gate);
}

TEST(Logic, GatesFoldOverAllTheirInputs) {
    struct Case {
        int kind;
        std::vector<int> inputs;
        int expected;
    };
    const Case cases[] = {
        {XOR, {1, 1}, 0},
        {XOR, {1, 0}, 1},
        {EQUIVALENCE, {1, 1}, 1},
        {EQUIVALENCE, {1, 0}, 0},
        {NOT, {1}, 0},
        {BUFFER, {0}, 0},
        {BUFFER, {1}, 1},
        {AND, {1}, 1}, // a lone input passes through
        {AND, {0}, 0},
        {NAND, {1}, 1}, // for every multi-input kind
        {NOR, {0}, 0},
        {EQUIVALENCE, {1}, 1},
        {AND, {1, 1, 1, 1}, 1},
        {AND, {1, 1, 0, 1}, 0},
        {OR, {0, 0, 0}, 0},
        {OR, {0, 0, 1}, 1},
        {XOR, {1, 1, 1}, 1},
        {XOR, {1, 1, 0}, 0}, // odd number of TRUE inputs
        {NAND, {1, 1, 1}, 0},
        {NAND, {1, 0, 1}, 1}, // NOT of the n-input AND
        {NOR, {0, 0, 0}, 1},
        {NOR, {0, 1, 0}, 0}, // NOT of the n-input OR
        {EQUIVALENCE, {1, 1, 1}, 0},
        {EQUIVALENCE, {1, 1, 0}, 1}, // NOT of the n-input XOR
        {NAND, {1, 1}, 0},
        {NOR, {0, 0}, 1},
        {NOT, {0, 0}, 1},
        {BUFFER, {1, 0}, 1}, // further inputs are ignored
    };
    for (const Case& k : cases) {
        EXPECT_EQ(EvaluateWithInputs(k.kind, k.inputs), k.expected)
            << GateKindWord(k.kind) << " with " << k.inputs.size() << " inputs";
    }
}

} // namespace
