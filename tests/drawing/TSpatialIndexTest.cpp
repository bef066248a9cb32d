#include "TSpatialIndex.h"

#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "ElementEdits.h"
#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "ScatteredCircuit.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

int Between(std::mt19937& rng, int low, int high) {
    return low + int(rng() % unsigned(high - low + 1));
}

// The boxes of the pixels a record's operations paint, worked out here on their own: an
// element's square, and each segment of a route from its first vertex to its last.
std::vector<TPixelRect> Boxes(const TGate& element) {
    const long long half = drawing::HalfSide(element);
    const auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return {{clamp(element.m_x - half), clamp(element.m_y - half), clamp(element.m_x + half - 1),
             clamp(element.m_y + half - 1)}};
}

std::vector<TPixelRect> Boxes(const TRoute& route) {
    std::vector<TPixelRect> boxes;
    for (int i = 1; i < route.Count(); ++i) {
        boxes.push_back({std::min(route[i - 1].x, route[i].x), std::min(route[i - 1].y, route[i].y),
                         std::max(route[i - 1].x, route[i].x),
                         std::max(route[i - 1].y, route[i].y)});
    }
    return boxes;
}

std::vector<TPixelRect> Boxes(const TInputLink& link) {
    return Boxes(drawing::InputLinkRoute(link));
}
std::vector<TPixelRect> Boxes(const TGateLink& link) {
    return Boxes(drawing::GateLinkRoute(link));
}

template <class T> bool Touches(const T& record, const TPixelRect& rect) {
    const std::vector<TPixelRect> boxes = Boxes(record);
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const TPixelRect& box) { return box.Overlaps(rect); });
}

// Within `reach` pixels of the rectangle on both axes.
template <class T> bool Near(const T& record, const TPixelRect& rect, int reach) {
    const TPixelRect grown{rect.left - reach, rect.top - reach, rect.right + reach,
                           rect.bottom + reach};
    return Touches(record, grown);
}

