/*
 * Checks stepping through a circuit: ChooseStep names a gate or a status that says why there is
 * none, and CompleteStep carries out the choice. A circuit must count as compiled first, through
 * CheckIntegrity or the flag set by hand. Small circuits with known answers pin down the order and
 * the statuses. Random circuits then compare the member StepAll with single steps, and each choice
 * with a plain walk over the gate list.
 */
#include "TCircuit.h"

#include "CircuitBuilder.h"
#include "RandomCircuit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Steps until nothing is chosen; the identifiers of the stepped gates, and the last status.
std::vector<int> StepAll(TCircuit& c, TStepStatus* last) {
    std::vector<int> ids;
    for (;;) {
        const TStepChoice choice = c.ChooseStep();
        // The status is written only on the way out, so the caller sees the one that ended the
        // stepping, not Ready.
        if (choice.status != TStepStatus::Ready) {
            *last = choice.status;
            return ids;
        }
        // The step must be completed before the next choice: it gives the gate its value and marks
        // it as shown, which rules it out and can make its targets ready.
        c.CompleteStep(*choice.gate);
        ids.push_back(choice.gate->m_id);
    }
}

// At first g1 and g2 are both ready and g3 waits for them. The later one, g2, goes first, then g1,
// then g3, hence 2, 1, 3. The values are 1 AND 1 = 1, 0 OR 0 = 0 and 1 XOR 0 = 1.
TEST(Step, TakesTheLastReadyGateNotYetShown) {
    TCircuit c;
    TGate* g1 = AddTestGate(c, AND);
    TGate* g2 = AddTestGate(c, OR);
    TGate* g3 = AddTestGate(c, XOR);
    AddTestLink(c, AddTestInput(c, 1), g1);
    AddTestLink(c, AddTestInput(c, 1), g1);
    AddTestLink(c, AddTestInput(c, 0), g2);
    AddTestLink(c, AddTestInput(c, 0), g2);
    AddTestLink(c, g1, g3);
    AddTestLink(c, g2, g3);
    c.CheckIntegrity();
    TStepStatus last{};
    EXPECT_EQ(StepAll(c, &last), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(last, TStepStatus::AllTraversed);
    EXPECT_EQ(c.GetStepCount(), 3);
    EXPECT_EQ(g3->m_value, 1);
    EXPECT_EQ(g1->m_visited + g2->m_visited + g3->m_visited, 3);
}

TEST(Step, NeedsACompiledCircuit) {
    TCircuit c;
    AddTestLink(c, AddTestInput(c, 1), AddTestGate(c, NOT));
    EXPECT_EQ(c.ChooseStep().status, TStepStatus::NotCompiled);
    c.CheckIntegrity();
    c.Reset(); // what Initialize does
    EXPECT_EQ(c.ChooseStep().status, TStepStatus::NotCompiled);
}

// Being last in the list is not enough: the slot of `fed` holds no known value until `first` has
// been stepped.
TEST(Step, AGateFedByAnUnsteppedGateIsNeverChosen) {
    TCircuit c;
    TGate* first = AddTestGate(c, NOT);
    TGate* fed = AddTestGate(c, BUFFER); // last in the list, but waits for `first`
    AddTestLink(c, AddTestInput(c, 1), first);
    AddTestLink(c, first, fed);
    c.CheckIntegrity();
    EXPECT_EQ(c.ChooseStep().gate, first);
}

TEST(Step, SaysWhyWhenNoGateIsReady) {
    TCircuit c;
    TGate* a = AddTestGate(c, AND);
    TGate* b = AddTestGate(c, OR);
    TGate* d = AddTestGate(c, BUFFER);
    AddTestLink(c, AddTestInput(c, 1), a);
    AddTestLink(c, AddTestInput(c, 1), b);
    AddTestLink(c, a, b);
    AddTestLink(c, b, d);
    AddTestLink(c, d, a); // a loop: nothing is ever ready
    c.CheckIntegrity();
    TStepStatus last{};
    EXPECT_TRUE(StepAll(c, &last).empty());
    EXPECT_EQ(last, TStepStatus::Blocked);

    // After a Run every gate shows its value while the step count is still 0.
    TCircuit run;
    AddTestLink(run, AddTestInput(run, 1), AddTestGate(run, NOT));
    run.CheckIntegrity();
    run.Run();
    // The shown marks are set by hand here. With 0 steps counted for one gate the circuit is not
    // traversed, yet no gate is left to choose, which is why the status differs from AllTraversed.
    for (TGate* gate : run.Gates()) {
        gate->m_visited = 1;
    }
    EXPECT_EQ(run.ChooseStep().status, TStepStatus::AllShown);
}

// The step count is compared with the number of gates: 1 against 0 is past the end, 0 against 0 is
// exactly at it. The compiled flag is set directly, so no check has to run on the empty circuit.
TEST(Step, MoreStepsThanGatesEndsSilently) {
    TCircuit c;
    c.SetCompiled(1);
    c.SetStepCount(1);
    EXPECT_EQ(c.ChooseStep().status, TStepStatus::PastEnd);
    c.SetStepCount(0);
    EXPECT_EQ(c.ChooseStep().status, TStepStatus::AllTraversed); // no gates at all
}

TEST(Step, StepAllTakesTheSameStepsAsOneStepAtATime) {
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        TCircuit a;
        TCircuit b;
        // Copied before the first build draws from it, so both builds see the same numbers and
        // make equal circuits.
        std::mt19937 copy = rng;
        const int gates = 1 + round % 40;
        BuildRandom(a, rng, gates, round % 2 == 1);
        BuildRandom(b, copy, gates, round % 2 == 1);
        a.CheckIntegrity();
        b.CheckIntegrity();
        if (round % 7 == 0) { // some gates already show their value
            for (TCircuit* c : {&a, &b}) {
                c->Gates().GetAt(0)->m_visited = 1;
            }
        }
        std::vector<int> stepped;
        // The member function reports each gate through the callback; the helper of the same name
        // above makes the same steps one by one on the twin circuit.
        const TStepStatus status = a.StepAll([&](TGate& gate) { stepped.push_back(gate.m_id); });
        TStepStatus expectedStatus{};
        EXPECT_EQ(stepped, StepAll(b, &expectedStatus)) << "round " << round;
        EXPECT_EQ(status, expectedStatus) << "round " << round;
        EXPECT_EQ(a.GetStepCount(), b.GetStepCount());
        for (int i = 0; i < gates; ++i) {
            const TGate& gateA = *a.Gates().GetAt(i);
            const TGate& gateB = *b.Gates().GetAt(i);
            ASSERT_EQ(gateA.m_value, gateB.m_value) << round;
            ASSERT_EQ(gateA.m_visited, gateB.m_visited) << round;
            // Equal counts must be established first, because the slot loop runs to the count of
            // gateA and reads both tables.
            ASSERT_EQ(gateA.m_inputCount, gateB.m_inputCount) << round;
            for (int slot = 0; slot < gateA.m_inputCount; ++slot) {
                ASSERT_EQ(gateA.m_slots[std::size_t(slot)].value,
                          gateB.m_slots[std::size_t(slot)].value)
                    << "round " << round << ", gate " << i << ", slot " << slot;
            }
        }
    }
}

