/*
 * Checks how a circuit keeps its four lists of records: numbering, lookup, hit tests, links and
 * ownership. Identifiers and list positions are separate things throughout: the Find functions
 * return a position, or -1 for no match, and the Remove functions take a position. Elements and
 * links are numbered by different rules, so the tests cover each on its own.
 */
#include "TCircuit.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> InputIds(const TCircuit& c) {
    std::vector<int> ids;
    for (const TInput* input : c.Inputs()) {
        ids.push_back(input->m_id);
    }
    return ids;
}

std::vector<int> GateLinkIds(const TCircuit& c) {
    std::vector<int> ids;
    for (const TGateLink* link : c.GateLinks()) {
        ids.push_back(link->m_id);
    }
    return ids;
}

TEST(TCircuit, StartsEmptyWithItsConstructionFlags) {
    TCircuit c;
    EXPECT_EQ(c.GetHasErrors(), 1);
    // The error flag starts at 1 although the error count is 0, so neither can be derived from the
    // other.
    EXPECT_EQ(c.GetInsertKind(), 8);
    EXPECT_EQ(c.GetErrorCount(), 0);
    EXPECT_EQ(c.GetCompiled(), 0);
    EXPECT_EQ(c.GetSaved(), 0);
    EXPECT_EQ(c.GetMouseMode(), 0);
    EXPECT_EQ(c.GetDragging(), 0);
    EXPECT_EQ(c.GetStepCount(), 0);
    EXPECT_EQ(c.Inputs().GetCount() + c.Gates().GetCount() + c.InputLinks().GetCount() +
                  c.GateLinks().GetCount(),
              0);
}