// Every record of the family that can touch the rectangle is found, once, and nothing found
// lies far from it.
template <class T>
::testing::AssertionResult FoundExactly(const TList<T>& list, const std::vector<T*>& found,
                                        const TPixelRect& rect, const char* family) {
    const std::set<T*> once(found.begin(), found.end());
    if (once.size() != found.size()) {
        return ::testing::AssertionFailure() << family << ": a record found twice";
    }
    for (T* record : list) {
        if (Touches(*record, rect) && once.count(record) == 0) {
            return ::testing::AssertionFailure()
                   << family << " " << record->m_id << " touches the rectangle but was not found";
        }
    }
    // Found records are at most a few buckets away: the query does not hand out the circuit.
    constexpr int kFar = 2048;
    for (T* record : found) {
        if (!Near(*record, rect, kFar)) {
            return ::testing::AssertionFailure() << family << " " << record->m_id << " is far away";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FindsWhatTouches(TSpatialIndex& index, const TCircuit& circuit,
                                            const TPixelRect& rect) {
    const TRecordsInRect& found = index.Find(rect);
    for (const auto& result :
         {FoundExactly(circuit.Inputs(), found.inputs, rect, "input"),
          FoundExactly(circuit.Gates(), found.gates, rect, "gate"),
          FoundExactly(circuit.InputLinks(), found.inputLinks, rect, "input link"),
          FoundExactly(circuit.GateLinks(), found.gateLinks, rect, "gate link")}) {
        if (!result) {
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

TPixelRect AnyRect(std::mt19937& rng, const TScatterArea& area) {
    const int x = Between(rng, area.left - 500, area.right + 500);
    const int y = Between(rng, area.top - 500, area.bottom + 500);
    return {x, y, x + Between(rng, -10, 2500), y + Between(rng, -10, 1500)};
}

const TScatterArea kArea{-6000, -4000, 9000, 7000};

// A random circuit over the area and its index, built.
struct TIndexedCircuit {
    std::mt19937 rng;
    TCircuit circuit;
    TSpatialIndex index;

    TIndexedCircuit(unsigned seed, int gates) : rng(seed) {
        BuildScattered(circuit, rng, gates, kArea);
        index.Refresh(circuit);
    }
};

TEST(SpatialIndexTest, FindsEveryRecordThatCanTouchARectangleOnce) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TIndexedCircuit indexed(seed, 500);
        std::mt19937& rng = indexed.rng;
        const TCircuit& circuit = indexed.circuit;
        TSpatialIndex& index = indexed.index;
        ASSERT_TRUE(index.Current());
        for (int query = 0; query < 40; ++query) {
            const TPixelRect rect = AnyRect(rng, kArea);
            ASSERT_TRUE(FindsWhatTouches(index, circuit, rect)) << "seed " << seed;
        }
        // Empty rectangles, and one over everything.
        EXPECT_TRUE(index.Find({10, 10, 9, 20}).gates.empty());
        EXPECT_TRUE(index.Find({10, 10, 20, 9}).inputLinks.empty());
        const TRecordsInRect& all = index.Find({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
        EXPECT_EQ(int(all.gates.size()), circuit.Gates().GetCount());
        EXPECT_EQ(int(all.inputs.size()), circuit.Inputs().GetCount());
    }
}

// Moves, new records and removals made through the circuit's edit functions, which tell the
// index of them; a removal and an addition in one family between two queries included.
TEST(SpatialIndexTest, KeepsUpWithTheCircuitsEdits) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        TIndexedCircuit indexed(seed, 300);
        std::mt19937& rng = indexed.rng;
        TCircuit& circuit = indexed.circuit;
        TSpatialIndex& index = indexed.index;
        for (int step = 0; step < 300; ++step) {
            const int gates = circuit.Gates().GetCount();
            const int inputs = circuit.Inputs().GetCount();
            switch (Between(rng, 0, 3)) {
            case 0:
            case 1: { // an element moved with its links, near or far
                TGate& element = Between(rng, 0, 1) == 0 && inputs > 0
                                     ? *circuit.Inputs().GetAt(Between(rng, 0, inputs - 1))
                                     : *circuit.Gates().GetAt(Between(rng, 0, gates - 1));
                const bool near = Between(rng, 0, 1) == 0;
                MoveElement(circuit, element,
                            near ? element.m_x + Between(rng, -9, 9)
                                 : Between(rng, kArea.left, kArea.right),
                            near ? element.m_y + Between(rng, -9, 9)
                                 : Between(rng, kArea.top, kArea.bottom));
                break;
            }
            case 2: { // a new gate and a link to it, laid out later
                TGate* gate = AddTestGate(circuit, AND, Between(rng, kArea.left, kArea.right),
                                          Between(rng, kArea.top, kArea.bottom));
                AddTestLink(circuit, circuit.Gates().GetAt(0), gate);
                break;
            }
            default: { // a gate link removed
                const int links = circuit.GateLinks().GetCount();
                if (links == 0) {
                    break;
                }
                const int position = Between(rng, 0, links - 1);
                TGateLink& link = *circuit.GateLinks().GetAt(position);
                --link.m_target->m_inputCount;
                circuit.RemoveGateLinkAt(position);
                if (Between(rng, 0, 1) == 0) { // and a gate link added in its place
                    AddTestLink(circuit, circuit.Gates().GetAt(0),
                                circuit.Gates().GetAt(Between(rng, 1, gates - 1)));
                    circuit.LayoutLinkEnds();
                }
                break;
            }
            }
            ASSERT_TRUE(index.Current()) << "seed " << seed << ", step " << step;
            index.Refresh(circuit);
            ASSERT_TRUE(FindsWhatTouches(index, circuit, AnyRect(rng, kArea)))
                << "seed " << seed << ", step " << step;
        }
        EXPECT_GT(index.LooseCount(), 0);
    }
}

TEST(SpatialIndexTest, ARecordMovedUnseenMakesItStartAfresh) {
    TCircuit circuit;
    TGate* gate = AddTestGate(circuit, OR, 100, 100);
    AddTestGate(circuit, AND, 5000, 100);
    TSpatialIndex index;
    index.Refresh(circuit);
    gate->m_x = 3000;
    // Not where the index saw it: the index cannot tell what else moved.
    index.Forget(*gate);
    EXPECT_FALSE(index.Current());
    index.Refresh(circuit);
    EXPECT_TRUE(index.Current());
    EXPECT_TRUE(FindsWhatTouches(index, circuit, {2990, 90, 3010, 110}));
    EXPECT_TRUE(index.Find({90, 90, 110, 110}).gates.empty());
}

TEST(SpatialIndexTest, RefreshBuildsAfreshForAnotherCircuitOrARecordAddedUnseen) {
    TCircuit first;
    AddTestGate(first, AND, 100, 100);
    TSpatialIndex index;
    index.Refresh(first);
    ASSERT_EQ(index.Find({0, 0, 200, 200}).gates.size(), 1u);

    // The editor did not tell the index of the new input element.
    AddTestInput(first, kTrue, 150, 150);
    index.Refresh(first);
    EXPECT_EQ(index.Find({0, 0, 200, 200}).inputs.size(), 1u);

    TCircuit second;
    AddTestGate(second, OR, 1000, 1000);
    index.Refresh(second);
    EXPECT_TRUE(index.Find({0, 0, 200, 200}).gates.empty());
    EXPECT_EQ(index.Find({900, 900, 1100, 1100}).gates.size(), 1u);

    index.Invalidate();
    EXPECT_FALSE(index.Current());
    EXPECT_TRUE(index.Find({900, 900, 1100, 1100}).gates.empty());
}

TEST(SpatialIndexTest, ManyMovesMakeTheNextRefreshBuildAfresh) {
    std::mt19937 rng(5);
    TCircuit circuit;
    for (int i = 0; i < 6000; ++i) {
        AddTestInput(circuit, kTrue, Between(rng, 1, 20000), Between(rng, 1, 20000));
    }
    TSpatialIndex index;
    index.Refresh(circuit);
    for (TInput* input : circuit.Inputs()) {
        index.Forget(*input);
        input->m_x += 7;
        index.Add(*input);
    }
    index.Refresh(circuit);
    EXPECT_EQ(index.LooseCount(), 0);
    EXPECT_TRUE(FindsWhatTouches(index, circuit, {0, 0, 3000, 3000}));
}

// Places at both ends of the coordinates, and between them a dense cluster: a query near the
// cluster gets the cluster, a query far out the lone element there.
TEST(SpatialIndexTest, FarApartCoordinatesAreFound) {
    std::mt19937 rng(9);
    TCircuit circuit;
    AddTestGate(circuit, AND, INT_MAX - 10, INT_MAX - 10);
    AddTestGate(circuit, AND, INT_MIN + 10, INT_MIN + 10);
    AddTestInput(circuit, kFalse, -2000000000, 2000000000);
    for (int i = 0; i < 400; ++i) {
        AddTestGate(circuit, OR, Between(rng, 1, 3000), Between(rng, 1, 3000));
    }
    TSpatialIndex index;
    index.Refresh(circuit);
    EXPECT_TRUE(FindsWhatTouches(index, circuit, {0, 0, 1000, 1000}));
    EXPECT_EQ(index.Find({INT_MAX - 20, INT_MAX - 20, INT_MAX, INT_MAX}).gates.size(), 1u);
    EXPECT_EQ(index.Find({INT_MIN, INT_MIN, INT_MIN + 20, INT_MIN + 20}).gates.size(), 1u);
    EXPECT_EQ(index.Find({-2000000010, 1999999990, -1999999990, 2000000010}).inputs.size(), 1u);
}

// A link whose ends are not laid out has an empty route: no pixel to find, but the index still
// knows it, so it can forget it.
TEST(SpatialIndexTest, LinksWithoutARouteAreNeverFoundButCanBeForgotten) {
    TCircuit circuit;
    TGate* source = AddTestGate(circuit, AND, 100, 100);
    TGate* target = AddTestGate(circuit, OR, 300, 100);
    TGateLink* unlaid = AddTestLink(circuit, source, target);
    TSpatialIndex index;
    index.Refresh(circuit);
    EXPECT_TRUE(index.Find({INT_MIN, INT_MIN, INT_MAX, INT_MAX}).gateLinks.empty());
    // The layout tells the index of the link's new ends: it is found without a rebuild.
    circuit.LayoutLinkEnds();
    EXPECT_TRUE(index.Current());
    (void)unlaid;
    EXPECT_EQ(index.Find({0, 0, 400, 200}).gateLinks.size(), 1u);
}

template <class T> T* AtPosition(const TList<T>& list, int position) {
    return position < 0 ? nullptr : list.GetAt(position);
}

// A point on or near a record: its centre, or a vertex of its route, a few pixels off.
TPixelRect NearSomething(std::mt19937& rng, const TCircuit& circuit) {
    int x = 0;
    int y = 0;
    const auto pick = [&](const auto& list) {
        return list.GetAt(Between(rng, 0, list.GetCount() - 1));
    };
    switch (Between(rng, 0, 3)) {
    case 0:
        if (circuit.Inputs().GetCount() > 0) {
            const TInput* input = pick(circuit.Inputs());
            x = input->m_x;
            y = input->m_y;
        }
        break;
    case 1: {
        const TGate* gate = pick(circuit.Gates());
        x = gate->m_x;
        y = gate->m_y;
        break;
    }
    default: {
        const TRoute route = Between(rng, 0, 1) == 0 && circuit.InputLinks().GetCount() > 0
                                 ? drawing::InputLinkRoute(*pick(circuit.InputLinks()))
                                 : drawing::GateLinkRoute(*pick(circuit.GateLinks()));
        if (!route.Empty()) {
            const TRoutePoint vertex = route[Between(rng, 0, route.Count() - 1)];
            x = vertex.x;
            y = vertex.y;
        }
        break;
    }
    }
    const int reach = Between(rng, 0, 1) == 0 ? 6 : 40;
    x += Between(rng, -reach, reach);
    y += Between(rng, -reach, reach);
    return {x, y, x, y};
}

::testing::AssertionResult HitsAsTheWalks(TSpatialIndex& index, const TCircuit& circuit, int x,
                                          int y) {
    const auto differ = [&](const char* family) {
        return ::testing::AssertionFailure() << family << " at (" << x << ", " << y << ")";
    };
    if (drawing::InputAt(circuit, index, x, y) !=
        AtPosition(circuit.Inputs(), circuit.FindInputAt(x, y))) {
        return differ("input");
    }
    if (drawing::GateAt(circuit, index, x, y) !=
        AtPosition(circuit.Gates(), circuit.FindGateAt(x, y))) {
        return differ("gate");
    }
    if (drawing::InputLinkAt(circuit, index, x, y) !=
        AtPosition(circuit.InputLinks(), drawing::HitTestInputLink(circuit, x, y))) {
        return differ("input link");
    }
    if (drawing::GateLinkAt(circuit, index, x, y) !=
        AtPosition(circuit.GateLinks(), drawing::HitTestGateLink(circuit, x, y))) {
        return differ("gate link");
    }
    return ::testing::AssertionSuccess();
}

// Records piled on each other over a small area, so that most points hit several of a family,
// then edits of every kind: moves (a record keeps its place in its list), records appended,
// records put back in the middle of their lists (as an undo does), removals, a new layout.
// Each time, the earliest record of each family hit at points near records is the one the
// walks over the lists find.
TEST(SpatialIndexTest, HitTestsThroughTheIndexFindWhatTheWalksFind) {
    const TScatterArea pile{0, 0, 900, 600};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        TCircuit circuit;
        BuildScattered(circuit, rng, 150, pile);
        TSpatialIndex index;
        index.Refresh(circuit);
        for (int step = 0; step < 100; ++step) {
            for (int k = 0; k < 20; ++k) {
                const TPixelRect point = NearSomething(rng, circuit);
                ASSERT_TRUE(HitsAsTheWalks(index, circuit, point.left, point.top))
                    << "seed " << seed << ", step " << step;
            }
            const int gates = circuit.Gates().GetCount();
            switch (Between(rng, 0, 5)) {
            case 0:
            case 1: { // an element moved with its links
                TGate& element =
                    Between(rng, 0, 1) == 0 && circuit.Inputs().GetCount() > 0
                        ? *circuit.Inputs().GetAt(Between(rng, 0, circuit.Inputs().GetCount() - 1))
                        : *circuit.Gates().GetAt(Between(rng, 0, gates - 1));
                MoveElement(circuit, element, element.m_x + Between(rng, -80, 80),
                            element.m_y + Between(rng, -80, 80));
                break;
            }
            case 2: // a gate appended, fed by another
                AddTestLink(circuit, circuit.Gates().GetAt(Between(rng, 0, gates - 1)),
                            AddTestGate(circuit, NAND, Between(rng, 0, 900), Between(rng, 0, 600)));
                circuit.LayoutLinkEnds();
                break;
            case 3: { // free gates put back in the middle of the list
                TCircuit::TPlaced<TGate> placed;
                const int first = Between(rng, 0, gates - 1);
                for (const int position : {first, Between(rng, first + 1, gates)}) {
                    auto gate = std::make_unique<TGate>(OR);
                    gate->m_id = circuit.LargestGateId() + 1 + int(placed.size());
                    gate->m_x = Between(rng, 0, 900);
                    gate->m_y = Between(rng, 0, 600);
                    placed.emplace_back(position, std::move(gate));
                }
                circuit.InsertGates(std::move(placed));
                break;
            }
            case 4: { // a gate link removed
                const int links = circuit.GateLinks().GetCount();
                if (links > 0) {
                    const int position = Between(rng, 0, links - 1);
                    --circuit.GateLinks().GetAt(position)->m_target->m_inputCount;
                    circuit.RemoveGateLinkAt(position);
                    circuit.LayoutLinkEnds();
                }
                break;
            }
            default: { // a free gate removed
                const int position = Between(rng, 0, gates - 1);
                const TGate& gate = *circuit.Gates().GetAt(position);
                if (gate.m_inputCount == 0 && circuit.CountGateLinksFrom(gate) == 0) {
                    circuit.RemoveGateAt(position);
                }
                break;
            }
            }
            if (step % 40 == 39) { // now and then from a new build
                index.Invalidate();
            }
        }
    }
}

} // namespace
