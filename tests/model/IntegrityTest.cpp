/*
 * Checks which faults an integrity check records, in what order, and which evaluation state it
 * clears. Small hand-made circuits are checked or reset, and then their fault list, flags, gate
 * values and slots are read back. The closing test runs the check on random circuits under several
 * numberings and compares its input faults with a slow count made here link by link, so two
 * separate ways must reach the same answer.
 */
#include "TCircuit.h"

#include "CircuitBuilder.h"
#include "Numberings.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Stands outside the unnamed namespace because the comparison inside std::vector finds it through
// the type of its arguments; EXPECT_EQ on two fault lists depends on that.
bool operator==(const TCompileError& a, const TCompileError& b) {
    return a.elementId == b.elementId && a.elementKind == b.elementKind && a.code == b.code;
}

namespace {

std::vector<TCompileError> Errors(const TCircuit& c) {
    std::vector<TCompileError> errors;
    for (int i = 0; i < c.GetErrorCount(); ++i) {
        errors.push_back(c.GetError(i));
    }
    return errors;
}

TEST(Integrity, ASoundCircuitHasNoFaults) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND);
    AddTestLink(c, AddTestInput(c, 1), gate);
    AddTestLink(c, AddTestInput(c, 1), gate);
    c.CheckIntegrity();
    EXPECT_EQ(c.GetErrorCount(), 0);
    EXPECT_EQ(c.GetHasErrors(), 0);
    EXPECT_EQ(c.GetCompiled(), 1);
}

// The fan-in decides the gate faults: notTwo has two sources, bufferNone has none, and orOne has
// one, too few for an OR. The input called once has a single link and stays off the list.
TEST(Integrity, RecordsInputFaultsFirstThenGateFaultsEachInListOrder) {
    TCircuit c;
    TInput* unlinked = AddTestInput(c, 1);
    TInput* twice = AddTestInput(c, 0);
    TInput* once = AddTestInput(c, 1);
    TGate* notTwo = AddTestGate(c, NOT);
    TGate* bufferNone = AddTestGate(c, BUFFER);
    TGate* orOne = AddTestGate(c, OR);
    TGate* andFromGates = AddTestGate(c, AND); // two inputs from gates: sound
    AddTestLink(c, twice, notTwo);
    AddTestLink(c, twice, orOne);
    AddTestLink(c, once, notTwo);
    AddTestLink(c, notTwo, andFromGates);
    AddTestLink(c, orOne, andFromGates);
    c.CheckIntegrity();
    const std::vector<TCompileError> expected = {
        {unlinked->m_id, 0, 1}, {twice->m_id, 0, 1}, // linked twice: the same fault
        {notTwo->m_id, 1, 0},   {bufferNone->m_id, 1, 0}, {orOne->m_id, 1, 0},
    };
    EXPECT_EQ(Errors(c), expected);
    EXPECT_EQ(c.GetHasErrors(), 1);
    EXPECT_EQ(c.GetCompiled(), 1); // a check that found faults still counts as compiled
}

// Nothing is linked, so each of the 250 rounds adds two faults. Input faults fill entries 0 to
// 249, which makes entry 499 the last gate; its identifier 250 shows that gates are numbered apart
// from inputs.
TEST(Integrity, RecordsEveryFaultPastAHundred) {
    TCircuit c;
    for (int i = 0; i < 250; ++i) {
        AddTestInput(c, i % 2);
        AddTestGate(c, i % 8);
    }
    c.CheckIntegrity();
    EXPECT_EQ(c.GetErrorCount(), 500);
    EXPECT_EQ(c.GetError(499).elementId, 250);
    EXPECT_EQ(c.GetError(499).elementKind, 1);
}

TEST(Integrity, ResetClearsEvaluationAndASecondCheckUnknownsEverything) {
    TCircuit c;
    TGate* first = AddTestGate(c, NOT);
    TGate* second = AddTestGate(c, BUFFER);
    AddTestLink(c, AddTestInput(c, 1), first);
    AddTestLink(c, first, second);
    c.CheckIntegrity();
    c.Run();
    // Set by hand, so that the zeros expected after the second check show its clearing.
    first->m_visited = second->m_visited = 1;
    c.SetStepCount(2);
    // The input's 1 leaves the NOT as 0 and the buffer passes it on. Without a known value here,
    // kUnknown below would prove nothing.
    ASSERT_EQ(second->m_value, 0);
    c.CheckIntegrity();
    EXPECT_EQ(first->m_value, kUnknown);
    EXPECT_EQ(second->m_value, kUnknown);
    EXPECT_EQ(second->m_slots[0].value, kUnknown);
    EXPECT_EQ(first->m_slots[0].value, 1); // input-fed slots hold the input's value
    EXPECT_EQ(first->m_visited + second->m_visited, 0);
    EXPECT_EQ(c.GetStepCount(), 0);
    // Its only slot is fed by first, which is unknown again.
    EXPECT_EQ(c.IsGateReady(*second), 0);
    c.Reset();
    EXPECT_EQ(c.GetCompiled(), 0);
}

TEST(Integrity, FanInRebuildsTheInputCountFromTheLinks) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND);
    AddTestLink(c, AddTestInput(c, 1), gate);
    gate->m_inputCount = 7; // out of step with the links
    c.Reset();
    EXPECT_EQ(gate->m_inputCount, 1);
}

// Each input element's links counted one by one, by identifier as the check counts them: the
// links of inputs that share an identifier count for all of them.
std::vector<TCompileError> ExpectedInputFaults(const TCircuit& c) {
    std::vector<TCompileError> faults;
    for (const TInput* input : c.Inputs()) {
        int links = 0;
        for (const TInputLink* link : c.InputLinks()) {
            links += link->m_source->m_id == input->m_id ? 1 : 0;
        }
        // No link and several links are the same fault. Two inputs sharing an identifier, with one
        // link each, both count 2 and are both reported.
        if (links != 1) {
            faults.push_back({input->m_id, kInputFamily, kInputNotLinkedOnce});
        }
    }
    return faults;
}

TEST(Integrity, CountsEachInputsLinksWhateverTheNumbering) {
    for (const TNumbering& numbering : Numberings()) {
        for (const int gates : {1, 8, 80}) {
            TCircuit c;
            std::mt19937 rng{unsigned(gates)};
            BuildRandomWithFaults(c, rng, gates);
            Renumber(c, numbering);
            c.CheckIntegrity();
            std::vector<TCompileError> inputFaults = Errors(c);
            // Gate faults are dropped because the expected list covers inputs only; erase_if keeps
            // the order of the rest.
            std::erase_if(inputFaults,
                          [](const TCompileError& e) { return e.elementKind != kInputFamily; });
            EXPECT_EQ(inputFaults, ExpectedInputFaults(c)) << numbering.name << ", " << gates;
        }
    }
}

} // namespace
