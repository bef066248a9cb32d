/*
 * Checks where the layout puts the ends of links on the gates they enter, and where links leaving
 * a gate start. Circuits are built at fixed coordinates, LayoutLinkEnds writes the points into the
 * link records, and the tests compare them with worked positions. Heights grow downwards: a gate's
 * left edge lies 32 left of its centre, and pin rows are counted from 32 above the centre. The
 * last test lays out equal random circuits, one of them renumbered, and expects equal points.
 */
#include "TCircuit.h"

#include "CircuitBuilder.h"
#include "Numberings.h"
#include "PinRows.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<int, int>;

Point End(const TInputLink* link) {
    return {link->m_endX, link->m_endY};
}
Point End(const TGateLink* link) {
    return {link->m_endX, link->m_endY};
}

// For the NOT centred at (200, 100), the input pin is at x 200 - 32 = 168 and y 100 - 32 + 25 =
// 93, and the output pin at x 200 + 32 = 232 and y 100 - 7 = 93. The link therefore runs level
// into the buffer at 320 - 32 = 288.
TEST(Layout, TheBufferCircuitGetsTheEndPointsItsFileHolds) {
    TCircuit c;
    TInput* input = AddTestInput(c, 1, 100, 100);
    TGate* notGate = AddTestGate(c, NOT, 200, 100);
    TGate* buffer = AddTestGate(c, BUFFER, 320, 100);
    TInputLink* in = AddTestLink(c, input, notGate);
    TGateLink* between = AddTestLink(c, notGate, buffer);
    EXPECT_EQ(c.LayoutLinkEnds(), 0);
    EXPECT_EQ(End(in), Point(168, 93));
    EXPECT_EQ(Point(between->m_startX, between->m_startY), Point(232, 93));
    EXPECT_EQ(End(between), Point(288, 93));
}

// The link from the lower source is made first, so creation order would give the opposite result.
// Rows 20 and 29 for two inputs become 168 + 20 = 188 and 168 + 29 = 197.
TEST(Layout, EndsRunDownTheLeftEdgeInTheOrderOfTheSourcesHeights) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND, 300, 200);
    TInputLink* low = AddTestLink(c, AddTestInput(c, 1, 100, 250), gate);
    TInputLink* high = AddTestLink(c, AddTestInput(c, 1, 100, 150), gate);
    c.LayoutLinkEnds();
    EXPECT_EQ(End(high), Point(268, 188));
    EXPECT_EQ(End(low), Point(268, 197));
}

TEST(Layout, EqualHeightsKeepInputLinksFirstThenCreationOrder) {
    TCircuit c;
    TGate* source = AddTestGate(c, BUFFER, 100, 107); // output pin at height 100
    TGate* gate = AddTestGate(c, AND, 300, 200);
    TGateLink* fromGate = AddTestLink(c, source, gate);
    TInputLink* fromInput = AddTestLink(c, AddTestInput(c, 1, 50, 107), gate);
    c.LayoutLinkEnds();
    EXPECT_EQ(End(fromInput), Point(268, 188)); // input links are collected first
    EXPECT_EQ(End(fromGate), Point(268, 197));

    // Both sources stand at height 150, so only the order of creation separates the two links.
    TCircuit twins;
    TGate* g = AddTestGate(twins, OR, 300, 200);
    TInputLink* first = AddTestLink(twins, AddTestInput(twins, 1, 100, 150), g);
    TInputLink* second = AddTestLink(twins, AddTestInput(twins, 0, 150, 150), g);
    twins.LayoutLinkEnds();
    EXPECT_EQ(End(first).second, 200 - 32 + 20);
    EXPECT_EQ(End(second).second, 200 - 32 + 29);
}

// A lone link into an AND takes the upper of the two rows while its source is no lower than the
// gate's centre: 200 gives 188, 201 gives 197. NOT and BUFFER use the middle row, 193, wherever
// the source stands.
TEST(Layout, ALoneInputPinDependsOnKindAndSourceHeight) {
    struct Case {
        int kind;
        int sourceY;
        int endY;
    };
    const Case cases[] = {
        {AND, 200, 188}, {AND, 201, 197}, {AND, 50, 188},
        {NOT, 50, 193},  {NOT, 400, 193}, {BUFFER, 201, 193},
    };
    for (const Case& k : cases) {
        TCircuit c;
        TGate* gate = AddTestGate(c, k.kind, 300, 200);
        TInputLink* link = AddTestLink(c, AddTestInput(c, 1, 100, k.sourceY), gate);
        c.LayoutLinkEnds();
        EXPECT_EQ(End(link), Point(268, k.endY)) << GateKindWord(k.kind) << " " << k.sourceY;
    }
    // From a gate, its output pin (7 above its centre) is what is compared.
    TCircuit c;
    TGate* gate = AddTestGate(c, OR, 300, 200);
    // The source's centre at 207 lies below 200, but its pin at 207 - 7 = 200 does not, so the
    // upper row is taken.
    TGateLink* link = AddTestLink(c, AddTestGate(c, NOT, 100, 207), gate);
    c.LayoutLinkEnds();
    EXPECT_EQ(End(link).second, 188);
}

