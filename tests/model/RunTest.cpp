#include "TCircuit.h"

#include "CircuitBuilder.h"
#include "Numberings.h"
#include "RandomCircuit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The passes over the gate list exactly as the evaluation walks them, for comparison: while
// some gate is unknown, evaluate every ready unknown gate in list order; stop when a whole
// pass changes nothing.
void ReferenceRun(TCircuit& c) {
    for (;;) {
        bool changed = false;
        bool anyUnknown = false;
        for (TGate* gate : c.Gates()) {
            if (gate->m_value != kUnknown) {
                continue;
            }
            anyUnknown = true;
            if (c.IsGateReady(*gate) && c.EvaluateGate(*gate) >= 0) {
                changed = true;
            }
        }
        if (!anyUnknown || !changed) {
            return;
        }
    }
}

std::vector<int> Values(const TCircuit& c) {
    std::vector<int> values;
    for (const TGate* gate : c.Gates()) {
        values.push_back(gate->m_value);
    }
    return values;
}

std::vector<int> SlotValues(const TCircuit& c) {
    std::vector<int> values;
    for (const TGate* gate : c.Gates()) {
        for (int i = 0; i < gate->m_inputCount; ++i) {
            values.push_back(gate->m_slots[std::size_t(i)].value);
        }
    }
    return values;
}

TEST(Run, GivesTheValuesOfThePassesOnRandomCircuits) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const bool loops = round % 2 == 1;
        TCircuit a;
        TCircuit b;
        std::mt19937 copy = rng;
        BuildRandom(a, rng, 1 + round % 40, loops);
        BuildRandom(b, copy, 1 + round % 40, loops);
        a.Reset();
        b.Reset();
        const int unknown = a.Run();
        ReferenceRun(b);
        ASSERT_EQ(Values(a), Values(b)) << "round " << round;
        ASSERT_EQ(SlotValues(a), SlotValues(b)) << "round " << round;
        int expectedUnknown = 0;
        for (int v : Values(b)) {
            expectedUnknown += v == kUnknown ? 1 : 0;
        }
        EXPECT_EQ(unknown, expectedUnknown);
        if (!loops) {
            EXPECT_EQ(unknown, 0) << "round " << round;
        }
    }
}

// Run on tables that hold values from before (inputs flipped and some gates made unknown
// again after an earlier run): a gate can then be ready before its sources are evaluated, so
// the result depends on the order of the turns, which must be the passes' order.
TEST(Run, FollowsThePassesOnTablesWithValuesFromBefore) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int gates = 2 + round % 30;
        TCircuit a;
        TCircuit b;
        std::mt19937 copy = rng;
        BuildRandom(a, rng, gates, round % 3 == 0);
        BuildRandom(b, copy, gates, round % 3 == 0);
        std::mt19937 disturb{static_cast<unsigned>(round)};
        std::mt19937 disturbCopy = disturb;
        for (auto [c, r] : {std::pair{&a, &disturb}, std::pair{&b, &disturbCopy}}) {
            c->Reset();
            c->Run();
            for (TInput* input : c->Inputs()) {
                if ((*r)() % 3 == 0) {
                    input->m_value = 1 - input->m_value;
                }
            }
            // Some gates lose their value, some tables are rebuilt from what is known
            // then, and some more gates lose their value behind the tables' backs.
            for (int phase = 0; phase < 3; ++phase) {
                for (TGate* gate : c->Gates()) {
                    if ((*r)() % 3 != 0) {
                        continue;
                    }
                    if (phase == 1) {
                        c->BuildFanIn(*gate);
                    } else {
                        gate->m_value = kUnknown;
                    }
                }
            }
        }
        a.Run();
        ReferenceRun(b);
        ASSERT_EQ(Values(a), Values(b)) << "round " << round;
        ASSERT_EQ(SlotValues(a), SlotValues(b)) << "round " << round;
    }
}

TEST(Run, EvaluatesAChainListedAgainstTheSignalFlow) {
    TCircuit c;
    TGate* last = AddTestGate(c, NOT);
    TGate* middle = AddTestGate(c, NOT);
    TGate* first = AddTestGate(c, BUFFER);
    AddTestLink(c, AddTestInput(c, 1), first);
    AddTestLink(c, first, middle);
    AddTestLink(c, middle, last);
    c.Reset();
    EXPECT_EQ(c.Run(), 0);
    EXPECT_EQ(Values(c), (std::vector<int>{1, 0, 1}));
}