// The gate Step Over takes, found the plain way: the last gate of the list that is ready and
// does not show its value yet.
TGate* LastReadyByWalk(const TCircuit& c) {
    // Each match overwrites the one before, so the last in list order remains; null means that no
    // gate qualifies. A gate without inputs counts as ready.
    TGate* chosen = nullptr;
    for (TGate* gate : c.Gates()) {
        if (gate->m_visited == 0 && c.IsGateReady(*gate) == 1) {
            chosen = gate;
        }
    }
    return chosen;
}

// Between steps, what the user may do on a compiled circuit without compiling again.
enum class TBetween { Nothing, DeleteFreeGate, ShowSomeGates, Reset };

TEST(Step, EachChoiceIsTheLastReadyGateOfTheListThroughChangesBetweenSteps) {
    std::mt19937 rng(11);
    for (int round = 0; round < 240; ++round) {
        TCircuit c;
        const int gates = 1 + round % 50;
        BuildRandom(c, rng, gates, round % 3 == 2);
        // Free gates, which a Delete may take between steps.
        for (int i = 0; i < round % 4; ++i) {
            AddTestGate(c, AND);
        }
        c.CheckIntegrity();
        // The remainder that set the number of free gates also picks the change: none for Nothing,
        // one for DeleteFreeGate, two for ShowSomeGates, three for Reset.
        const auto between = TBetween(round % 4);
        for (int step = 0; step < 3 * gates; ++step) {
            const TStepChoice choice = c.ChooseStep();
            // Once the count reaches the number of gates the choice ends on the count alone, while
            // the walk might still find a ready gate, for instance after a Reset or a deletion.
            // The two are therefore compared only below that point.
            if (c.GetStepCount() >= c.Gates().GetCount()) {
                break;
            }
            TGate* expected = LastReadyByWalk(c);
            ASSERT_EQ(choice.gate, expected) << "round " << round << ", step " << step;
            if (!expected) {
                break;
            }
            ASSERT_EQ(c.Gates().GetAt(choice.position), expected);
            // Gathered in the order of the link list, which GateLinksLeaving must keep, since the
            // vectors are compared element by element.
            std::vector<TGateLink*> leaving;
            for (TGateLink* link : c.GateLinks()) {
                if (link->m_source == expected) {
                    leaving.push_back(link);
                }
            }
            ASSERT_EQ(c.GateLinksLeaving(choice), leaving) << "round " << round;
            c.CompleteStep(*choice.gate);
            // Changes come after steps 1, 4, 7 and so on, leaving undisturbed steps between them.
            if (step % 3 != 1) {
                continue;
            }
            switch (between) {
            case TBetween::Nothing:
                break;
            case TBetween::DeleteFreeGate: {
                const TGate* last = c.Gates().GetAt(c.Gates().GetCount() - 1);
                // Only a gate with no link in or out may go, so that no link is left pointing at a
                // destroyed record. Gates from BuildRandom have at least one input, so just the
                // free gate added above qualifies.
                if (last->m_inputCount == 0 && c.CountGateLinksFrom(*last) == 0) {
                    c.RemoveGateAt(c.Gates().GetCount() - 1);
                }
                break;
            }
            case TBetween::ShowSomeGates: // as a Run shows them
                // Marks positions 0, 3, 6... after an even step and 1, 4, 7... after an odd one,
                // whether or not those gates have been stepped.
                for (int i = step % 2; i < c.Gates().GetCount(); i += 3) {
                    c.Gates().GetAt(i)->m_visited = 1;
                }
                break;
            case TBetween::Reset:
                c.Reset();
                // Reset clears the compiled flag; without setting it again ChooseStep would answer
                // NotCompiled and name no gate.
                c.SetCompiled(1);
                break;
            }
        }
    }
}

} // namespace