TEST(Layout, PinRowsForEveryCount) {
    // Indexed by the number of inputs, each row holding offsets from the gate's top at 200 - 32 =
    // 168. The first two entries are empty to keep index and count equal, and the loop starts at
    // 2.
    const std::vector<std::vector<int>> expected = {
        {},
        {},
        {20, 29},
        {16, 25, 34},
        {10, 19, 29, 38},
        {10, 17, 24, 31, 38},
        {8, 14, 20, 26, 32, 38},
        {8, 13, 18, 23, 28, 33, 38},
    };
    for (int n = 2; n < int(expected.size()); ++n) {
        TCircuit c;
        TGate* gate = AddTestGate(c, XOR, 300, 200);
        std::vector<TInputLink*> links;
        for (int k = 0; k < n; ++k) {
            // Each source is 30 below the one before, so creation order is also height order and
            // link k must land on place k.
            links.push_back(AddTestLink(c, AddTestInput(c, 1, 100, 100 + 30 * k), gate));
        }
        c.LayoutLinkEnds();
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(links[std::size_t(k)]->m_endY, 168 + expected[std::size_t(n)][std::size_t(k)])
                << n << " inputs, place " << k;
        }
    }
    // With this many inputs the rows no longer spread: every place falls on row 8.
    for (int n : {34, 50}) {
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(InputPinRow(n, k), 8) << n;
        }
    }
}

// The gate at height 100 has three links and uses rows 16, 25 and 34 from its top at 68. The input
// is the highest source; a and b leave the same pin, so creation order splits them. The input's
// link to the other gate is alone there and takes row 20.
TEST(Layout, EachLinkGetsItsOwnPinEvenFromTheSameSource) {
    TCircuit c;
    TInput* input = AddTestInput(c, 1, 100, 100);
    TGate* other = AddTestGate(c, AND, 300, 400);
    TGate* gate = AddTestGate(c, AND, 300, 100);
    TInputLink* toOther = AddTestLink(c, input, other);
    TInputLink* toGate = AddTestLink(c, input, gate); // the same input linked twice
    TGate* source = AddTestGate(c, BUFFER, 100, 300);
    TGateLink* a = AddTestLink(c, source, gate);
    TGateLink* b = AddTestLink(c, source, gate); // a doubled gate link
    c.LayoutLinkEnds();
    EXPECT_EQ(toOther->m_endX, 268);
    EXPECT_EQ(toOther->m_endY, 400 - 32 + 20);
    EXPECT_EQ(End(toGate), Point(268, 68 + 16));
    EXPECT_EQ(End(a), Point(268, 68 + 25));
    EXPECT_EQ(End(b), Point(268, 68 + 34));
}

// An input alone is not enough: without a gate the result is -1, where a layout that ran returns
// 0.
TEST(Layout, NoGatesMeansNothingToDo) {
    TCircuit c;
    AddTestInput(c, 1);
    EXPECT_EQ(c.LayoutLinkEnds(), -1);
}

// Input links come first, then gate links with their starts too, so equal positions in two lists
// stand for the same link.
std::vector<Point> AllEnds(const TCircuit& c) {
    std::vector<Point> ends;
    for (const TInputLink* link : c.InputLinks()) {
        ends.push_back(End(link));
    }
    for (const TGateLink* link : c.GateLinks()) {
        ends.push_back(End(link));
        ends.emplace_back(link->m_startX, link->m_startY);
    }
    return ends;
}

// The layout finds each link's gate by its record: the identifiers make no difference.
TEST(Layout, IsTheSameWhateverTheNumbering) {
    for (const TNumbering& numbering : Numberings()) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            TCircuit plain;
            TCircuit renumbered;
            std::mt19937 rng(seed);
            // Two generators with the same seed make both circuits alike, record for record, so
            // the identifiers changed by Renumber are the only difference the layout could react
            // to.
            std::mt19937 copy(seed);
            BuildRandomWithFaults(plain, rng, 60);
            BuildRandomWithFaults(renumbered, copy, 60);
            Renumber(renumbered, numbering);
            plain.LayoutLinkEnds();
            renumbered.LayoutLinkEnds();
            EXPECT_EQ(AllEnds(renumbered), AllEnds(plain)) << numbering.name << ", seed " << seed;
        }
    }
}

} // namespace