TEST(Run, StopsOnALoopAndReportsTheGatesLeftUnknown) {
    TCircuit c;
    TGate* a = AddTestGate(c, AND);
    TGate* b = AddTestGate(c, OR);
    TGate* d = AddTestGate(c, XOR);
    TGate* fed = AddTestGate(c, NOT);
    TGate* apart = AddTestGate(c, BUFFER);
    AddTestLink(c, AddTestInput(c, 1), a);
    AddTestLink(c, AddTestInput(c, 1), b);
    AddTestLink(c, AddTestInput(c, 0), d);
    AddTestLink(c, a, b);
    AddTestLink(c, b, d);
    AddTestLink(c, d, a); // a loop of three
    AddTestLink(c, d, fed);
    AddTestLink(c, AddTestInput(c, 0), apart);
    c.Reset();
    EXPECT_EQ(c.Run(), 4);
    EXPECT_EQ(Values(c), (std::vector<int>{2, 2, 2, 2, 0}));
}

TEST(Run, AGateWithoutInputsStaysUnknownAndRunEnds) {
    TCircuit c;
    AddTestGate(c, AND);
    c.Reset();
    EXPECT_EQ(c.Run(), 1);
}

TEST(Evaluation, FanInPutsInputLinksFirstWhateverTheOrderOfCreation) {
    TCircuit c;
    TGate* source = AddTestGate(c, BUFFER);
    TGate* gate = AddTestGate(c, AND);
    TInput* input = AddTestInput(c, 1);
    AddTestLink(c, source, gate); // the gate link is made first
    AddTestLink(c, input, gate);
    c.Reset();
    EXPECT_EQ(gate->m_inputCount, 2);
    EXPECT_EQ(gate->m_slots[0].sourceKind, 0);
    EXPECT_EQ(gate->m_slots[0].sourceId, input->m_id);
    EXPECT_EQ(gate->m_slots[0].value, 1);
    EXPECT_EQ(gate->m_slots[1].sourceKind, 1);
    EXPECT_EQ(gate->m_slots[1].sourceId, source->m_id);
    EXPECT_EQ(gate->m_slots[1].value, kUnknown);
    EXPECT_EQ(c.IsGateReady(*gate), 0);
}

TEST(Evaluation, ReadinessAndSingleEvaluationWithPushToEveryTarget) {
    TCircuit c;
    TGate* source = AddTestGate(c, NOT);
    TGate* left = AddTestGate(c, AND);
    TGate* right = AddTestGate(c, OR);
    AddTestLink(c, AddTestInput(c, 0), source);
    AddTestLink(c, source, left);
    AddTestLink(c, AddTestInput(c, 1), left);
    AddTestLink(c, source, right);
    AddTestLink(c, AddTestInput(c, 0), right);
    c.Reset();
    EXPECT_EQ(c.IsGateReady(*source), 1); // fed by inputs only
    EXPECT_EQ(c.IsGateReady(*left), 0);
    EXPECT_EQ(c.EvaluateGate(*source), 1);
    EXPECT_EQ(left->m_slots[1].value, 1); // pushed into both tables
    EXPECT_EQ(right->m_slots[1].value, 1);
    EXPECT_EQ(c.IsGateReady(*right), 1);
    source->m_value = 0; // a second evaluation must not push again
    EXPECT_EQ(c.EvaluateGate(*source), -2);
    EXPECT_EQ(right->m_slots[1].value, 1);
}

TEST(Evaluation, AGateWithoutInputsEvaluatesToNothing) {
    TCircuit c;
    TGate* gate = AddTestGate(c, XOR);
    c.Reset();
    EXPECT_EQ(c.IsGateReady(*gate), 1);
    EXPECT_EQ(c.EvaluateGate(*gate), -1);
    EXPECT_EQ(gate->m_value, kUnknown);
}

// Run finds gates by their records, whatever their identifiers: sparse, negative and repeated
// ones give the values of the passes too (repeated ones push into every slot of that number,
// as EvaluateGate does).
TEST(Run, GivesTheValuesOfThePassesWhateverTheNumbering) {
    for (const TNumbering& numbering : Numberings()) {
        std::mt19937 rng(11);
        for (int round = 0; round < 30; ++round) {
            TCircuit a;
            TCircuit b;
            std::mt19937 copy = rng;
            BuildRandom(a, rng, 1 + round, round % 3 == 2);
            BuildRandom(b, copy, 1 + round, round % 3 == 2);
            Renumber(a, numbering);
            Renumber(b, numbering);
            a.Reset();
            b.Reset();
            a.Run();
            ReferenceRun(b);
            ASSERT_EQ(Values(a), Values(b)) << numbering.name << ", round " << round;
            ASSERT_EQ(SlotValues(a), SlotValues(b)) << numbering.name << ", round " << round;
        }
    }
}

} // namespace
