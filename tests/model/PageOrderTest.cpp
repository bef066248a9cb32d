#include "PageOrder.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TPlace {
    int x;
    int y;
};

// Identifiers of the elements in the order given.
template <class T> std::vector<int> Ids(const std::vector<const T*>& elements) {
    std::vector<int> ids;
    for (const T* element : elements) {
        ids.push_back(element->m_id);
    }
    return ids;
}

struct TOrderCase {
    const char* name;
    std::vector<TPlace> places; // in the order of placement, so identifiers 1, 2, ...
    std::vector<int> expected;
};

// Top to bottom by the centre, then left to right; placement order breaks exact ties.
const TOrderCase kOrderCases[] = {
    {"already_in_order", {{100, 100}, {100, 200}, {100, 300}}, {1, 2, 3}},
    {"placed_bottom_up", {{100, 300}, {100, 200}, {100, 100}}, {3, 2, 1}},
    {"same_row_left_to_right", {{300, 100}, {100, 100}, {200, 100}}, {2, 3, 1}},
    {"row_before_column", {{50, 200}, {400, 100}, {10, 300}}, {2, 1, 3}},
    {"one_pixel_higher_comes_first", {{100, 101}, {900, 100}}, {2, 1}},
    {"exact_tie_keeps_placement", {{100, 100}, {100, 100}}, {1, 2}},
};

TEST(PageOrder, InputsAndGatesRunInReadingOrder) {
    for (const TOrderCase& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        TCircuit inputs;
        TCircuit gates;
        for (const TPlace& place : c.places) {
            AddTestInput(inputs, kTrue, place.x, place.y);
            AddTestGate(gates, AND, place.x, place.y);
        }
        EXPECT_EQ(Ids(InputsInPageOrder(inputs)), c.expected);
        EXPECT_EQ(Ids(GatesInPageOrder(gates)), c.expected);
    }
}

// The outputs are the gates no gate link leaves, whatever feeds them and wherever they are.
TEST(PageOrder, OutputsAreTheGatesThatFeedNoGate) {
    TCircuit c;
    TInput* a = AddTestInput(c, kTrue, 100, 100);
    TInput* b = AddTestInput(c, kFalse, 100, 200);
    TGate* first = AddTestGate(c, BUFFER, 200, 100);  // 1: feeds 3 and 4
    TGate* second = AddTestGate(c, BUFFER, 200, 200); // 2: feeds 3
    TGate* lower = AddTestGate(c, AND, 400, 300);     // 3: an output, placed lower
    TGate* upper = AddTestGate(c, NOT, 400, 50);      // 4: an output, placed higher
    TGate* loopA = AddTestGate(c, AND, 600, 100);     // 5 and 6 feed each other: no output
    TGate* loopB = AddTestGate(c, AND, 600, 200);
    AddTestLink(c, a, first);
    AddTestLink(c, b, second);
    AddTestLink(c, first, lower);
    AddTestLink(c, second, lower);
    AddTestLink(c, first, upper);
    AddTestLink(c, loopA, loopB);
    AddTestLink(c, loopB, loopA);
    EXPECT_EQ(Ids(SinkGatesInPageOrder(c)), (std::vector<int>{upper->m_id, lower->m_id}));
}

} // namespace