// Each new identifier depends on the records present at that moment, so one kept from before a
// removal may later name another record.
TEST(TCircuit, ElementIdentifiersAreOneMoreThanTheLargestLeft) {
    TCircuit c;
    for (int i = 0; i < 3; ++i) {
        AddTestInput(c, 1);
    }
    EXPECT_EQ(InputIds(c), (std::vector<int>{1, 2, 3}));
    c.RemoveInputAt(2); // identifier 3 goes, so it is handed out again
    AddTestInput(c, 0);
    EXPECT_EQ(InputIds(c), (std::vector<int>{1, 2, 3}));
    c.RemoveInputAt(0); // identifier 1 goes; the largest is still 3
    AddTestInput(c, 0);
    EXPECT_EQ(InputIds(c), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(c.FindInputById(4), 2); // identifiers and positions now differ
    EXPECT_EQ(c.FindInputById(1), -1);
}

// After the first link goes, 2 and 3 remain; the new link makes the count 3 again and so becomes a
// second 3. A link identifier is therefore no unique key.
TEST(TCircuit, LinkIdentifiersAreTheCountAndMayRepeat) {
    TCircuit c;
    TGate* a = AddTestGate(c, AND);
    TGate* b = AddTestGate(c, AND);
    for (int i = 0; i < 3; ++i) {
        AddTestLink(c, a, b);
    }
    EXPECT_EQ(GateLinkIds(c), (std::vector<int>{1, 2, 3}));
    c.RemoveGateLinkAt(0);
    AddTestLink(c, a, b);
    EXPECT_EQ(GateLinkIds(c), (std::vector<int>{2, 3, 3}));
}

// The answer 1 does not tell an empty family from one whose largest identifier is 1. Adding one to
// it would number the first element 2, so the empty case needs its own treatment.
TEST(TCircuit, LargestIdOfAnEmptyFamilyIsOne) {
    TCircuit c;
    EXPECT_EQ(c.LargestGateId(), 1);
    EXPECT_EQ(c.LargestInputId(), 1);
    EXPECT_EQ(AddTestGate(c, OR)->m_id, 1); // the first still gets 1
}

TEST(TCircuit, HitTestsAreStrictSquaresAndTheEarliestWins) {
    TCircuit c;
    AddTestInput(c, 1, 100, 100);
    AddTestGate(c, AND, 300, 300);
    AddTestGate(c, OR, 310, 300); // overlaps the first gate
    // The point, then the expected list positions of the input element and the gate, -1 for none.
    struct Case {
        int x, y, input, gate;
    };
    // An input element is hit less than 12 away on both axes, a gate less than 32. (111, 89) is 11
    // off on each axis and hits, which a circle of radius 12 would miss. (300, 300) lies in both
    // gates and gives the first; at x = 332 the first is exactly 32 away, so the second answers.
    const Case cases[] = {
        {100, 100, 0, -1},  {111, 89, 0, -1},   {112, 100, -1, -1}, {88, 100, -1, -1},
        {100, 112, -1, -1}, {300, 300, -1, 0},  {331, 331, -1, 0},  {332, 300, -1, 1},
        {341, 300, -1, 1},  {342, 300, -1, -1}, {268, 300, -1, -1}, {300, 268, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.FindInputAt(k.x, k.y), k.input) << k.x << "," << k.y;
        EXPECT_EQ(c.FindGateAt(k.x, k.y), k.gate) << k.x << "," << k.y;
    }
    TCircuit empty;
    EXPECT_EQ(empty.FindInputAt(0, 0), -1);
    EXPECT_EQ(empty.FindGateAt(0, 0), -1);
}

TEST(TCircuit, LinkQueriesMatchByIdentifierAndDirection) {
    TCircuit c;
    TInput* i1 = AddTestInput(c, 1);
    TInput* i2 = AddTestInput(c, 0);
    TGate* a = AddTestGate(c, AND);
    TGate* b = AddTestGate(c, OR);
    AddTestLink(c, i2, a);
    AddTestLink(c, a, b);
    EXPECT_EQ(c.GateLinkExists(*a, *b), 1);
    EXPECT_EQ(c.GateLinkExists(*b, *a), 0);
    EXPECT_EQ(c.CountGateLinksFrom(*a), 1);
    EXPECT_EQ(c.CountGateLinksFrom(*b), 0);
    EXPECT_EQ(c.FindGateLink(a->m_id, b->m_id), 0);
    EXPECT_EQ(c.FindGateLink(b->m_id, a->m_id), -1);
    EXPECT_EQ(c.FindInputLinkBySource(i2->m_id), 0);
    // The only input link runs from input 2 to gate 1, and i1 also has identifier 1. A lookup that
    // compared the target instead of the source would find it here.
    EXPECT_EQ(c.FindInputLinkBySource(i1->m_id), -1);
    EXPECT_EQ(c.CountInputLinksFrom(*i2), 1);
    EXPECT_EQ(c.CountInputLinksFrom(*i1), 0);
}

TEST(TCircuit, AddingALinkLeavesTheTargetCountAlone) {
    TCircuit c;
    TInput* input = AddTestInput(c, 1);
    TGate* gate = AddTestGate(c, NOT);
    // The circuit takes over the link, but the count on the gate is left to the caller.
    c.AddInputLink(std::make_unique<TInputLink>(input, gate));
    EXPECT_EQ(gate->m_inputCount, 0);
}

// Records made in the reserved room and records made on their own live side by side: either
// kind can be removed in any order, and the circuit destroys the rest (the sanitizer build
// checks that each is destroyed the way it was made).
TEST(TCircuit, RecordsInTheReservedRoomMixWithRecordsOfTheirOwn) {
    TCircuit c;
    // Room for one input element, two gates, one input link and one gate link. The second input
    // element and the second link of each kind go past it, and the third gate is made outside it.
    c.ReserveRecords(1, 2, 1, 1);
    TInput* pooledInput = c.AppendNewInput(kTrue);
    TInput* ownInput = c.AppendNewInput(kFalse); // past the room
    TGate* first = c.AppendNewGate(AND);
    TGate* second = c.AppendNewGate(NOT);
    TGate* third = c.AppendGate(std::make_unique<TGate>(OR));
    c.AppendNewInputLink(pooledInput, first);
    c.AppendNewInputLink(ownInput, first);
    c.AppendNewGateLink(first, second);
    c.AppendNewGateLink(second, third);
    ASSERT_EQ(2, c.Inputs().GetCount());
    ASSERT_EQ(3, c.Gates().GetCount());
    EXPECT_EQ(kTrue, pooledInput->m_value);
    EXPECT_EQ(kFalse, ownInput->m_value);
    EXPECT_EQ(NOT, second->m_kind);
    EXPECT_EQ(first, c.GateLinks().GetAt(0)->m_source);
    EXPECT_EQ(third, c.GateLinks().GetAt(1)->m_target);

    // Links go before the gates they join, and higher positions before lower ones, so the
    // positions still to be removed do not shift.
    c.RemoveGateLinkAt(1); // on its own
    c.RemoveGateLinkAt(0); // in the room
    c.RemoveInputLinkAt(0);
    c.RemoveGateAt(2);
    c.RemoveGateAt(1);
    EXPECT_EQ(1, c.Gates().GetCount());
    EXPECT_EQ(first, c.Gates().GetAt(0));
    // With the first input link gone, the second has moved down to position 0.
    EXPECT_EQ(ownInput, c.InputLinks().GetAt(0)->m_source);
    // A second reservation opens a new room; the first one's records stay where they are.
    c.ReserveRecords(0, 1, 0, 0);
    TGate* fourth = c.AppendNewGate(XOR);
    EXPECT_EQ(XOR, fourth->m_kind);
    EXPECT_EQ(2, c.Gates().GetCount());
}

} // namespace
