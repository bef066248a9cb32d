/*
 * Checks the three outcomes of compiling a circuit: no inputs, faults, and passed. Each test looks
 * at the returned outcome and at what the call left in the circuit, such as its compiled flag and
 * error count.
 */
#include "CompileCheck.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(CompileCircuit, WithoutInputsNothingIsCheckedAndTheCircuitIsNotCompiled) {
    TCircuit empty;
    TCircuit gatesOnly;
    AddTestGate(gatesOnly, AND);
    for (TCircuit* c : {&empty, &gatesOnly}) {
        // Starts from the opposite of the expected 0, so the call itself has to clear the flag.
        c->SetCompiled(1);
        c->SetHasErrors(0);
        EXPECT_EQ(CompileCircuit(*c), TCompileOutcome::NoInputs);
        EXPECT_EQ(c->GetCompiled(), 0);
        EXPECT_EQ(c->GetHasErrors(), 0); // the check did not run
        EXPECT_EQ(c->GetErrorCount(), 0);
    }
    EXPECT_STREQ(kNoInputsMessage, "Circuit has no inputs");
}

TEST(CompileCircuit, FaultsAreRecordedAndTheCircuitCountsAsCompiled) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND);
    // A single link into the AND gate is the one fault counted below.
    AddTestLink(c, AddTestInput(c, kTrue), gate);
    EXPECT_EQ(CompileCircuit(c), TCompileOutcome::Faults);
    EXPECT_EQ(c.GetErrorCount(), 1);
    EXPECT_EQ(c.GetCompiled(), 1);
}

TEST(CompileCircuit, ASoundCircuitPassesReset) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND);
    AddTestLink(c, AddTestInput(c, kTrue), gate);
    AddTestLink(c, AddTestInput(c, kFalse), gate);
    // Leftovers of an earlier run, which a passed compile must clear.
    gate->m_value = kTrue;
    gate->m_visited = 1;
    c.SetStepCount(1);
    EXPECT_EQ(CompileCircuit(c), TCompileOutcome::Passed);
    EXPECT_EQ(c.GetErrorCount(), 0);
    EXPECT_EQ(c.GetCompiled(), 1);
    EXPECT_EQ(gate->m_value, kUnknown);
    EXPECT_EQ(gate->m_visited, 0);
    EXPECT_EQ(c.GetStepCount(), 0);
}

} // namespace
